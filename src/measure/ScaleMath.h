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

// The lengths shown: millimetres, or micrometres (µm).
enum class LengthUnit { Millimetre, Micrometre };

// Which unit the set shows: as chosen (RulerScaleControl::LengthUnit 1 mm, 2
// µm), or by the picture (0): micrometres when it spans less than 0.5 mm.
LengthUnit ShownUnit(const RulerScaleControl& scale);
QString UnitSymbol(LengthUnit unit);  // "mm" or "µm"
// A length or area in mm (mm²) in the unit.
double InUnit(double mm, LengthUnit unit);
double AreaInUnit(double mm2, LengthUnit unit);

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

// Both spans from the whole hundredths of a scale set (typed spans: any
// calibration at full precision is dropped).
void SetSpans(RulerScaleControl& scale, int horizontalLength, int verticalLength);

// A calibration of pixelsPerMM picture pixels per millimetre, measured on a
// picture of the given size: the spans at full precision, their hundredths
// rounded for the scale file, the vertical span following the picture. False
// (and nothing changed) when the spans do not fit a set (0.01 to 99.99 mm).
bool SetCalibration(RulerScaleControl& scale, double pixelsPerMM, const QSize& picture);

// The vertical span of the whole picture in mm: as typed, or the horizontal
// span times the picture's height / width (pixels are square), so a format
// of another shape measures true on both axes.
double VerticalSpanMM(const RulerScaleControl& scale, const QSize& picture);
// The set as it applies to a picture of that size (VerticalMM the span
// above).
RulerScaleControl ScaleForPicture(const RulerScaleControl& scale, const QSize& picture);
// Whether a vertical span of old scale files (which do not say whether it was
// typed) was typed: it is not the 4:3 span of the horizontal one, which the
// ratio option and the calibration gave.
bool VerticalLooksTyped(int horizontalLength, int verticalLength);

// How many times larger the object looks: on this monitor (shownWidth in
// logical pixels, screenMmPerPixel per logical pixel) and printed at 96 dpi.
double ScreenMagnification(double shownWidth_px, double horizontal_mm, double screenMmPerPixel);
double PrintingMagnification(double shownWidth_px, double horizontal_mm);

// The spans of a scale set, in whole hundredths of a millimetre (0..9999),
// from a line of line_px pixels of a picture of the given size that is
// length_mm long; the line is measured on a surface of surfaceWidth pixels
// showing the picture. Rounded to the nearest hundredth, with the
// calibration itself at full precision (picture pixels per mm and the
// picture's size). All 0 (nothing to take) for a line of no length, a length
// of 0, or a span of 0 or above 9999.
struct Spans {
    int horizontal = 0;
    int vertical = 0;
    double pixelsPerMM = 0;
    QSize picture;
};
Spans SpansFromCalibration(double line_px, double length_mm, const QSize& picture, int surfaceWidth_px);

// The active set as the main window names it while measuring: its name, and
// the format it was calibrated at when the picture has another one (a real
// sensor may show another field of view there). `calibratedAt` words that
// note in the interface's language, the width at %1 and the height at %2.
QString ActiveSetCaption(const RulerScaleControl& scale, const QSize& picture,
                         const QString& calibratedAt = QStringLiteral("(calibrated at %1 x %2)"));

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
void CalculateScreenSize(RulerScaleControl& scale, int screenWidth);

}  // namespace mivo
