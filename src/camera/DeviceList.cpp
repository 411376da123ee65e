/*
 * Decides which capture devices are the microscope cameras. The table of vendor/product pairs
 * starts with the built-in pair, and the pairs read from a user file are added after it.
 * DevicePathFromProperties builds a device path that embeds a device's own identifiers.
 * SearchDevices then records the devices and accepts each one whose path contains both identifiers
 * of some pair.
 */
#include "DeviceList.h"

#include "TextFile.h"

#include <QRegularExpression>

namespace mivo {

IdPair CameraIdPair() { return {QStringLiteral("vid_c0de"), QStringLiteral("pid_0a01")}; }

QList<IdPair> ParseIdPairs(const QString& text) {
    // Anchored at both ends and requiring one comma, semicolon or blank between the identifiers,
    // so "VID_1A2B, pid_3c4d" yields ("vid_1a2b", "pid_3c4d") while trailing words or a short
    // digit group reject the line.
    static const QRegularExpression line(
        QStringLiteral(R"(^\s*(vid_[0-9a-f]{4})\s*[,;\s]\s*(pid_[0-9a-f]{4})\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<IdPair> pairs;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        // Trimming also removes the carriage return left by CRLF line endings.
        const QString l = raw.trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')) || l.startsWith(QLatin1Char(';'))) continue;
        const auto m = line.match(l);
        if (!m.hasMatch()) continue;
        pairs.append({m.captured(1).toLower(), m.captured(2).toLower()});
    }
    return pairs;
}

QList<IdPair> LoadIdPairTable(const QString& sysFolder) {
    QList<IdPair> table{CameraIdPair()};
    // Bounded as every other text file of ours: a huge file (or a device put
    // in its place) adds nothing rather than holding up the start. Comments
    // in another encoding do no harm to the pairs, so decoding is lenient.
    const TextFileRead read = ReadTextFile(sysFolder + QLatin1Char('/') + kIdPairFileName, Decoding::Lenient);
    if (!read.ok()) return table;
    for (const IdPair& p : ParseIdPairs(read.text)) {
        // The built-in pair counts toward the limit, and once the table is full the remaining
        // lines are not read; a duplicate takes no slot.
        if (table.size() >= kMaxIdPairs) break;
        if (!table.contains(p)) table.append(p);
    }
    return table;
}

namespace {
// A 4-digit lower-case hex identifier from a udev value ("046D", "0x46d").
QString Hex4(QString v) {
    // "046D" and "0x46d" both become "046d"; anything not hex, or above 0xffff, yields an empty
    // string so no pair is built.
    v = v.trimmed().toLower();
    if (v.startsWith(QLatin1String("0x"))) v = v.mid(2);
    bool ok = false;
    const uint n = v.toUInt(&ok, 16);
    if (!ok || n > 0xffff) return {};
    return QStringLiteral("%1").arg(n, 4, 16, QLatin1Char('0'));
}
}  // namespace

QString DevicePathFromProperties(const QMap<QString, QString>& properties) {
    const QString node = properties.value(QStringLiteral("device.path"));
    const QString vid = Hex4(properties.value(QStringLiteral("device.vendor.id")));
    const QString pid = Hex4(properties.value(QStringLiteral("device.product.id")));
    // Without both identifiers the path carries no "vid_" and "pid_" text, so no pair can ever
    // match it.
    if (vid.isEmpty() || pid.isEmpty()) return node;
    QString bus = properties.value(QStringLiteral("device.bus"), QStringLiteral("usb")).toLower();
    if (bus.isEmpty()) bus = QStringLiteral("usb");
    const QString serial = properties.value(QStringLiteral("device.serial"));
    // For example vendor "1A", product "2b", serial "S1", node "/dev/video0" and no bus give
    // "usb#vid_001a&pid_002b#S1#/dev/video0".
    return QStringLiteral("%1#vid_%2&pid_%3#%4#%5").arg(bus, vid, pid, serial, node);
}

QList<int> DeviceTables::Accepted() const {
    QList<int> out;
    for (int j = 0; j < DeviceCount; ++j)
        if (MatchedDevices[j] != -1) out.append(j);
    return out;
}

bool SearchDevices(const QList<CaptureDevice>& devices, const QList<IdPair>& pairs, DeviceTables& t) {
    t.DeviceCount = 0;
    // Marks are cleared on every search, while name and path entries beyond the new count are left
    // as they were.
    t.MatchedDevices.fill(-1);
    for (const CaptureDevice& d : devices) {
        if (t.DeviceCount >= kMaxDevices) break;
        t.DevicePathList[t.DeviceCount] = d.devicePath;
        t.FriendlyNameList[t.DeviceCount] = d.friendlyName.isEmpty() ? kDefaultFriendlyName : d.friendlyName;
        ++t.DeviceCount;
    }
    bool found = false;
    // Pairs form the outer loop and devices the inner one, so the last match found wins: if pair 0
    // matches device 3 and pair 1 matches device 1, SelectedDevice ends up as 1.
    for (int i = 0; i < pairs.size() && i < kMaxIdPairs; ++i) {
        const QString vid = pairs[i].vendorId.toLower();
        const QString pid = pairs[i].productId.toLower();
        if (vid.isEmpty() || pid.isEmpty()) continue;
        for (int j = 0; j < t.DeviceCount; ++j) {
            // Lower-casing the path lets upper-case hex in an engine's path still match the
            // lower-case pair.
            const QString path = t.DevicePathList[j].toLower();
            if (path.isEmpty() || !path.contains(vid) || !path.contains(pid)) continue;
            found = true;
            t.SelectedDevice = j;
            t.MatchedDevices[j] = j;
        }
    }
    t.HasDevice = found;
    return found;
}

}  // namespace mivo
