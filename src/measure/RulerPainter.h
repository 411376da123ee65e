#pragma once
// Painting the rulers, their labels and the magnification label on a layer
// (a QImage whose pure white pixels are transparent). Text is drawn at 96 dpi
// in DejaVu Sans without antialiasing, so no pixel of it is near-white. No
// widgets.
#include "MeasureRecords.h"

#include <QFont>
#include <QImage>
#include <QPen>
#include <QSize>
#include <QString>

class QPainter;

namespace mivo {

// A fresh layer: white (transparent), 96 dpi.
QImage NewLayer(const QSize& size);
// A device with no pixels (a null image): nothing is painted on it. The
// painters take any paint device, so a first pass can find where they draw.
inline bool IsEmptyDevice(const QPaintDevice& device) { return device.width() <= 0 || device.height() <= 0; }
// Pixels of a font of the given points at 96 dpi (8 points: 11 pixels).
int PointsToPixels(int points);
// The layers' font: DejaVu Sans, the given points (times the text scale
// below), bold, no antialiasing.
QFont LayerFont(int points, bool bold = true);

// Text on a measured picture is scaled with its width (1 up to 640 pixels,
// 3 at 1920), so the saved picture shown 640 wide reads as the screen did;
// the rulers' tick lengths and the room they keep for their numbers follow.
double TextScaleForWidth(int width_px);
// Sets the text scale of the painters on this thread while it lives.
class ScopedTextScale {
public:
    explicit ScopedTextScale(double scale);
    ~ScopedTextScale();
    ScopedTextScale(const ScopedTextScale&) = delete;
    ScopedTextScale& operator=(const ScopedTextScale&) = delete;

private:
    double previous_;
};
// The label text's pixels for the given points at the current text scale.
int LabelPixels(int points);
// 0x00BBGGRR as a QColor.
QColor ToQColor(unsigned bgr);

// Pen styles 1..7 as stored: 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot,
// anything else solid.
void SetPenStyle(QPen& pen, int style);

// A horizontal (direction 0, at y = cross) or vertical (1, at x = cross)
// segment from start over length pixels (toward smaller coordinates when
// negative), coordinates truncated.
void DrawHV(QPainter& painter, int direction, double cross, double start, int length);

// The text of a measured value: prefix + "=" (when there is a prefix), the
// value with the decimals, then "mm" (kinds 1..3), "cm" (kind 4) or nothing
// (kind 0).
QString MeasureText(double value, int decimals, int unitKind, const QString& prefix);
// Draws MeasureText with its top left at (x, y) in the painter's font at 8
// points (colour and weight are the caller's); an area (kind 2) gets a
// raised "2" after the text. The text is moved inside the device when it
// would cross an edge, so it is never cut off.
void DrawTextA(QPainter& painter, int x, int y, double value, int decimals, int unitKind, const QString& prefix);

// What the magnification label depends on.
struct MagnificationView {
    bool show = false;            // ShowMagnification
    bool saving = false;          // rendering a measured picture for saving
    int savedMode = 0;            // SavedImageMagMode
    int clientWidth = 0;          // the component's logical width on screen
    double horizontalMM = 0;      // the set's horizontal span
    double screenMmPerPixel = 0;  // per logical screen pixel
};
// Draws the label in the top right corner; returns the screen text ("" when
// none), the caption of the Mag_Show menu item.
QString DrawMagnification(QPaintDevice& bitmap, const MagnificationView& view);

// What the rulers depend on (the active set's values).
struct RulerSpec {
    int verticalPosition = 0;    // 0 none, 1 left, 2 centre, 3 right
    int horizontalPosition = 0;  // 0 none, 1 top, 2 centre, 3 bottom
    int verticalOrigin = 0;      // 0 top, 1 centre, 2 bottom
    int horizontalOrigin = 0;    // 0 left, 1 centre, 2 right
    double verticalMM = 0;
    double horizontalMM = 0;
    unsigned color = kRed;
    bool micrometres = false;  // the span labels in µm
};
RulerSpec RulerSpecOf(const RulerScaleControl& scale);
MagnificationView MagnificationOf(const RulerScaleControl& scale, bool saving, int clientWidth);

// Draws both rulers, their labels and the magnification label. Nothing is
// touched when a span is 0; with hideRuler or both positions none nothing is
// drawn and rulerDrawn is cleared, otherwise it is set. Returns the
// magnification's screen text (see DrawMagnification).
QString DrawScale(QPaintDevice& bitmap, const RulerSpec& spec, const MagnificationView& view, bool hideRuler,
                  bool& rulerDrawn);

}  // namespace mivo
