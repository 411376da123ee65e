/*
 * Reads camtray.ini, found by the XDG configuration search, into IniData and notes problems in it,
 * then extracts what a tick needs. IniFileSettings::Read yields the data, always with a problem
 * entry for a missing, unopenable or empty file. ReadCameraSettings works on that data: it reads
 * InstanceIndex and DisplaySelection from the main section, takes the lowest-numbered instance
 * whose path names a section, and reads ButtonFunc there and DriverDesc from its parent section.
 * Unparseable numbers are reported in the data and treated as missing.
 */
#include "TraySettings.h"

#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <map>

namespace camtray {

namespace {

const QString kRelativePath = QStringLiteral("camtray/camtray.ini");

// An absent value gives nullopt silently; a value that is present but unparseable also gives
// nullopt, with a problem naming its line.
std::optional<quint32> ReadDword(IniData& data, const QString& section, const QString& name) {
    const IniValue* v = data.Find(section, name);
    if (!v) return std::nullopt;
    const std::optional<quint32> value = ParseDword(v->text);
    if (!value)
        data.AddProblem(v->line, QStringLiteral("%1 \"%2\" is not a number from 0 to 4294967295, taken as missing")
                                     .arg(name, v->text));
    return value;
}

// The instance values present ("ii0001" to "ii9999") up to `count`, by number.
// Only the names present are looked at, however large the count.
std::map<int, QString> InstanceValues(const IniData& data, quint32 count) {
    const QString main = QString::fromLatin1(kMainSection);
    std::map<int, QString> found;
    for (const QString& name : data.Names(main)) {
        // "ii0001" gives index 1; names of another length are skipped, and so is "ii0000" because
        // it is below 1.
        if (name.size() != 6 || !name.startsWith(QStringLiteral("ii"))) continue;
        const QString digits = name.mid(2);
        if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) continue;
        const int index = digits.toInt();
        // std::map keeps the indices sorted, so callers see the lowest-numbered instance first.
        if (index < 1 || index > kMaxInstance || static_cast<quint32>(index) > count)
            continue;
        found.emplace(index, data.Find(main, name)->text);
    }
    return found;
}

}  // namespace

// Empty when no file exists under any configuration directory.
QString IniFileSettings::Locate() {
    return QStandardPaths::locate(QStandardPaths::GenericConfigLocation, kRelativePath);
}

IniData IniFileSettings::Read() {
    const QString path = Locate();
    if (path.isEmpty()) {
        IniData none = IniData::Parse({}, kRelativePath);
        none.AddProblem(0, QStringLiteral("not found in %1")
                               .arg(QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)
                                        .join(QStringLiteral(", "))));
        return none;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        IniData none = IniData::Parse({}, path);
        none.AddProblem(0, file.errorString());
        return none;
    }
    // One byte more than allowed tells an over-long file from a full one.
    const QByteArray bytes = file.read(kMaxSettingsBytes + 1);
    IniData data = IniData::Parse(bytes, path);
    // An empty file is reported in addition to whatever Parse records.
    if (bytes.isEmpty()) data.AddProblem(0, QStringLiteral("empty"));
    return data;
}

QString SectionOfPath(const QString& path) {
    QString s = path.trimmed();
    s.replace(u'\\', u'/');
    const QString prefix = QStringLiteral("/Registry/MACHINE/");
    if (s.startsWith(prefix, Qt::CaseInsensitive)) s.remove(0, prefix.size());
    while (s.startsWith(u'/')) s.remove(0, 1);
    while (s.endsWith(u'/')) s.chop(1);
    return s;
}

CameraSettings ReadCameraSettings(IniData& data) {
    const QString main = QString::fromLatin1(kMainSection);
    CameraSettings out;
    out.InstanceIndex = ReadDword(data, main, QStringLiteral("InstanceIndex"));
    out.DisplaySelection = ReadDword(data, main, QStringLiteral("DisplaySelection"));
    // Without an instance index the instance, button and name stay empty.
    if (!out.InstanceIndex) return out;

    // The lowest-numbered instance whose path yields a non-empty section wins; later ones are
    // ignored.
    for (const auto& [index, path] : InstanceValues(data, *out.InstanceIndex)) {
        const QString section = SectionOfPath(path);
        if (section.isEmpty()) continue;
        out.InstanceSection = section;
        break;
    }
    if (out.InstanceSection.isEmpty()) return out;
    out.ButtonFunc = ReadDword(data, out.InstanceSection, QStringLiteral("ButtonFunc"));
    const qsizetype cut = out.InstanceSection.lastIndexOf(u'/');
    // The parent section holds the name: ".../0000/Settings" gives ".../0000". A section with no
    // '/' after its first character has no parent, so DriverDesc stays empty.
    if (cut > 0) {
        if (const IniValue* desc = data.Find(out.InstanceSection.left(cut), QStringLiteral("DriverDesc")))
            out.DriverDesc = desc->text;
    }
    return out;
}

}  // namespace camtray
