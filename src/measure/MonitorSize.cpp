/*
 * Reads each connected monitor's identity and physical size from the EDID base block the kernel
 * exposes per connector, then picks the size for one screen. EnumMonitorDevices walks the
 * connector folders in name order and skips any whose status file does not read "connected". It
 * passes each edid file to ParseEdid, which checks the block and takes the centimetre size, the
 * numeric serial and the text descriptors. DisplayWithDeviceInfo matches the window system's model
 * and serial against that list, falls back to the first entry, and gives zeros when the pixel
 * pitch is implausible.
 */
#include "MonitorSize.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>

namespace mivo {

namespace {

constexpr int kBaseBlockSize = 128;
constexpr int kWidthByte = 21;
constexpr int kHeightByte = 22;
constexpr int kSerialByte = 12;
constexpr int kFirstDescriptor = 54;
constexpr int kDescriptorSize = 18;
constexpr unsigned char kNameTag = 0xFC;
constexpr unsigned char kSerialTag = 0xFF;
// No sysfs attribute of a connector is near this; a larger file is not an edid.
constexpr qint64 kMaxEdidFile = 32 * 1024;

// QByteArray indexes as char, which may be signed, so the cast keeps bytes 0x80 to 0xFF as 128 to
// 255 for comparison with the tag constants. The index is not checked here; ParseEdid checks the
// size before any read.
unsigned char Byte(const QByteArray& b, int i) { return static_cast<unsigned char>(b[i]); }

bool HasHeader(const QByteArray& b) {
    static constexpr std::array<unsigned char, 8> header{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    for (int i = 0; i < 8; ++i)
        if (Byte(b, i) != header[i]) return false;
    return true;
}

// Only the low eight bits of the sum matter. 128 bytes of at most 255 each sum to under 33,000, so
// the unsigned total never wraps.
bool ChecksumIsZero(const QByteArray& b) {
    unsigned sum = 0;
    for (int i = 0; i < kBaseBlockSize; ++i) sum += Byte(b, i);
    return (sum & 0xFF) == 0;
}

// A descriptor's text: up to 13 characters, ended by a line feed, padded with
// spaces; anything unprintable ends it as well.
QString DescriptorText(const QByteArray& b, int offset) {
    // The line-feed terminator is below 0x20, so it stops the loop like any other unprintable
    // byte. trimmed() then drops the space padding. For example, "ABC 24\n   " gives "ABC 24".
    QString text;
    for (int i = 0; i < 13; ++i) {
        const unsigned char c = Byte(b, offset + 5 + i);
        if (c < 0x20 || c > 0x7E) break;
        text += QLatin1Char(char(c));
    }
    return text.trimmed();
}

// A text descriptor is recognised by three leading zero bytes and its tag in the fourth byte.
bool IsTextDescriptor(const QByteArray& b, int offset, unsigned char tag) {
    return Byte(b, offset) == 0 && Byte(b, offset + 1) == 0 && Byte(b, offset + 2) == 0 &&
           Byte(b, offset + 3) == tag;
}

// An unopenable file gives an empty string, so a connector without a status file counts as not
// connected.
QString ReadSmallFile(const QString& path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.read(limit));
}

// The window system keeps unprintable characters as '-' and may keep the line
// feed that ends a name; compare without them.
QString Comparable(QString text) {
    // Example: "ABC---\n" is trimmed to "ABC---", and the trailing dashes are then chopped to give
    // "ABC".
    text = text.trimmed();
    while (text.endsWith(QLatin1Char('-'))) text.chop(1);
    return text.trimmed();
}

// A model that is empty after cleanup never matches. An empty serial matches any monitor of that
// name, so a window system that reports no serial still finds the entry.
bool Matches(const MonitorInfo& m, const QString& model, const QString& serial) {
    if (Comparable(model).isEmpty() || Comparable(m.Name) != Comparable(model)) return false;
    return Comparable(serial).isEmpty() || Comparable(m.Serial) == Comparable(serial);
}

// Example: 53 cm across 1920 pixels gives 530 / 1920 ≈ 0.28 mm per pixel, which is accepted. 120
// cm across 480 pixels gives 2.5, which is rejected.
bool Plausible(const MonitorInfo& m, int screenWidth) {
    if (m.WidthCM < 10 || m.HeightCM <= 0 || screenWidth <= 0) return false;
    const double pitch = m.WidthCM * 10.0 / screenWidth;
    return pitch >= 0.05 && pitch <= 2.0;
}

}  // namespace

std::optional<MonitorInfo> ParseEdid(const QByteArray& edid) {
    // A block of at least 128 bytes keeps every fixed offset read below in range; the last
    // descriptor's text ends at byte 125.
    if (edid.size() < kBaseBlockSize || !HasHeader(edid) || !ChecksumIsZero(edid)) return std::nullopt;
    MonitorInfo info;
    info.WidthCM = Byte(edid, kWidthByte);
    info.HeightCM = Byte(edid, kHeightByte);
    quint32 serial = 0;
    // The four serial bytes are little-endian. Reading from the highest one down builds the value
    // most significant first, so bytes 01 00 00 00 give 1.
    for (int i = 3; i >= 0; --i) serial = (serial << 8) | Byte(edid, kSerialByte + i);
    if (serial != 0) info.Serial = QString::number(serial);
    // A serial string descriptor replaces the numeric serial. A later descriptor with the same tag
    // replaces an earlier one.
    for (int d = 0; d < 4; ++d) {
        const int offset = kFirstDescriptor + d * kDescriptorSize;
        if (IsTextDescriptor(edid, offset, kNameTag)) info.Name = DescriptorText(edid, offset);
        if (IsTextDescriptor(edid, offset, kSerialTag)) info.Serial = DescriptorText(edid, offset);
    }
    return info;
}

std::vector<MonitorInfo> EnumMonitorDevices(const QString& drmFolder) {
    std::vector<MonitorInfo> monitors;
    const QDir dir(drmFolder);
    // The list is sorted by name, so the fallback connector in DisplayWithDeviceInfo is the first
    // one in this order.
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const QString folder = dir.filePath(name);
        if (ReadSmallFile(folder + QStringLiteral("/status"), 64).trimmed() != QLatin1String("connected")) continue;
        QFile file(folder + QStringLiteral("/edid"));
        if (!file.open(QIODevice::ReadOnly)) continue;
        // At most kMaxEdidFile bytes are read; ParseEdid only looks at the first 128.
        auto info = ParseEdid(file.read(kMaxEdidFile));
        if (!info) continue;
        info->Connector = name;
        monitors.push_back(*info);
    }
    return monitors;
}

DetectedSize DisplayWithDeviceInfo(const std::vector<MonitorInfo>& monitors, const QString& model,
                                   const QString& serial, int screenWidth) {
    if (monitors.empty()) return {};
    auto it = std::find_if(monitors.begin(), monitors.end(),
                           [&](const MonitorInfo& m) { return Matches(m, model, serial); });
    // Without a match the first connector in name order is used, even when several monitors are
    // connected.
    const MonitorInfo& chosen = it != monitors.end() ? *it : monitors.front();
    // Only the chosen monitor is checked. If it fails, no other connector is tried and the result
    // is "not known".
    if (!Plausible(chosen, screenWidth)) return {};
    return {chosen.WidthCM, chosen.HeightCM};
}

}  // namespace mivo
