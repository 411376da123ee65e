/*
 * Reads and writes the measuring choices in the "Measure" section of an ini file through IniFile.
 * The readers return early, keeping their defaults, when the file cannot be loaded or lacks the
 * section or key. Each integer they read passes through Ranged, so a value out of range falls back
 * to the caller's default. The writers load the existing file first, so its other keys are written
 * back too, then report how Save went.
 */
#include "MeasureSettings.h"

#include "IniFile.h"
#include "ScaleMath.h"

namespace mivo {

namespace {
const QString kMeasure = QStringLiteral("Measure");

int Ranged(const IniFile& ini, const char* key, int lo, int hi, int def) {
    const int v = ini.ReadInteger(kMeasure, QLatin1String(key), def);
    return v >= lo && v <= hi ? v : def;
}
}  // namespace

int RememberedScaleSet(const QString& settingsFile, const ScaleList& list) {
    IniFile ini;
    if (!ini.Load(settingsFile) || !ini.HasKey(kMeasure, QStringLiteral("Measure.ScaleName"))) return 0;
    const QString name = ini.ReadString(kMeasure, QStringLiteral("Measure.ScaleName"));
    // ScaleNumber is stored 1-based. A missing value reads as 0, so k becomes -1 and the place
    // check below fails.
    const int k = ini.ReadInteger(kMeasure, QStringLiteral("Measure.ScaleNumber"), 0) - 1;
    // The stored place wins only while the set there still has the stored name; for example,
    // ScaleNumber 3 with a name matching list.Name(2) returns 2.
    if (k >= 0 && k < list.SetCount() && list.Name(k) == name) return k;
    // Otherwise the first set with that name is used, and set 0 when no set has it.
    const int found = static_cast<int>(list.Names().indexOf(name));
    return found >= 0 ? found : 0;
}

void ReadMeasureChoices(const QString& settingsFile, MeasureInfo& info) {
    IniFile ini;
    if (!ini.Load(settingsFile) || !ini.HasSection(kMeasure)) return;
    info.LineInfo = Ranged(ini, "Measure.LineInfo", 0, 1, info.LineInfo);
    info.CircleInfo = Ranged(ini, "Measure.CircleInfo", 0, 4, info.CircleInfo);
    info.RectInfo = Ranged(ini, "Measure.RectInfo", 0, 2, info.RectInfo);
    info.ShowUnit = ini.ReadBool(kMeasure, QStringLiteral("Measure.ShowUnit"), info.ShowUnit);
    info.Decimals = Ranged(ini, "Measure.Decimals", 1, 9, info.Decimals);
    // The colour is read as an int limited to 0..0xFFFFFF, with the current colour as its default,
    // and is turned back through StoredColor.
    const int color = Ranged(ini, "Measure.TextColor", 0, 0xFFFFFF, static_cast<int>(info.TextColor));
    info.TextColor = StoredColor(static_cast<unsigned>(color));
}

RecordChoices ReadRecordChoices(const QString& settingsFile) {
    IniFile ini;
    RecordChoices c;
    if (!ini.Load(settingsFile) || !ini.HasSection(kMeasure)) return c;
    c.lengthUnit = Ranged(ini, "Measure.LengthUnit", 0, 2, 0);
    c.scaleBar = ini.ReadBool(kMeasure, QStringLiteral("Measure.ScaleBar"), false);
    return c;
}

bool WriteScaleBarChoice(const QString& settingsFile, bool scaleBar, QString* error) {
    IniFile ini;
    // The load result is not checked; loading first only keeps whatever the file already holds.
    ini.Load(settingsFile);
    ini.WriteBool(kMeasure, QStringLiteral("Measure.ScaleBar"), scaleBar);
    return ini.Save(settingsFile, error);
}

bool WriteMeasureChoices(const QString& settingsFile, const RulerScaleControl& scale, const MeasureInfo& info,
                         QString* error) {
    IniFile ini;
    ini.Load(settingsFile);
    // Each integer is written as its decimal text under the "Measure" section.
    auto number = [&](const char* key, long long value) {
        ini.WriteString(kMeasure, QLatin1String(key), QString::number(value));
    };
    ini.WriteString(kMeasure, QStringLiteral("Measure.ScaleName"), scale.ScaleName);
    number("Measure.ScaleNumber", scale.ScaleNumber);
    number("Measure.LineInfo", info.LineInfo);
    number("Measure.CircleInfo", info.CircleInfo);
    number("Measure.RectInfo", info.RectInfo);
    ini.WriteBool(kMeasure, QStringLiteral("Measure.ShowUnit"), info.ShowUnit);
    number("Measure.Decimals", info.Decimals);
    number("Measure.TextColor", StoredColor(info.TextColor));
    number("Measure.LengthUnit", scale.LengthUnit);
    return ini.Save(settingsFile, error);
}

}  // namespace mivo
