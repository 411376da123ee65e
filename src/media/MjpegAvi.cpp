/*
 * Writes a Motion JPEG AVI from JPEG files that a caller-supplied callback hands over one by one,
 * without re-encoding them. The file is laid out as RIFF, the header list from HeaderList, a movi
 * list of "00dc" chunks, then an idx1 index. Sizes and the largest frame are known only after the
 * loop, so placeholders are written first and patched by seeking back. QSaveFile keeps all of this
 * under a temporary name until commit.
 */
#include "MjpegAvi.h"

#include "AviHeaders.h"

#include <QSaveFile>

#include <cmath>
#include <vector>

namespace mivo {
namespace {

// Little-endian, as every RIFF field is. For example, 0x12345678 is appended as 78 56 34 12.
void Put32(QByteArray& out, std::uint32_t v) {
    const char b[4] = {char(v & 0xff), char(v >> 8 & 0xff), char(v >> 16 & 0xff), char(v >> 24 & 0xff)};
    out.append(b, 4);
}
void Put16(QByteArray& out, std::uint16_t v) {
    const char b[2] = {char(v & 0xff), char(v >> 8 & 0xff)};
    out.append(b, 2);
}
void PutCc(QByteArray& out, const char (&cc)[5]) { Put32(out, FourCc(cc)); }

// The header list: main header and one video stream. Sizes that are known
// only at the end (frame count, largest frame) are written as given.
QByteArray HeaderList(int width, int height, std::uint32_t rate, std::uint32_t scale, int frames,
                      std::uint32_t largest) {
    QByteArray avih;
    // With scale 1000 and rate 25000 (25 fps), this is 1e6 * 1000 / 25000 = 40000 microseconds.
    Put32(avih, std::uint32_t(std::llround(1e6 * scale / rate)));  // microseconds a frame
    Put32(avih, 0);                                                // max bytes a second
    Put32(avih, 0);                                                // padding granularity
    Put32(avih, 0x10);                                             // has an index
    Put32(avih, std::uint32_t(frames));
    Put32(avih, 0);  // initial frames
    Put32(avih, 1);  // streams
    Put32(avih, largest);
    Put32(avih, std::uint32_t(width));
    Put32(avih, std::uint32_t(height));
    for (int i = 0; i < 4; ++i) Put32(avih, 0);

    QByteArray strh;
    PutCc(strh, "vids");
    PutCc(strh, "MJPG");
    Put32(strh, 0);  // flags
    Put16(strh, 0);  // priority
    Put16(strh, 0);  // language
    Put32(strh, 0);  // initial frames
    Put32(strh, scale);
    Put32(strh, rate);
    Put32(strh, 0);  // start
    Put32(strh, std::uint32_t(frames));
    Put32(strh, largest);
    Put32(strh, 0xffffffffu);  // quality: default
    Put32(strh, 0);            // sample size: varies
    Put16(strh, 0);
    Put16(strh, 0);
    // The frame rectangle's right and bottom edges are only 16 bits wide.
    Put16(strh, std::uint16_t(width));
    Put16(strh, std::uint16_t(height));

    QByteArray strf;
    Put32(strf, 40);
    Put32(strf, std::uint32_t(width));
    Put32(strf, std::uint32_t(height));
    Put16(strf, 1);   // planes
    Put16(strf, 24);  // bits a pixel once decoded
    PutCc(strf, "MJPG");
    // This is the decoded size, not the JPEG size. For example, 640 x 480 gives 921600.
    Put32(strf, std::uint32_t(width * height * 3));
    for (int i = 0; i < 4; ++i) Put32(strf, 0);

    // No pad byte is added. The bodies built here are 56, 56 and 40 bytes, all even. Since every
    // field has a fixed width, the whole list has the same length whatever `frames` and `largest`
    // are.
    auto chunk = [](const char (&cc)[5], const QByteArray& body) {
        QByteArray out;
        PutCc(out, cc);
        Put32(out, std::uint32_t(body.size()));
        return out + body;
    };
    QByteArray strl;
    PutCc(strl, "strl");
    strl += chunk("strh", strh) + chunk("strf", strf);
    QByteArray hdrl;
    PutCc(hdrl, "hdrl");
    hdrl += chunk("avih", avih) + chunk("LIST", strl);
    return chunk("LIST", hdrl);
}

bool Fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

}  // namespace

bool WriteMjpegAvi(const QString& path, int width, int height, double framesPerSecond, int frameCount,
                   const MjpegFrameSource& frame, QString* error) {
    // The negated range test also rejects a NaN rate, because both comparisons are false for NaN.
    if (width <= 0 || height <= 0 || width > kMaxAviSide_px || height > kMaxAviSide_px || frameCount <= 0 ||
        !(framesPerSecond >= kMinAviFrameRate && framesPerSecond <= kMaxAviFrameRate))
        return Fail(error, QStringLiteral("%1: no frames of a usable size and rate to write").arg(path));
    // The rate as a fraction of whole numbers: thousandths of a frame.
    const std::uint32_t scale = 1000;
    // For example, 29.97 fps becomes rate 29970 over scale 1000.
    const auto rate = std::uint32_t(std::llround(framesPerSecond * scale));

    // QSaveFile discards its temporary file if it is destroyed without commit(). This is why each
    // early return below leaves nothing behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
    // The first header list carries largest = 0. It is rewritten in place at the end, which works
    // only because its length does not change.
    const QByteArray headers = HeaderList(width, height, rate, scale, frameCount, 0);
    QByteArray start;
    PutCc(start, "RIFF");
    Put32(start, 0);  // the RIFF size, set at the end
    PutCc(start, "AVI ");
    start += headers;
    const qint64 moviListAt = start.size();
    PutCc(start, "LIST");
    Put32(start, 0);  // the movi size, set at the end
    PutCc(start, "movi");
    if (file.write(start) != start.size()) return Fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));

    struct Entry {
        std::uint32_t Offset, Size;
    };
    std::vector<Entry> index;
    index.reserve(std::size_t(frameCount));
    std::uint32_t largest = 0;
    qint64 at = moviListAt + 8;  // the "movi" code: index offsets count from it
    qint64 written = start.size();
    for (int i = 0; i < frameCount; ++i) {
        QByteArray jpeg;
        QString why;
        // The source's own text is passed on as the error, with no file name added.
        if (!frame(i, &jpeg, &why)) return Fail(error, why);
        QByteArray chunk;
        PutCc(chunk, "00dc");
        Put32(chunk, std::uint32_t(jpeg.size()));
        chunk += jpeg;
        // RIFF chunks start at even offsets, so an odd chunk gets one zero byte while its size
        // field keeps the JPEG's true length. For example, a 1001-byte JPEG makes a 1009-byte
        // chunk, padded to 1010.
        if (chunk.size() % 2) chunk.append('\0');
        written += chunk.size();
        // The limit counts the index that will follow, at 16 bytes an entry, so no frames are
        // written only to fail on the index.
        if (written + 16 * qint64(frameCount) > kMaxMjpegAviBytes)
            return Fail(error, QStringLiteral("%1: the video would be larger than %2 MiB")
                                   .arg(path)
                                   .arg(kMaxMjpegAviBytes / (1024 * 1024)));
        // This is the chunk's start relative to the "movi" code. The first chunk starts 12 bytes
        // after moviListAt and `at` is moviListAt + 8, so its offset is 4.
        index.push_back({std::uint32_t(written - chunk.size() - at), std::uint32_t(jpeg.size())});
        largest = std::max(largest, std::uint32_t(jpeg.size()));
        if (file.write(chunk) != chunk.size()) return Fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
    const qint64 moviEnd = written;
    QByteArray idx1;
    PutCc(idx1, "idx1");
    // Each entry is four 32-bit fields: code, flags, offset and size.
    Put32(idx1, std::uint32_t(16 * index.size()));
    for (const Entry& e : index) {
        PutCc(idx1, "00dc");
        Put32(idx1, 0x10);  // a key frame: every JPEG stands alone
        Put32(idx1, e.Offset);
        Put32(idx1, e.Size);
    }
    if (file.write(idx1) != idx1.size()) return Fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
    const qint64 end = moviEnd + idx1.size();

    // The sizes and the largest frame, now known.
    QByteArray riffSize, moviSize;
    // The RIFF size leaves out the "RIFF" code and the size field itself, which is 8 bytes.
    Put32(riffSize, std::uint32_t(end - 8));
    // The movi size counts from the "movi" code to the end of the last frame chunk. It leaves out
    // the LIST code and size field.
    Put32(moviSize, std::uint32_t(moviEnd - moviListAt - 8));
    const QByteArray finalHeaders = HeaderList(width, height, rate, scale, frameCount, largest);
    // The header list starts at offset 12, after "RIFF", the size and "AVI ". The movi size sits 4
    // bytes past the LIST code. If any seek or write fails, the file is not committed.
    const bool patched = file.seek(4) && file.write(riffSize) == 4 && file.seek(12) &&
                         file.write(finalHeaders) == finalHeaders.size() && file.seek(moviListAt + 4) &&
                         file.write(moviSize) == 4;
    if (!patched || !file.commit()) return Fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
    return true;
}

}  // namespace mivo
