/*
 * Records a picture's scale, in pixels per millimetre on each axis plus a name, in JPEG and BMP
 * files, and reads it back. For JPEG, WithJpegScale sets the JFIF density in place and inserts an
 * APP1 XMP segment built by ScaleXmpPacket. JpegScaleOf walks the segments ahead of the picture
 * data and parses that packet with ScaleFromXmp. For BMP, the scale lives in the header's
 * pixels-per-metre fields: BmpPixelsPerMetre converts for writing and BmpScaleOf reads them.
 * ReadPictureScale reads only the first kHeadBytes of a file and chooses a reader by its first two
 * bytes. ScaleForSize carries a scale across a resize or a quarter-turn rotation.
 */
#include "PictureScale.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QtEndian>

#include <cmath>
#include <limits>
#include <utility>

namespace mivo {
namespace {

constexpr char kXmpSignature[] = "http://ns.adobe.com/xap/1.0/";  // with its 0 byte: 29 bytes
// sizeof counts the terminating zero byte, which belongs to the signature in the segment.
constexpr int kXmpSignatureBytes = sizeof(kXmpSignature);
constexpr int kMaxSegmentBytes = 65533;  // payload of one segment: 65535 less its length field
// Headers a reader looks at: the XMP record follows the JFIF header at once
// in the files written here; other writers put theirs before the picture data.
constexpr qint64 kHeadBytes = 256 * 1024;

// With 17 significant digits, a double survives the trip through text unchanged.
QString Number(double value) { return QString::number(value, 'g', 17); }

// JPEG lengths are big-endian. The caller must make sure that `at` + 2 lies within `data`.
quint16 Be16(const QByteArray& data, qsizetype at) {
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(data.constData()) + at);
}

// The length field counts itself and the payload but not the marker. Callers keep the payload
// within kMaxSegmentBytes so that it fits 16 bits.
QByteArray Segment(uchar marker, const QByteArray& payload) {
    QByteArray s;
    s.reserve(payload.size() + 4);
    s.append(char(0xFF)).append(char(marker));
    const quint16 length = quint16(payload.size() + 2);
    s.append(char(length >> 8)).append(char(length & 0xFF));
    s.append(payload);
    return s;
}

// Sixteen bytes is the smallest JFIF APP0: length 2, identifier 5, version 2, unit 1, densities 4
// and thumbnail size 2.
bool IsJfif(const QByteArray& data, qsizetype payloadAt, int length) {
    return length >= 16 && data.mid(payloadAt, 5) == QByteArray("JFIF\0", 5);
}

}  // namespace

PictureScale ScaleForSize(const PictureScale& scale, const QSize& from, const QSize& to) {
    if (!scale.Known() || from == to || from.isEmpty() || to.isEmpty()) return scale;
    PictureScale s = scale;
    // A quarter-turn swaps the axes. For example, 4000x3000 to 3000x4000 only swaps the two
    // densities.
    if (from.transposed() == to) {
        std::swap(s.pixelsPerMM_x, s.pixelsPerMM_y);
        return s;
    }
    // Otherwise each axis scales by its own ratio. For example, 10 px/mm at width 4000 becomes 5
    // px/mm at width 2000.
    s.pixelsPerMM_x *= double(to.width()) / from.width();
    s.pixelsPerMM_y *= double(to.height()) / from.height();
    return s;
}

// For example, 12.34 px/mm rounds to 123 dots per centimetre. Zero means the value cannot be
// stored in the 16-bit field.
int JfifDotsPerCm(double pixelsPerMM) {
    const double dots = std::round(pixelsPerMM * 10);
    return dots >= 1 && dots <= 65535 ? int(dots) : 0;
}

// For example, 12.34 px/mm becomes 12340. Zero stands for "not given" in the BMP header.
int BmpPixelsPerMetre(double pixelsPerMM) {
    const double perMetre = std::round(pixelsPerMM * 1000);
    return perMetre >= 1 && perMetre <= std::numeric_limits<std::int32_t>::max() ? int(perMetre) : 0;
}

QByteArray ScaleXmpPacket(const PictureScale& scale) {
    auto escaped = [](const QString& text) { return text.toHtmlEscaped().toUtf8(); };
    // Escaping keeps quotes and ampersands in the name from breaking the double-quoted attribute.
    QByteArray name = escaped(scale.name);
    // One segment holds the packet: a name longer than any set's is cut.
    if (name.size() > 60000) name = escaped(scale.name.left(6000));
    QByteArray xmp;
    xmp += "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n";
    xmp += "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n";
    xmp += " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n";
    xmp += "  <rdf:Description rdf:about=\"\" xmlns:mivo=\"";
    xmp += kScaleXmpNamespace;
    xmp += "\"\n   mivo:ScaleName=\"" + name + "\"\n";
    xmp += "   mivo:PixelsPerMMX=\"" + Number(scale.pixelsPerMM_x).toLatin1() + "\"\n";
    xmp += "   mivo:PixelsPerMMY=\"" + Number(scale.pixelsPerMM_y).toLatin1() + "\"/>\n";
    xmp += " </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"r\"?>";
    return xmp;
}

PictureScale ScaleFromXmp(const QByteArray& packet) {
    // The record may be attributes of a description (as written here) or
    // elements of their own (as other XMP writers rewrite it).
    const QString ns = QLatin1String(kScaleXmpNamespace);
    PictureScale s;
    // The name is kept as given, untrimmed. A number is taken only if it parses and is finite.
    // Unknown names in the namespace are ignored.
    auto take = [&s](QStringView name, const QString& value) {
        bool ok = false;
        const double v = value.trimmed().toDouble(&ok);
        if (name == u"ScaleName") s.name = value;
        else if (name == u"PixelsPerMMX" && ok && std::isfinite(v)) s.pixelsPerMM_x = v;
        else if (name == u"PixelsPerMMY" && ok && std::isfinite(v)) s.pixelsPerMM_y = v;
    };
    QXmlStreamReader xml(packet);
    while (!xml.atEnd()) {
        // Attributes and element text are both looked at, so either form of the record is read.
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        for (const QXmlStreamAttribute& a : xml.attributes())
            if (a.namespaceUri() == ns) take(a.name(), a.value().toString());
        if (xml.namespaceUri() == ns) {
            const QString name = xml.name().toString();
            take(name, xml.readElementText(QXmlStreamReader::SkipChildElements));
        }
    }
    // A name alone, without a known scale, yields an empty scale.
    if (!s.Known()) return {};
    return s;
}

QByteArray WithJpegScale(const QByteArray& jpeg, const PictureScale& scale) {
    // The input comes back unchanged when there is no scale or it does not begin with the JPEG
    // start marker.
    if (!scale.Known() || jpeg.size() < 4 || uchar(jpeg[0]) != 0xFF || uchar(jpeg[1]) != 0xD8) return jpeg;
    QByteArray out = jpeg.left(2);
    qsizetype rest = 2;
    // The JFIF header comes first; its density is set in place.
    if (jpeg.size() >= 4 + 16 && uchar(jpeg[2]) == 0xFF && uchar(jpeg[3]) == 0xE0) {
        const int length = Be16(jpeg, 4);
        // Only a JFIF APP0 that lies wholly within the data is rewritten. Otherwise the XMP
        // segment goes right after the start marker.
        if (IsJfif(jpeg, 6, length) && 4 + length <= jpeg.size()) {
            QByteArray app0 = jpeg.mid(2, 2 + length);
            const int x = JfifDotsPerCm(scale.pixelsPerMM_x), y = JfifDotsPerCm(scale.pixelsPerMM_y);
            // If either density does not fit, the old density stays, but the XMP record is still
            // added.
            if (x > 0 && y > 0) {
                // After "JFIF\0" and the version: unit, X density, Y density.
                app0[11] = 2;  // dots per centimetre
                app0[12] = char(x >> 8);
                app0[13] = char(x & 0xFF);
                app0[14] = char(y >> 8);
                app0[15] = char(y & 0xFF);
            }
            out += app0;
            // The original APP0 is skipped when copying the rest, so it does not appear twice.
            rest = 4 + length;
        }
    }
    QByteArray payload(kXmpSignature, kXmpSignatureBytes);
    payload += ScaleXmpPacket(scale);
    // An oversized packet is left out rather than split. The picture then carries only the JFIF
    // density.
    if (payload.size() <= kMaxSegmentBytes) out += Segment(0xE1, payload);
    out += jpeg.mid(rest);
    return out;
}

PictureScale JpegScaleOf(const QByteArray& head) {
    if (head.size() < 4 || uchar(head[0]) != 0xFF || uchar(head[1]) != 0xD8) return {};
    qsizetype at = 2;
    // The walk stops at the first byte that is not a marker start.
    while (at + 4 <= head.size() && uchar(head[at]) == 0xFF) {
        const uchar marker = uchar(head[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) break;  // the picture data or its end
        const int length = Be16(head, at + 2);
        // A segment running past the bytes read ends the search instead of being read in part.
        if (length < 2 || at + 2 + length > head.size()) break;
        const QByteArray payload = head.mid(at + 4, length - 2);
        if (marker == 0xE1 && payload.startsWith(QByteArray(kXmpSignature, kXmpSignatureBytes))) {
            const PictureScale s = ScaleFromXmp(payload.mid(kXmpSignatureBytes));
            // An XMP packet without this program's scale, such as another writer's, is passed over
            // and the search goes on.
            if (s.Known()) return s;
        }
        at += 2 + length;
    }
    return {};
}

PictureScale BmpScaleOf(const QByteArray& head) {
    // File header (14 bytes), then an info header of 40 bytes or more with
    // the pixels per metre at its bytes 24 and 28.
    if (head.size() < 14 + 32 || head[0] != 'B' || head[1] != 'M') return {};
    const auto* d = reinterpret_cast<const uchar*>(head.constData());
    // The 12-byte core header has no density fields.
    if (qFromLittleEndian<quint32>(d + 14) < 40) return {};
    const qint32 x = qFromLittleEndian<qint32>(d + 14 + 24);
    const qint32 y = qFromLittleEndian<qint32>(d + 14 + 28);
    if (x < kMinSpecimenPixelsPerMetre || y < kMinSpecimenPixelsPerMetre) return {};
    // BMP has no place for a name, so the name stays empty.
    return {x / 1000.0, y / 1000.0, QString()};
}

PictureScale ReadPictureScale(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray head = file.read(kHeadBytes);
    // Any file that is not BMP goes to JpegScaleOf, which returns an empty scale unless the JPEG
    // start marker is there.
    if (head.startsWith("BM")) return BmpScaleOf(head);
    return JpegScaleOf(head);
}

}  // namespace mivo
