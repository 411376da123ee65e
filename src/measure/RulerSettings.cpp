/*
 * Converts between the ruler settings dialog's form and a scale set. FormFromScale fills the form,
 * FormDiffers tells whether Save has anything to write, and CommitForm writes the form back.
 * CommitForm routes the spans through SpansOfForm, so a calibration survives only while it still
 * rounds to the shown horizontal span. The other helpers format and parse the monitor width in
 * centimetres or inches, check set names and build the precision sample, all without shared state.
 */
#include "RulerSettings.h"

#include "ScaleMath.h"

#include <algorithm>
#include <cmath>

namespace mivo {

namespace {
constexpr double kCmPerInch = 2.54;
// Widths are kept in whole hundredths of a centimetre in the file.
constexpr double kWidthTolerance = 0.005;

QString TwoDecimals(double v, const char* unit) { return QString::asprintf("%0.2f", v) + QLatin1String(unit); }
}  // namespace

int ClampSpan(int value) { return std::clamp(value, 0, kMaxSpan); }

RulerForm FormFromScale(const RulerScaleControl& scale) {
    RulerForm f;
    // Out-of-range set spans show in the form as 0 or 9999.
    f.HorizontalLength = ClampSpan(scale.HorizontalLength);
    f.VerticalLength = ClampSpan(scale.VerticalLength);
    f.HorizontalPosition = scale.HorizontalPosition;
    f.VerticalPosition = scale.VerticalPosition;
    f.HorizontalOrigin = scale.HorizontalOrigin;
    f.VerticalOrigin = scale.VerticalOrigin;
    f.RulerColor = StoredColor(scale.RulerColor);
    f.MonitorWidthMode = scale.MonitorWidthModeSaved;
    f.MonitorWidthUnit = scale.MonitorWidthUnit;
    f.MonitorWidthEditCM = scale.MonitorWidthCM;
    f.ShowMagnification = scale.ShowMagnification;
    f.SavedImageMagMode = scale.SavedImageMagMode;
    f.PixelsPerMM = scale.PixelsPerMM;
    f.CalibratedFormat = QSize(scale.CalibratedWidth, scale.CalibratedHeight);
    f.VerticalTyped = scale.VerticalTyped;
    return f;
}

namespace {
// The form's spans as a set holds them: the calibration at full precision
// while the horizontal span is still its rounding, else the typed hundredths.
void SpansOfForm(const RulerForm& f, RulerScaleControl& scale) {
    const int h = ClampSpan(f.HorizontalLength), v = ClampSpan(f.VerticalLength);
    SetSpans(scale, h, v);
    RulerScaleControl calibrated = scale;
    // SetCalibration runs on a copy, so a failed or mismatching calibration leaves the plain typed
    // spans in place. The calibration is kept only when its rounded horizontal span equals the
    // shown one; typing 1300 over a calibrated 1250 drops it.
    if (f.PixelsPerMM > 0 && SetCalibration(calibrated, f.PixelsPerMM, f.CalibratedFormat) &&
        calibrated.HorizontalLength == h) {
        scale = calibrated;
        scale.VerticalLength = v;  // as shown, whatever the shape of the format
    }
    scale.VerticalTyped = f.VerticalTyped;
    // Hundredths of a millimetre to millimetres: 1250 gives 12.5.
    if (f.VerticalTyped) scale.VerticalMM = v / 100.0;
}
}  // namespace

void CommitForm(const RulerForm& f, int selected, RulerScaleControl& scale) {
    // Set numbers are 1-based: list entry 0 is set 1.
    scale.ScaleNumber = selected + 1;
    SpansOfForm(f, scale);
    scale.HorizontalPosition = f.HorizontalPosition;
    scale.VerticalPosition = f.VerticalPosition;
    scale.HorizontalOrigin = f.HorizontalOrigin;
    scale.VerticalOrigin = f.VerticalOrigin;
    scale.RulerColor = StoredColor(f.RulerColor);
    scale.MonitorWidthMode = f.MonitorWidthMode;
    scale.MonitorWidthModeSaved = f.MonitorWidthMode;
    scale.MonitorWidthUnit = f.MonitorWidthUnit;
    scale.MonitorWidthCM = f.MonitorWidthEditCM;
    scale.MonitorWidthEditCM = f.MonitorWidthEditCM;
    scale.ShowMagnification = f.ShowMagnification;
    scale.SavedImageMagMode = f.SavedImageMagMode;
}

bool FormDiffers(const RulerForm& f, const RulerScaleControl& s) {
    return f.HorizontalLength != s.HorizontalLength || f.VerticalLength != s.VerticalLength ||
           f.HorizontalPosition != s.HorizontalPosition || f.VerticalPosition != s.VerticalPosition ||
           f.HorizontalOrigin != s.HorizontalOrigin || f.VerticalOrigin != s.VerticalOrigin ||
           StoredColor(f.RulerColor) != StoredColor(s.RulerColor) ||
           std::abs(f.MonitorWidthEditCM - s.MonitorWidthCM) > kWidthTolerance ||
           f.ShowMagnification != s.ShowMagnification || f.MonitorWidthUnit != s.MonitorWidthUnit ||
           f.MonitorWidthMode != s.MonitorWidthModeSaved || f.SavedImageMagMode != s.SavedImageMagMode ||
           f.VerticalTyped != s.VerticalTyped || f.PixelsPerMM != s.PixelsPerMM ||
           f.CalibratedFormat != QSize(s.CalibratedWidth, s.CalibratedHeight);
}

RulerForm NewSetForm(unsigned rulerColor, int savedImageMagMode, double detectedWidthCM) {
    RulerForm f;
    f.RulerColor = StoredColor(rulerColor);
    f.SavedImageMagMode = savedImageMagMode;
    // Truncated to hundredths. The 1e-9 keeps a width such as 0.29, whose product with 100 lands
    // just under 29, from dropping to 0.28.
    f.MonitorWidthEditCM = std::floor(detectedWidthCM * 100 + 1e-9) / 100;
    // A detected width of 0 or less selects the typed mode.
    f.MonitorWidthMode = detectedWidthCM > 0 ? 0 : 1;
    return f;
}

MonitorWidthText MonitorWidthLabels(double detectedWidthCM, double typedWidthCM, int unit) {
    if (unit == 1) {
        // Typed 52 cm is 20.4724 in., so the labels show 20.47 in. while the field gets
        // ceil(2047.24) = 2048. The 1e-6 keeps an exact 2047.00 from rising to 2048.
        const double typedIn = typedWidthCM / kCmPerInch;
        // Rounded up, so that the width read back from the field is not
        // smaller than the one shown.
        return {TwoDecimals(detectedWidthCM / kCmPerInch, " in."), TwoDecimals(typedIn, " in."),
                static_cast<int>(std::ceil(typedIn * 100 - 1e-6))};
    }
    // In centimetres the field is truncated instead: 52.004 cm gives 5200.
    return {TwoDecimals(detectedWidthCM, " cm"), TwoDecimals(typedWidthCM, " cm"),
            static_cast<int>(std::floor(typedWidthCM * 100 + 1e-6))};
}

double TypedWidthFromField(int field, int unit) {
    // An inch field converts back through 2.54: 2048 hundredths of an inch give 52.0192 cm.
    const double hundredthsCm = unit == 1 ? field * kCmPerInch : field;
    return hundredthsCm / 100.0;
}

bool AcceptableScaleName(const QString& name) {
    if (name.trimmed().isEmpty()) return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString PrecisionSample(int decimals, bool showUnit) {
    // Decimals are clamped to 0..9. A value of 0 gives "1" and 3 gives "0.001", the smallest step
    // each precision can show.
    decimals = std::clamp(decimals, 0, 9);
    const QString sample = QString::number(std::pow(10.0, -decimals), 'f', decimals);
    return showUnit ? sample + QStringLiteral("mm") : sample;
}

}  // namespace mivo
