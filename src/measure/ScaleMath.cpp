/*
 * Converts between picture pixels, millimetres, screen pixels and magnifications for a
 * RulerScaleControl. SetSpans and SetCalibration are the two ways spans enter a set: typed
 * hundredths with any calibration cleared, or a pixels-per-millimetre calibration kept at full
 * precision beside rounded hundredths. VerticalSpanMM and ScaleForPicture derive the vertical span
 * from a picture's shape unless it was typed, and the magnification and screen functions turn
 * those spans into display scales.
 */
#include "ScaleMath.h"

#include <algorithm>
#include <cmath>

namespace mivo {

LengthUnit ShownUnit(const RulerScaleControl& scale) {
    if (scale.LengthUnit == 1) return LengthUnit::Millimetre;
    if (scale.LengthUnit == 2) return LengthUnit::Micrometre;
    // In automatic mode a 0.3 mm span shows in µm and a 1.28 mm span in mm; a span of 0 stays in
    // mm.
    return scale.HorizontalMM > 0 && scale.HorizontalMM < 0.5 ? LengthUnit::Micrometre : LengthUnit::Millimetre;
}

QString UnitSymbol(LengthUnit unit) {
    return unit == LengthUnit::Micrometre ? QStringLiteral("\u00B5m") : QStringLiteral("mm");
}

double InUnit(double mm, LengthUnit unit) { return unit == LengthUnit::Micrometre ? mm * 1e3 : mm; }
double AreaInUnit(double mm2, LengthUnit unit) { return unit == LengthUnit::Micrometre ? mm2 * 1e6 : mm2; }

QSize SurfaceSize(const QSize& client, const QSize& video) {
    // Only widths are compared: a 800x600 client with 1280x720 video gives 800x600.
    return client.width() < video.width() ? client : video;
}

MmPerPixel MmPerSurfacePixel(const RulerScaleControl& scale, const QSize& surface) {
    MmPerPixel m;
    if (surface.width() > 0) m.x = scale.HorizontalMM / surface.width();
    if (surface.height() > 0) m.y = scale.VerticalMM / surface.height();
    return m;
}

void SetSpans(RulerScaleControl& scale, int horizontalLength, int verticalLength) {
    scale.HorizontalLength = horizontalLength;
    scale.VerticalLength = verticalLength;
    scale.HorizontalMM = horizontalLength / 100.0;
    scale.VerticalMM = verticalLength / 100.0;
    // Typed spans drop the calibration, so later code sees PixelsPerMM 0 and no calibrated picture
    // size.
    scale.PixelsPerMM = 0;
    scale.CalibratedWidth = scale.CalibratedHeight = 0;
}

namespace {
bool Holdable(double hundredths) { return hundredths >= 1 && hundredths <= 9999; }
}  // namespace

bool SetCalibration(RulerScaleControl& scale, double pixelsPerMM, const QSize& picture) {
    // The negated comparison also rejects NaN.
    if (!(pixelsPerMM > 0) || !std::isfinite(pixelsPerMM) || picture.isEmpty()) return false;
    const double h_mm = picture.width() / pixelsPerMM, v_mm = picture.height() / pixelsPerMM;
    // At 2173.91304347826 px/mm on 640x480 the spans are 0.2944 and 0.2208 mm, stored as 29 and 22
    // hundredths while the mm fields keep full precision.
    const double h = std::round(h_mm * 100.0), v = std::round(v_mm * 100.0);
    // A span a scale set cannot hold is not taken, rather than clamped into
    // a set whose two spans no longer describe the same picture.
    if (!Holdable(h) || !Holdable(v)) return false;
    scale.HorizontalLength = static_cast<int>(h);
    scale.VerticalLength = static_cast<int>(v);
    scale.HorizontalMM = h_mm;
    scale.VerticalMM = v_mm;
    scale.PixelsPerMM = pixelsPerMM;
    scale.CalibratedWidth = picture.width();
    scale.CalibratedHeight = picture.height();
    scale.VerticalTyped = false;
    return true;
}

double VerticalSpanMM(const RulerScaleControl& scale, const QSize& picture) {
    if (scale.VerticalTyped || picture.isEmpty()) return scale.VerticalMM;
    // Square pixels: 1.28 mm across 1280x720 gives 1.28 * 720 / 1280 = 0.72 mm.
    return scale.HorizontalMM * picture.height() / picture.width();
}

RulerScaleControl ScaleForPicture(const RulerScaleControl& scale, const QSize& picture) {
    RulerScaleControl s = scale;
    s.VerticalMM = VerticalSpanMM(scale, picture);
    return s;
}

bool VerticalLooksTyped(int horizontalLength, int verticalLength) {
    // A tolerance of one hundredth admits rounding and truncation: h = 29, v = 22 differs from
    // 21.75 by 0.25 and counts as not typed; v = 25 counts as typed.
    return std::abs(verticalLength - horizontalLength * 0.75) > 1.0;
}

double ScreenMagnification(double shownWidth_px, double horizontal_mm, double screenMmPerPixel) {
    if (horizontal_mm <= 0) return 0;
    // 640 logical pixels showing 1.28 mm at 0.3 mm per pixel gives 640 / 1.28 * 0.3 = 150.
    return shownWidth_px / horizontal_mm * screenMmPerPixel;
}

double PrintingMagnification(double shownWidth_px, double horizontal_mm) {
    if (horizontal_mm <= 0) return 0;
    // 25.4 / 96 mm is one pixel at 96 dpi, so the same 640 px over 1.28 mm prints about 132.3
    // times larger.
    return shownWidth_px / horizontal_mm * (25.4 / 96.0);
}

Spans SpansFromCalibration(double line_px, double length_mm, const QSize& picture, int surfaceWidth_px) {
    if (!(line_px > 0) || !(length_mm > 0) || picture.isEmpty() || surfaceWidth_px <= 0) return {};
    // The line in picture pixels: the surface may show the picture smaller.
    const double picture_px = line_px * picture.width() / surfaceWidth_px;
    RulerScaleControl s;
    if (!SetCalibration(s, picture_px / length_mm, picture)) return {};
    return {s.HorizontalLength, s.VerticalLength, s.PixelsPerMM, picture};
}

QString ActiveSetCaption(const RulerScaleControl& scale, const QSize& picture, const QString& calibratedAt) {
    QString caption = scale.ScaleName;
    const QSize calibrated(scale.CalibratedWidth, scale.CalibratedHeight);
    if (scale.PixelsPerMM > 0 && !calibrated.isEmpty() && !picture.isEmpty() && calibrated != picture)
        caption += QLatin1Char(' ') + calibratedAt.arg(calibrated.width()).arg(calibrated.height());
    return caption;
}

int FixedRatioVertical(int horizontalLength) { return static_cast<int>(horizontalLength * 0.75); }
int FixedRatioHorizontal(int verticalLength) { return static_cast<int>(verticalLength * 1.3333); }

QString ScaleFileTag(const RulerScaleControl& scale) {
    return QStringLiteral("v%1h%2_").arg(scale.VerticalLength).arg(scale.HorizontalLength);
}

double ScreenMmPerPixel(double monitorWidth_cm, int screenWidth_px) {
    if (screenWidth_px <= 0 || !(monitorWidth_cm > 0)) return 0;
    // Only whole millimetres count: 34.56 cm gives 345 mm, which over 1920 pixels is about 0.18 mm
    // per pixel; the small epsilon keeps 34.5 cm from becoming 344 through floating-point error.
    const double whole_mm = std::floor(monitorWidth_cm * 10.0 + 1e-9);
    return whole_mm / screenWidth_px;
}

}  // namespace mivo

namespace mivo {

void CalculateScreenSize(RulerScaleControl& scale, int screenWidth) {
    // Manual mode reads the edit field, not MonitorWidthCM, so an unsaved typed width takes effect
    // at once.
    const double width_cm = scale.MonitorWidthMode == 1 ? scale.MonitorWidthEditCM : scale.DetectedWidthCM;
    scale.ScreenMMPerPixel = ScreenMmPerPixel(width_cm, screenWidth);
}

}  // namespace mivo
