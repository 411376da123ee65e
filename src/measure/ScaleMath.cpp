#include "ScaleMath.h"

#include <algorithm>
#include <cmath>

namespace mivo {

RulerScaleControl g_RulerScaleControl;
DrawData g_DrawData;
MeasureInfo g_MeasureInfo;
bool g_HideRuler = false;
int g_ClickCount = 0;

void ResetMeasureRecords() {
    g_RulerScaleControl = RulerScaleControl{};
    g_DrawData = DrawData{};
    g_MeasureInfo = MeasureInfo{};
    g_HideRuler = false;
    g_ClickCount = 0;
}

QSize SurfaceSize(const QSize& client, const QSize& video) {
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
}

double ScreenMagnification(double shownWidth_px, double horizontal_mm, double screenMmPerPixel) {
    if (horizontal_mm <= 0) return 0;
    return shownWidth_px / horizontal_mm * screenMmPerPixel;
}

double PrintingMagnification(double shownWidth_px, double horizontal_mm) {
    if (horizontal_mm <= 0) return 0;
    return shownWidth_px / horizontal_mm * (25.4 / 96.0);
}

QPointF WindowToSurface(const QPoint& window, const QSize& client, const QSize& surface) {
    if (client.isEmpty()) return QPointF(window.x() + 0.5, window.y() + 0.5);
    return QPointF((window.x() + 0.5) * surface.width() / client.width(),
                   (window.y() + 0.5) * surface.height() / client.height());
}

Spans SpansFromCalibration(double line_px, double length_mm, const QSize& picture, int surfaceWidth_px) {
    if (!(line_px > 0) || !(length_mm > 0) || picture.isEmpty() || surfaceWidth_px <= 0) return {};
    // The line in picture pixels: the surface may show the picture smaller.
    const double picture_px = line_px * picture.width() / surfaceWidth_px;
    const double mmPerPicturePixel = length_mm / picture_px;
    const double h = std::round(picture.width() * mmPerPicturePixel * 100.0);
    const double v = std::round(picture.height() * mmPerPicturePixel * 100.0);
    // A span a scale set cannot hold is not taken, rather than clamped into
    // a set whose two spans no longer describe the same picture.
    auto holdable = [](double span) { return span >= 1 && span <= 9999; };
    if (!holdable(h) || !holdable(v)) return {};
    return {static_cast<int>(h), static_cast<int>(v)};
}

int FixedRatioVertical(int horizontalLength) { return static_cast<int>(horizontalLength * 0.75); }
int FixedRatioHorizontal(int verticalLength) { return static_cast<int>(verticalLength * 1.3333); }

QString ScaleFileTag(const RulerScaleControl& scale) {
    return QStringLiteral("v%1h%2_").arg(scale.VerticalLength).arg(scale.HorizontalLength);
}

double ScreenMmPerPixel(double monitorWidth_cm, int screenWidth_px) {
    if (screenWidth_px <= 0 || !(monitorWidth_cm > 0)) return 0;
    const double whole_mm = std::floor(monitorWidth_cm * 10.0 + 1e-9);
    return whole_mm / screenWidth_px;
}

}  // namespace mivo

namespace mivo {

void CaclculateScreenSize(RulerScaleControl& scale, int screenWidth) {
    const double width_cm = scale.MonitorWidthMode == 1 ? scale.MonitorWidthEditCM : scale.DetectedWidthCM;
    scale.ScreenMMPerPixel = ScreenMmPerPixel(width_cm, screenWidth);
}

}  // namespace mivo
