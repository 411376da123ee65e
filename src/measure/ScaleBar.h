#pragma once
// The scale bar: a bar of a round length (1, 2 or 5 times a power of ten in
// the unit shown) near a fifth of the picture's width, with its length
// written above it, in the bottom right corner. Light with a dark outline, so
// it reads on light and dark pictures alike. No widgets.
#include "MeasureResults.h"

#include <QColor>
#include <QPaintDevice>
#include <QRect>
#include <QString>

namespace mivo {

struct ScaleBarChoice {
    double length_mm = 0;  // 0: no bar (no scale)
    double length_px = 0;  // along the picture's width
    QString label;         // "500 µm", "2 mm"
};

// The bar for a picture surfaceWidth pixels wide at mmPerPixel millimetres
// per pixel (horizontally), labelled in the unit: the 1-2-5 length nearest
// (on a logarithmic scale) to a fifth of the width.
ScaleBarChoice ChooseScaleBar(double mmPerPixel, int surfaceWidth, LengthUnit unit);

// Where the bar itself (without outline and label) lies on a surface of
// that size.
QRect ScaleBarRect(const ScaleBarChoice& bar, const QSize& surface);

// Draws the bar on the device; `light` is its fill and label colour (a layer
// whose pure white is transparent passes a white just off it).
void DrawScaleBar(QPaintDevice& device, const ScaleBarChoice& bar, const QColor& light = Qt::white);

}  // namespace mivo
