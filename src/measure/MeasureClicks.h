#pragma once
// The mouse on the picture: the mapping from the component to picture pixels
// and the press, move and release steps that build each shape style in
// DrawData (points in picture pixels) and the click count. The caller draws
// what the step says. No widgets.
#include <QPointF>
#include <QSize>
#include <QSizeF>

#include "MeasureRecords.h"

namespace mivo {

// The picture point under a component position: Qt names a pointer position
// by its pixel's top left corner, the pointer points at the pixel's centre.
// Scaled from the client size to the picture size and clamped to the picture,
// so a drag past the window's edge stops at the picture's edge.
QPointF ComponentToPicture(const QPointF& position, const QSize& client, const QSize& picture);

// What the click machine needs to know of the view.
struct ClickView {
    QSizeF picture;  // picture pixels
    // Picture pixels per window pixel: a press and release closer than one
    // window pixel on both axes has no extent.
    QSizeF windowPixel{1, 1};
    // Picture pixels per pixel of the coarsest surface the shape is drawn
    // on: three points of a circle must be clear of one line there.
    QSizeF coarsestPixel{1, 1};
    // A line's fixed axis while calibrating, when shift is not held: 0 none,
    // 1 keeps the line horizontal (Y of its start), 2 vertical (X of its start).
    int fixedAxis = 0;
};

// What the caller has to draw after a step.
enum class ClickStep {
    Ignored,     // nothing happened
    Started,     // a shape began; nothing to draw yet
    RubberBand,  // draw the shape following the mouse
    NoExtent,    // the drag has no extent: nothing drawn, nothing recorded
    Open,        // a multi-point shape waits for its next point
    Finished,    // the shape is complete: draw it and record it
};

bool IsMultiPoint(int shapeType);

// A press of the left button (other buttons are ignored). A drag whose
// release never came is dropped here and the press starts afresh.
ClickStep PressAt(DrawData& draw, int& clickCount, const QPointF& at, bool leftButton);
// The mouse moved (with or without a button): the rubber band while a drag
// runs. shift snaps a line to the nearer axis.
ClickStep MoveTo(DrawData& draw, int clickCount, const QPointF& at, bool shift, const ClickView& view);
// The button came up.
ClickStep ReleaseAt(DrawData& draw, int& clickCount, const QPointF& at, bool shift, const ClickView& view);
// Abandons a half-built shape and a running drag.
void DropShape(DrawData& draw, int& clickCount);

// P2 as the shape places it: a line snapped with shift or held on its fixed
// axis, a square's corner (its side stops at the picture's edge).
QPointF PlacedEnd(const DrawData& draw, const QPointF& at, bool shift, const ClickView& view);

// The calibration line's length in pixels of a surface `surfaceWidth` wide
// showing the picture: the picture's pixels are square, so the length is
// taken in picture pixels and scaled by the widths.
double CalibrationLinePixels(const DrawData& draw, const QSizeF& picture, int surfaceWidth);

}  // namespace mivo
