/*
 * Keeps what a scale set's own lines cannot hold: the full-precision calibration and the
 * vertical-typed flag, in a sibling INI file with one [SetN] section per set. CalibrationOf builds
 * an entry only when it adds something, and CalibrationsText writes the entries. ParseCalibrations
 * reads them back, and ApplyCalibration lays an entry onto a loaded set only while the name and
 * both spans still match.
 */
#include "ScaleCalibration.h"

#include "IniFile.h"
#include "ScaleMath.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace mivo {

QString CalibrationFilePath(const QString& scaleFilePath) {
    const QFileInfo info(scaleFilePath);
    // The file sits next to the scale file, with only the last suffix dropped: dir/a.b.txt gives
    // dir/a.b_Calibration.ini.
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral("_Calibration.ini");
}

std::optional<CalibrationEntry> CalibrationOf(const RulerScaleControl& scale) {
    const bool calibrated = scale.PixelsPerMM > 0 && scale.CalibratedWidth > 0 && scale.CalibratedHeight > 0;
    const bool typedAsItLooks =
        scale.VerticalTyped == VerticalLooksTyped(scale.HorizontalLength, scale.VerticalLength);
    // Without a calibration, and with a flag that VerticalLooksTyped would infer anyway,
    // ApplyCalibration rebuilds the same state with no entry, so none is stored.
    if (!calibrated && typedAsItLooks) return std::nullopt;
    CalibrationEntry c;
    c.name = scale.ScaleName;
    c.horizontalLength = scale.HorizontalLength;
    c.verticalLength = scale.VerticalLength;
    if (calibrated) {
        c.pixelsPerMM = scale.PixelsPerMM;
        c.picture = QSize(scale.CalibratedWidth, scale.CalibratedHeight);
    }
    c.verticalTyped = scale.VerticalTyped;
    return c;
}

void ApplyCalibration(const CalibrationEntry* entry, RulerScaleControl& scale) {
    const bool matches = entry && entry->name == scale.ScaleName &&
                         entry->horizontalLength == scale.HorizontalLength &&
                         entry->verticalLength == scale.VerticalLength;
    if (!matches) {
        scale.VerticalTyped = VerticalLooksTyped(scale.HorizontalLength, scale.VerticalLength);
        return;
    }
    // Saved before the set may be replaced by the calibrated copy, whose vertical span can differ
    // from the typed one.
    const int typedLength = scale.VerticalLength;
    // The rounding must give the hundredths the file holds, or the entry is
    // not this set's calibration.
    RulerScaleControl calibrated = scale;
    if (entry->pixelsPerMM > 0 && SetCalibration(calibrated, entry->pixelsPerMM, entry->picture) &&
        calibrated.HorizontalLength == scale.HorizontalLength)
        scale = calibrated;
    scale.VerticalTyped = entry->verticalTyped;
    if (scale.VerticalTyped) {
        scale.VerticalLength = typedLength;
        scale.VerticalMM = typedLength / 100.0;
    }
}

namespace {

QString FormatReal(double value) { return QString::number(value, 'g', 15); }

std::optional<int> SetIndex(const QString& section) {
    static const QRegularExpression name(QStringLiteral("^Set([0-9]{1,6})$"));
    const auto m = name.match(section);
    if (!m.hasMatch()) return std::nullopt;
    const int position = m.captured(1).toInt();
    // Section numbers are 1-based and Set0 is skipped; Set1 and Set01 both give index 0.
    return position >= 1 ? std::optional<int>(position - 1) : std::nullopt;
}

QSize ParseFormat(const QString& text) {
    static const QRegularExpression size(QStringLiteral("^\\s*([0-9]{1,5})\\s*x\\s*([0-9]{1,5})\\s*$"));
    const auto m = size.match(text);
    // Width, a lower-case x and height, with optional spaces, as in "640 x 480"; anything else
    // gives an empty size.
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

}  // namespace

CalibrationMap ParseCalibrations(const QString& text) {
    IniFile ini;
    ini.Parse(text);
    CalibrationMap entries;
    for (const QString& section : ini.Sections()) {
        const auto k = SetIndex(section);
        if (!k) continue;
        CalibrationEntry c;
        c.name = ini.ReadString(section, QStringLiteral("Name"));
        // Missing spans read as -1 rather than passing for a zero span.
        c.horizontalLength = ini.ReadInteger(section, QStringLiteral("HorizontalLength"), -1);
        c.verticalLength = ini.ReadInteger(section, QStringLiteral("VerticalLength"), -1);
        bool ok = false;
        const double ppm =
            QLocale::c().toDouble(ini.ReadString(section, QStringLiteral("PixelsPerMM")).trimmed(), &ok);
        c.pixelsPerMM = ok && std::isfinite(ppm) && ppm > 0 ? ppm : 0;
        c.picture = ParseFormat(ini.ReadString(section, QStringLiteral("Format")));
        // A calibration needs its format, so without a format the factor is dropped too.
        if (c.picture.isEmpty()) c.pixelsPerMM = 0;
        c.verticalTyped = ini.ReadBool(section, QStringLiteral("VerticalTyped"), false);
        entries.insert(*k, c);
    }
    return entries;
}

QString CalibrationsText(const CalibrationMap& entries, const QString& scaleFileName) {
    QString text = QStringLiteral(
                       "; The scale sets of %1 beyond their 14 lines: the calibration at full precision\n"
                       "; (picture pixels per mm on a picture of Format) and whether the vertical span was\n"
                       "; typed. A section belongs to the set at that position while its name and spans\n"
                       "; (in 0.01 mm) still match.\n")
                       .arg(scaleFileName);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const CalibrationEntry& c = it.value();
        // Keys are 0-based, so they are written 1-based to match SetIndex.
        text += QStringLiteral("\n[Set%1]\n").arg(it.key() + 1);
        text += QStringLiteral("Name=%1\n").arg(c.name);
        text += QStringLiteral("HorizontalLength=%1\n").arg(c.horizontalLength);
        text += QStringLiteral("VerticalLength=%1\n").arg(c.verticalLength);
        // Factor and format are written only together, which mirrors the parser dropping one
        // without the other.
        if (c.pixelsPerMM > 0) {
            // 15 significant digits keep the factor close to full double precision when it is read
            // back.
            text += QStringLiteral("PixelsPerMM=%1\n").arg(FormatReal(c.pixelsPerMM));
            text += QStringLiteral("Format=%1x%2\n").arg(c.picture.width()).arg(c.picture.height());
        }
        text += QStringLiteral("VerticalTyped=%1\n").arg(c.verticalTyped ? 1 : 0);
    }
    return text;
}

}  // namespace mivo
