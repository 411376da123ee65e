#pragma once
// Conversions between picture pixels, millimetres and magnifications, and the
// mapping from the video window to the drawing surface. No widgets.
#include "MeasureRecords.h"

#include <QPointF>
#include <QSize>
#include <QString>

namespace mivo {

// A colour the user picked, as stored: pure white becomes 0xFFFFFE.
constexpr unsigned StoredColor(unsigned color) {
    color &= 0xFFFFFFu;
    return color == kLayerColorKey ? kWhiteStored : color;
}

// The surface shapes and rulers are drawn on: the output bitmap while a
// measured picture is saved; the component's client area when it is narrower
// than the picture; otherwise the picture itself.
QSize SurfaceSize(const QSize& client, const QSize& video);

// Millimetres per surface pixel along each axis (0 for an empty surface).
struct MmPerPixel {
    double x = 0;
    double y = 0;
};
MmPerPixel MmPerSurfacePixel(const RulerScaleControl& scale, const QSize& surface);

// Both spans from the whole hundredths of a scale set.
void SetSpans(RulerScaleControl& scale, int horizontalLength, int verticalLength);

// How many times larger the object looks: on this monitor (shownWidth in
// logical pixels, screenMmPerPixel per logical pixel) and printed at 96 dpi.
double ScreenMagnification(double shownWidth_px, double horizontal_mm, double screenMmPerPixel);
double PrintingMagnification(double shownWidth_px, double horizontal_mm);

// The surface point under a window pixel: the centre of the pixel, scaled
// from the client size to the surface size.
QPointF WindowToSurface(const QPoint& window, const QSize& client, const QSize& surface);

// The spans of a scale set, in whole hundredths of a millimetre (0..9999),
// from a line of line_px pixels of a picture of the given size that is
// length_mm long; the line is measured on a surface of surfaceWidth pixels
// showing the picture. Rounded to the nearest hundredth. Both 0 (nothing to
// take) for a line of no length, a length of 0, or a span of 0 or above 9999.
struct Spans {
    int horizontal = 0;
    int vertical = 0;
};
Spans SpansFromCalibration(double line_px, double length_mm, const QSize& picture, int surfaceWidth_px);

// The dialog's fixed 4:3 ratio.
int FixedRatioVertical(int horizontalLength);
int FixedRatioHorizontal(int verticalLength);

// The scale part of a measured picture's file name: "v" + vertical + "h" +
// horizontal + "_".
QString ScaleFileTag(const RulerScaleControl& scale);

// Millimetres per logical screen pixel from a monitor width in cm (whole
// millimetres, as the monitor reports them) and the screen's logical width.
double ScreenMmPerPixel(double monitorWidth_cm, int screenWidth_px);

}  // namespace mivo

namespace mivo {

// Millimetres per logical pixel of a screen screenWidth pixels wide, from the
// detected monitor width (MonitorWidthMode 0) or the width typed by hand (1).
// Logical pixels, because magnification multiplies it by widget widths.
void CaclculateScreenSize(RulerScaleControl& scale, int screenWidth);

}  // namespace mivo
