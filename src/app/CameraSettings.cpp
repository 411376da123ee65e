/*
 * Keeps per-camera settings in an INI file, one section per camera key. CameraSettingsKey reduces
 * a device path to vendor, product and serial. Load reads every section into a record, setting an
 * out-of-range flip to 3 and skipping unreadable properties. Save writes the records back, leaving
 * out an absent format and an empty scale set. Find and Put work on the records in memory between
 * the two calls.
 */
#include "CameraSettings.h"

#include "IniFile.h"

#include <QRegularExpression>

namespace mivo {

QString CameraSettingsKey(const QString& devicePath) {
    // Group 1 and group 2 are the ids, and group 3 is the serial between the second and third '#'.
    // For example, "usb#VID_1234&PID_ABCD#s1#x" gives "vid_1234&pid_abcd#s1".
    static const QRegularExpression form(QStringLiteral("^[^#]*#(vid_[0-9a-f]{4})&(pid_[0-9a-f]{4})#([^#]*)#"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto match = form.match(devicePath);
    // No match, or a blank serial, falls back to the whole path.
    if (!match.hasMatch() || match.captured(3).trimmed().isEmpty()) return devicePath;
    return QStringLiteral("%1&%2#%3").arg(match.captured(1).toLower(), match.captured(2).toLower(), match.captured(3));
}

namespace {
const QString kFormat = QStringLiteral("Format");
const QString kFlip = QStringLiteral("Flip");
const QString kScale = QStringLiteral("ScaleSet");
const QString kExposureManual = QStringLiteral("ExposureManual");
const QString kPropertyPrefix = QStringLiteral("Property");

// "1280x720 image/jpeg - 30/1": size, media type, pixel format (or "-"), rate.
QString FormatText(const CameraSettingsRecord& r) {
    // "-" stands in for an empty pixel format so the text always has six fields for ReadFormat's
    // pattern.
    return QStringLiteral("%1x%2 %3 %4 %5/%6")
        .arg(r.Width)
        .arg(r.Height)
        .arg(r.MediaType, r.PixelFormat.isEmpty() ? QStringLiteral("-") : r.PixelFormat)
        .arg(r.FpsNum)
        .arg(r.FpsDen);
}
bool ReadFormat(const QString& text, CameraSettingsRecord& r) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,5})x(\\d{1,5}) (\\S+) (\\S+) (\\d{1,6})/(\\d{1,6})$"));
    const auto m = form.match(text);
    // A zero denominator is rejected before anything is written, so the record keeps Width 0,
    // meaning no format.
    if (!m.hasMatch() || m.captured(6).toInt() == 0) return false;
    r.Width = m.captured(1).toInt();
    r.Height = m.captured(2).toInt();
    r.MediaType = m.captured(3);
    r.PixelFormat = m.captured(4) == QLatin1String("-") ? QString() : m.captured(4);
    r.FpsNum = m.captured(5).toInt();
    r.FpsDen = m.captured(6).toInt();
    return true;
}
}  // namespace

void CameraSettingsStore::Load(const QString& file) {
    records_.clear();
    IniFile ini;
    if (!ini.Load(file)) return;
    for (const QString& key : ini.Sections()) {
        CameraSettingsRecord r;
        // A missing or malformed format leaves Width 0, and the rest of the section still loads.
        ReadFormat(ini.ReadString(key, kFormat), r);
        r.Flip = ini.ReadInteger(key, kFlip, 3);
        // A flip outside 0..3 falls back to 3, the default.
        if (r.Flip < 0 || r.Flip > 3) r.Flip = 3;
        r.ScaleSet = ini.ReadString(key, kScale);
        r.ExposureManual = ini.ReadBool(key, kExposureManual, false);
        for (const QString& name : ini.Keys(key)) {
            if (!name.startsWith(kPropertyPrefix)) continue;
            bool ok = false, valueOk = false;
            // "Property12" gives property 12; a non-numeric suffix or value is skipped.
            const int property = name.mid(kPropertyPrefix.size()).toInt(&ok);
            const int value = ini.ReadString(key, name).toInt(&valueOk);
            if (ok && valueOk) r.Properties.insert(property, value);
        }
        records_.insert(key, r);
    }
}

bool CameraSettingsStore::Save(const QString& file, QString* error) const {
    IniFile ini;
    for (auto it = records_.cbegin(); it != records_.cend(); ++it) {
        const CameraSettingsRecord& r = it.value();
        // Width 0 writes no Format line, which Load reads back as no format.
        if (r.Width > 0) ini.WriteString(it.key(), kFormat, FormatText(r));
        ini.WriteString(it.key(), kFlip, QString::number(r.Flip));
        if (!r.ScaleSet.isEmpty()) ini.WriteString(it.key(), kScale, r.ScaleSet);
        ini.WriteBool(it.key(), kExposureManual, r.ExposureManual);
        for (auto p = r.Properties.cbegin(); p != r.Properties.cend(); ++p)
            ini.WriteString(it.key(), kPropertyPrefix + QString::number(p.key()), QString::number(p.value()));
    }
    return ini.Save(file, error);
}

std::optional<CameraSettingsRecord> CameraSettingsStore::Find(const QString& key) const {
    const auto it = records_.constFind(key);
    if (it == records_.cend()) return std::nullopt;
    return *it;
}

}  // namespace mivo
