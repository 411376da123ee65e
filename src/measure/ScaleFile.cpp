/*
 * Turns scale files into a ScaleList and back, reads single sets into a RulerScaleControl and
 * keeps the side-file calibrations in step with the lines. A ScaleList holds the raw lines; Apply
 * parses set k on demand, clamping each field and falling back to BuiltInSet(0) through SetReader,
 * then overlays the matching calibration entry. Append, Rewrite, Rename and Delete change lines
 * and calibrations together, so the map's keys stay equal to set indices. LoadScaleList decides at
 * start-up between the working file, the default file and the built-in sets, and ResetScaleList
 * saves the chosen defaults as the working file.
 */
#include "ScaleFile.h"

#include "AtomicFile.h"
#include "FileAside.h"
#include "FileErrors.h"
#include "TextFile.h"
#include "ScaleMath.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mivo {
namespace {

using file_errors::Fail;
using file_errors::Shown;

// The values of the built-in first set, also the fallback of a line that is
// no number.
RulerScaleControl BuiltInSet(int which) {
    RulerScaleControl s;
    // Set 0 must carry kDefaultSetName, because ReadDefaults and LoadScaleList treat a list whose
    // first name differs as out of date.
    s.ScaleName = which == 0 ? kDefaultSetName : QStringLiteral("Default L Magnification");
    // The first set: a 1.28 mm field 640 pixels wide (the simulated camera's
    // micrometer); the second: a low magnification.
    SetSpans(s, which == 0 ? 128 : 640, which == 0 ? 96 : 480);
    // Set 0 also supplies the per-field fallbacks in Apply, so these values are what a line that
    // is no number turns into.
    s.HorizontalPosition = 1;
    s.VerticalPosition = 1;
    s.RulerColor = kRed;
    s.ShowMagnification = true;
    return s;
}

// Integer text: optional sign and digits; values beyond 64 bits saturate.
bool ParseInteger(const QString& line, long long& value) {
    const QString t = line.trimmed();
    bool ok = false;
    // toLongLong fails on overflow as well as on junk, so the regex below separates the two:
    // "99999999999999999999" matches and saturates to the 64-bit maximum (later clamped, e.g. to
    // 9999), while "12a" or "-" alone return false.
    value = t.toLongLong(&ok);
    if (ok) return true;
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(t).hasMatch()) return false;
    value = t.startsWith(u'-') ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    return true;
}

// Real text with "." or "," as the decimal separator, whatever the locale.
bool ParseReal(const QString& line, double& value) {
    QString t = line.trimmed();
    // Commas become dots and the C locale is used, so "12,5" and "12.5" both give 12.5 on any
    // system locale; non-finite results are refused.
    t.replace(u',', u'.');
    bool ok = false;
    value = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(value);
}

// Fifteen significant digits keep a value such as 2173.91304347826 readable back to nearly the
// same double.
QString FormatReal(double value) { return QString::number(value, 'g', 15); }

// Clamped to 0..1000 cm, then rounded to hundredths: 34.567 gives 34.57 and -3 gives 0.
double RoundedWidth(double cm) { return std::round(std::clamp(cm, 0.0, 1000.0) * 100.0) / 100.0; }

class SetReader {
public:
    SetReader(const ScaleList& list, int k, QStringList* errors) : list_(list), first_(k * kLinesPerSet), errors_(errors) {}

    int Integer(int line, long long lo, long long hi, long long def) const {
        long long v = 0;
        // The comma operator records the error and still returns the default, so a bad line never
        // stops the rest of the set from being read.
        if (!ParseInteger(Line(line), v)) return Bad(line, QString::number(def)), static_cast<int>(def);
        return static_cast<int>(std::clamp(v, lo, hi));
    }
    double Real(int line, double lo, double hi, double def) const {
        double v = 0;
        if (!ParseReal(Line(line), v)) return Bad(line, FormatReal(def)), def;
        return std::clamp(v, lo, hi);
    }
    QString Line(int line) const { return list_.lines[first_ + line]; }

private:
    void Bad(int line, const QString& used) const {
        if (!errors_) return;
        // Long lines are cut to 40 characters plus "..." so one damaged line cannot flood the
        // error text.
        QString shown = Line(line).left(40);
        if (Line(line).size() > 40) shown += QStringLiteral("...");
        errors_->append(QStringLiteral("%1, line %2: \"%3\" is not a number; %4 is used instead.")
                            .arg(Shown(list_.source), QString::number(first_ + line + 1), shown, used));
    }
    const ScaleList& list_;
    int first_;
    QStringList* errors_;
};

// A file name beside path that is not taken yet: "<path>.bak", then
// "<path>.bak.2", ...
QString FreeBackupName(const QString& path) {
    QString name = path + QStringLiteral(".bak");
    // The first free name wins: when "x.txt.bak" exists, "x.txt.bak.2" is tried, then ".3", and so
    // on.
    for (int i = 2; QFileInfo::exists(name); ++i) name = path + QStringLiteral(".bak.%1").arg(i);
    return name;
}

// The default file, or the built-in sets with an error when it is missing or
// its first set is not the default set.
ScaleList ReadDefaults(const QString& defaultPath, QStringList* errors) {
    ScaleList list;
    QString error;
    // A default file that cannot be read, or whose first set is not the default set, is replaced
    // by the built-in sets, and the caller's list is then always usable.
    if (!ReadScaleFile(defaultPath, list, &error)) {
        if (errors) errors->append(error);
        return BuiltInScaleList();
    }
    if (list.SetCount() < 1 || list.Name(0) != kDefaultSetName) {
        if (errors)
            errors->append(QStringLiteral("%1 does not begin with the set \"%2\"; the built-in scale sets are used.")
                               .arg(Shown(defaultPath), kDefaultSetName));
        return BuiltInScaleList();
    }
    return list;
}

}  // namespace

QString ScaleList::Name(int k) const {
    if (k < 0 || k >= SetCount()) return {};
    return lines[k * kLinesPerSet];
}

QStringList ScaleList::Names() const {
    QStringList names;
    for (int k = 0; k < SetCount(); ++k) names << Name(k);
    return names;
}

bool ScaleList::Apply(int k, RulerScaleControl& scale, QStringList* errors) const {
    if (k < 0 || k >= SetCount()) return false;
    // Defaults come from the first built-in set for every set k, not from the set at position k.
    const RulerScaleControl def = BuiltInSet(0);
    const SetReader r(*this, k, errors);
    scale.ScaleName = r.Line(0);
    scale.ScaleNumber = k + 1;  // line 1 may be stale; the position is not
    // SetSpans also clears any calibration, so a set whose side entry does not match is left with
    // typed spans only.
    SetSpans(scale, r.Integer(2, 0, 9999, def.HorizontalLength), r.Integer(3, 0, 9999, def.VerticalLength));
    scale.HorizontalPosition = r.Integer(4, 0, 3, def.HorizontalPosition);
    scale.VerticalPosition = r.Integer(5, 0, 3, def.VerticalPosition);
    scale.HorizontalOrigin = r.Integer(6, 0, 2, def.HorizontalOrigin);
    scale.VerticalOrigin = r.Integer(7, 0, 2, def.VerticalOrigin);
    scale.RulerColor = StoredColor(static_cast<unsigned>(r.Integer(8, 0, 0xFFFFFF, def.RulerColor)));
    scale.MonitorWidthMode = r.Integer(9, 0, 1, def.MonitorWidthMode);
    scale.MonitorWidthCM = RoundedWidth(r.Real(10, 0.0, 1000.0, def.MonitorWidthCM));
    scale.MonitorWidthUnit = r.Integer(11, 0, 1, def.MonitorWidthUnit);
    // Any nonzero integer means shown, so the full int range is allowed and "-5" reads as true.
    scale.ShowMagnification = r.Integer(12, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                        def.ShowMagnification ? 1 : 0) != 0;
    scale.SavedImageMagMode = r.Integer(13, 0, 3, def.SavedImageMagMode);

    // The overlay comes after the 14 lines so a matching entry can replace the rounded spans with
    // its full-precision calibration.
    const auto entry = calibrations.constFind(k);
    ApplyCalibration(entry != calibrations.cend() ? &entry.value() : nullptr, scale);

    // DetectedWidthCM is not read from the file; it is whatever the caller's scale already held,
    // and 0 forces manual width.
    if (scale.DetectedWidthCM == 0) scale.MonitorWidthMode = 1;  // nothing to detect from
    scale.MonitorWidthModeSaved = scale.MonitorWidthMode;
    // A stored width of 0 means no typed width, so the detected one is used and copied into the
    // edit field below.
    if (scale.MonitorWidthCM == 0) scale.MonitorWidthCM = scale.DetectedWidthCM;
    scale.MonitorWidthEditCM = scale.MonitorWidthCM;
    return true;
}

namespace {
void KeepCalibration(CalibrationMap& calibrations, int k, const RulerScaleControl& scale) {
    // The copy gets the same name cleanup and span clamping as SetLines, so the entry's name and
    // spans equal the written lines and still match when read back.
    RulerScaleControl stored = scale;
    stored.ScaleName = StorableName(scale.ScaleName);
    stored.HorizontalLength = std::clamp(scale.HorizontalLength, 0, 9999);
    stored.VerticalLength = std::clamp(scale.VerticalLength, 0, 9999);
    // A set with nothing beyond its 14 lines drops any old entry at that index rather than leaving
    // a stale one.
    if (const auto entry = CalibrationOf(stored))
        calibrations.insert(k, *entry);
    else
        calibrations.remove(k);
}
}  // namespace

void ScaleList::Append(const RulerScaleControl& scale) {
    // SetCount() is taken before the lines are added: with 3 sets the new set gets index 3 and
    // position line "4".
    KeepCalibration(calibrations, SetCount(), scale);
    lines << SetLines(scale, SetCount() + 1);
}

bool ScaleList::Rewrite(int k, const RulerScaleControl& scale) {
    if (k < 0 || k >= SetCount()) return false;
    const QStringList set = SetLines(scale, k + 1);
    for (int i = 0; i < kLinesPerSet; ++i) lines[k * kLinesPerSet + i] = set[i];
    // The lines are replaced first; the entry is then rebuilt from the same values, since a
    // changed span would otherwise make the old entry stop matching.
    KeepCalibration(calibrations, k, scale);
    return true;
}

bool ScaleList::Rename(int k, const QString& name) {
    if (k < 0 || k >= SetCount()) return false;
    lines[k * kLinesPerSet] = StorableName(name);
    // The entry's name must follow the line, or the entry would no longer match its set and would
    // be ignored on the next read.
    if (calibrations.contains(k)) calibrations[k].name = StorableName(name);
    return true;
}

int ScaleList::Delete(int k) {
    // The first two sets cannot be removed; set 0 must stay the default set for LoadScaleList to
    // accept the file.
    if (k < 2 || k >= SetCount()) return -1;
    lines.remove(k * kLinesPerSet, kLinesPerSet);
    CalibrationMap later;
    for (auto it = calibrations.cbegin(); it != calibrations.cend(); ++it)
        if (it.key() != k) later.insert(it.key() > k ? it.key() - 1 : it.key(), it.value());
    calibrations = later;
    for (int j = k - 1; j < SetCount(); ++j) lines[j * kLinesPerSet + 1] = QString::number(j + 1);
    return k - 1;
}

QString StorableName(QString name) {
    // Line breaks are replaced so a name always takes exactly one line and cannot shift the
    // 14-line layout.
    name.replace(u'\r', u' ');
    name.replace(u'\n', u' ');
    return name;
}

QStringList SetLines(const RulerScaleControl& scale, int position) {
    return {StorableName(scale.ScaleName),
            QString::number(position),
            QString::number(std::clamp(scale.HorizontalLength, 0, 9999)),
            QString::number(std::clamp(scale.VerticalLength, 0, 9999)),
            QString::number(scale.HorizontalPosition),
            QString::number(scale.VerticalPosition),
            QString::number(scale.HorizontalOrigin),
            QString::number(scale.VerticalOrigin),
            QString::number(StoredColor(scale.RulerColor)),
            QString::number(scale.MonitorWidthMode),
            FormatReal(RoundedWidth(scale.MonitorWidthCM)),
            QString::number(scale.MonitorWidthUnit),
            scale.ShowMagnification ? QStringLiteral("1") : QStringLiteral("0"),
            QString::number(scale.SavedImageMagMode)};
}

QStringList SplitLines(const QString& text) {
    QStringList lines = text.split(u'\n');
    // "a\r\nb\n" splits into "a\r", "b" and "", so the trailing empty string is dropped and then
    // the "\r" is chopped, giving "a" and "b"; empty text gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    return lines;
}

bool ReadScaleFile(const QString& path, ScaleList& list, QString* error) {
    const TextFileRead read = ReadTextFile(path);
    if (!read.ok()) return Fail(error, QStringLiteral("%1 cannot be read: %2.").arg(Shown(path), read.reason));
    list.lines = SplitLines(read.text);
    list.source = path;
    // The side file is optional: without it (or unreadable) the sets are
    // what their lines say.
    list.calibrations.clear();
    if (const TextFileRead side = ReadTextFile(CalibrationFilePath(path)); side.ok())
        list.calibrations = ParseCalibrations(side.text);
    return true;
}

bool WriteScaleFile(const QString& path, const ScaleList& list, QString* error) {
    // Writing over a file that could neither be read nor moved aside would destroy sets that may
    // still be in it.
    if (list.sourceKept && path == list.source)
        return Fail(error, QStringLiteral("The scale sets are not saved: %1 could not be read and is left as it is.")
                               .arg(Shown(path)));
    QByteArray bytes;
    for (const QString& line : list.lines) {
        bytes += line.toUtf8();
        // Every line, the last included, ends in LF.
        bytes += '\n';
    }
    AtomicFile file(path);
    if (!file.Open() || !file.Write(bytes.constData(), bytes.size()) || !file.Commit())
        return Fail(error, QStringLiteral("The scale sets could not be saved to %1: %2").arg(Shown(path), file.ErrorString()));
    // The side file follows; an entry that does not match its set (had this
    // failed halfway) is ignored when read.
    const QString sidePath = CalibrationFilePath(path);
    // With no entries any old side file is removed, because otherwise its entries could attach to
    // the new sets on the next read.
    if (list.calibrations.isEmpty()) {
        if (QFileInfo::exists(sidePath) && !QFile::remove(sidePath))
            return Fail(error, QStringLiteral("%1 could not be removed.").arg(Shown(sidePath)));
        return true;
    }
    const QByteArray side = CalibrationsText(list.calibrations, QFileInfo(path).fileName()).toUtf8();
    AtomicFile sideFile(sidePath);
    if (!sideFile.Open() || !sideFile.Write(side.constData(), side.size()) || !sideFile.Commit())
        return Fail(error, QStringLiteral("The calibrations could not be saved to %1: %2")
                               .arg(Shown(sidePath), sideFile.ErrorString()));
    return true;
}

ScaleList BuiltInScaleList() {
    ScaleList list;
    list.Append(BuiltInSet(0));
    list.Append(BuiltInSet(1));
    return list;
}

ScaleList LoadScaleList(const QString& defaultPath, const QString& workingPath, QStringList* errors) {
    if (QFileInfo::exists(workingPath)) {
        ScaleList working;
        QString error;
        // The error of the failed read is reused in every message below, extended by what became
        // of the file.
        if (!ReadScaleFile(workingPath, working, &error)) {
            // The user's sets may still be in it: it is kept aside, never
            // written over, and the defaults take its place.
            QString kept;
            QString keepError;
            if (KeepFileAside(workingPath, &kept, &keepError)) {
                if (errors) errors->append(error + QStringLiteral(" It was kept as %1, and the default scale sets are used.").arg(Shown(kept)));
                // Once the damaged file is moved aside, the path is free, so the defaults are
                // written there as a new working file.
                return ResetScaleList(defaultPath, workingPath, errors);
            }
            if (errors) errors->append(error + QStringLiteral(" The default scale sets are used and not saved: ") + keepError);
            ScaleList list = ReadDefaults(defaultPath, errors);
            list.source = workingPath;
            // Marks the list so WriteScaleFile refuses to write over the file it could not read or
            // keep aside.
            list.sourceKept = true;
            return list;
        }
        // A working file is accepted only when its first set is the default set.
        if (working.SetCount() >= 1 && working.Name(0) == kDefaultSetName) return working;
        // An out-of-date working file: keep it, then start from the defaults.
        const QString backup = FreeBackupName(workingPath);
        if (!QFile::rename(workingPath, backup)) {
            if (errors)
                errors->append(QStringLiteral("%1 is out of date and could not be kept as %2; it is left as it is.")
                                   .arg(Shown(workingPath), Shown(backup)));
            ScaleList list = ReadDefaults(defaultPath, errors);
            // sourceKept stays false here: the file was read and is only out of date, so saving
            // the list later may write over it.
            list.source = workingPath;
            return list;
        }
    }
    return ResetScaleList(defaultPath, workingPath, errors);
}

ScaleList ResetScaleList(const QString& defaultPath, const QString& workingPath, QStringList* errors) {
    ScaleList list = ReadDefaults(defaultPath, errors);
    list.source = workingPath;
    QString error;
    // A failed save is reported but the list is still returned; the program works on it in memory.
    if (!WriteScaleFile(workingPath, list, &error) && errors) errors->append(error);
    return list;
}

}  // namespace mivo
