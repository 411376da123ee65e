/*
 * Turns mouse presses, moves and releases into the points of a measurement shape in DrawData, with
 * clickCount recording whether a multi-point shape has placed its first segment. PressAt starts a
 * drag, MoveTo moves the rubber-band end, and ReleaseAt ends a segment and either finishes the
 * shape or leaves it open for the next one; DropShape abandons it. Points are picture coordinates
 * as ComponentToPicture gives them, and PlacedEnd applies the line and square constraints before
 * the end point is stored.
 */
#include "MeasureClicks.h"

#include <algorithm>
#include <cmath>

#include "Geometry.h"

namespace mivo {
namespace {

void SetP1(DrawData& d, const QPointF& p) {
    d.X1 = p.x(), d.Y1 = p.y();
}
void SetP2(DrawData& d, const QPointF& p) {
    d.X2 = p.x(), d.Y2 = p.y();
}
void SetP3(DrawData& d, const QPointF& p) {
    d.X3 = p.x(), d.Y3 = p.y();
}
void SetP4(DrawData& d, const QPointF& p) {
    d.X4 = p.x(), d.Y4 = p.y();
}

bool NoExtent(const DrawData& d, const ClickView& view) {
    // A shape shorter than one window pixel on both axes has no extent; a long enough side on
    // either axis is enough.
    return std::abs(d.X1 - d.X2) < view.windowPixel.width() && std::abs(d.Y1 - d.Y2) < view.windowPixel.height();
}

// The three points of a circle, in pixels of the coarsest surface.
bool CircleSolvable(const DrawData& d, const ClickView& view) {
    // Dividing by the coarsest surface's pixel size applies the collinearity tolerance in that
    // surface's pixels; a zero size leaves coordinates unscaled.
    const double fx = view.coarsestPixel.width() > 0 ? 1 / view.coarsestPixel.width() : 1;
    const double fy = view.coarsestPixel.height() > 0 ? 1 / view.coarsestPixel.height() : 1;
    auto on = [&](double x, double y) { return QPointF(x * fx, y * fy); };
    // Order: first click, end of the first segment, current end.
    return CircleThroughPoints(on(d.X3, d.Y3), on(d.X4, d.Y4), on(d.X2, d.Y2)).has_value();
}

// The square's side, limited so that its corner stays on the picture.
QPointF SquareWithin(const QPointF& p1, const QPointF& p2, const QSizeF& picture) {
    const QPointF corner = SquareCorner(p1, p2);
    const double dx = corner.x() - p1.x(), dy = corner.y() - p1.y();
    double side = std::abs(dx);
    // On each axis the side is capped at the distance to the picture edge in the offset's
    // direction, e.g. p1.x=90 on a 100-wide picture with dx>0 allows at most 10; a negative cap
    // becomes 0.
    side = std::min(side, dx < 0 ? p1.x() : picture.width() - p1.x());
    side = std::min(side, dy < 0 ? p1.y() : picture.height() - p1.y());
    side = std::max(side, 0.0);
    return {p1.x() + (dx < 0 ? -side : side), p1.y() + (dy < 0 ? -side : side)};
}

}  // namespace

QPointF ComponentToPicture(const QPointF& position, const QSize& client, const QSize& picture) {
    if (client.isEmpty() || picture.isEmpty()) return {};
    // The +0.5 takes the centre of the component pixel; e.g. x=0 in a 200-wide client over an
    // 800-wide picture gives 0.5·800/200 = 2.
    const double x = (position.x() + 0.5) * picture.width() / client.width();
    const double y = (position.y() + 0.5) * picture.height() / client.height();
    // NaN compares false everywhere: it ends at 0.
    auto clamp = [](double v, double hi) { return v > 0 ? std::min(v, hi) : 0.0; };
    return {clamp(x, picture.width()), clamp(y, picture.height())};
}

bool IsMultiPoint(int shapeType) {
    return shapeType == kShapeAngle3 || shapeType == kShapeAngle4 || shapeType == kShapeCircle3 ||
           shapeType == kShapeFillet3;
}

QPointF PlacedEnd(const DrawData& draw, const QPointF& at, bool shift, const ClickView& view) {
    const QPointF p1(draw.X1, draw.Y1);
    if (draw.ShapeType == kShapeLine && shift) return SnapToAxis(p1, at);
    // fixedAxis 1 keeps the first point's y (a horizontal line), 2 keeps its x; Shift snapping is
    // checked first and wins.
    if (draw.ShapeType == kShapeLine && view.fixedAxis == 1) return {at.x(), p1.y()};
    if (draw.ShapeType == kShapeLine && view.fixedAxis == 2) return {p1.x(), at.y()};
    if (draw.ShapeType == kShapeSquare) return SquareWithin(p1, at, view.picture);
    return at;
}

double CalibrationLinePixels(const DrawData& draw, const QSizeF& picture, int surfaceWidth) {
    if (picture.isEmpty() || surfaceWidth <= 0) return 0;
    const double length = std::hypot(draw.X2 - draw.X1, draw.Y2 - draw.Y1);
    // The length in picture coordinates is converted by the ratio of widths alone, which serves
    // for both axes.
    return length * surfaceWidth / picture.width();
}

ClickStep PressAt(DrawData& draw, int& clickCount, const QPointF& at, bool leftButton) {
    if (!leftButton || draw.NoStyle) return ClickStep::Ignored;
    const bool threePoint =
        draw.ShapeType == kShapeAngle3 || draw.ShapeType == kShapeCircle3 || draw.ShapeType == kShapeFillet3;
    // Both ends start at the pressed point so the first move draws from there.
    SetP1(draw, at);
    SetP2(draw, at);
    draw.Dragging = true;
    if (IsMultiPoint(draw.ShapeType)) {
        // P3 keeps the shape's first point; on a later press a four-point angle keeps the pressed
        // point as the start of its second line.
        if (clickCount == 0) SetP3(draw, at);
        // The second segment of a three-point shape starts at the second point.
        else if (threePoint)
            SetP1(draw, QPointF(draw.X4, draw.Y4));
    }
    return ClickStep::Started;
}

ClickStep MoveTo(DrawData& draw, int clickCount, const QPointF& at, bool shift, const ClickView& view) {
    if (draw.NoStyle || !draw.Dragging) return ClickStep::Ignored;
    SetP2(draw, PlacedEnd(draw, at, shift, view));
    if (NoExtent(draw, view)) return ClickStep::NoExtent;
    // While the first segment is drawn P4 follows its end, so it holds that end after the release.
    if (IsMultiPoint(draw.ShapeType) && clickCount == 0) SetP4(draw, QPointF(draw.X2, draw.Y2));
    return ClickStep::RubberBand;
}

ClickStep ReleaseAt(DrawData& draw, int& clickCount, const QPointF& at, bool shift, const ClickView& view) {
    if (draw.NoStyle || !draw.Dragging) return ClickStep::Ignored;
    draw.Dragging = false;
    SetP2(draw, PlacedEnd(draw, at, shift, view));
    if (NoExtent(draw, view)) return ClickStep::NoExtent;
    // Two-point shapes finish on their first release.
    if (!IsMultiPoint(draw.ShapeType)) return ClickStep::Finished;
    const QPointF p2(draw.X2, draw.Y2);
    if (clickCount == 0) {
        // The first segment is placed: the second starts at its end.
        SetP4(draw, p2);
        SetP1(draw, p2);
        clickCount = 1;
        // Three-point shapes follow the mouse without the button; the second
        // line of a four-point angle starts with a new press.
        draw.Dragging = draw.ShapeType != kShapeAngle4;
        return ClickStep::Open;
    }
    // Dragging is already false and clickCount stays 1, so the circle stays open until a new press
    // and release give a solvable third point.
    if (draw.ShapeType == kShapeCircle3 && !CircleSolvable(draw, view)) return ClickStep::Open;
    clickCount = 0;
    return ClickStep::Finished;
}

void DropShape(DrawData& draw, int& clickCount) {
    // Clearing both returns the next press to the first point of a new shape.
    draw.Dragging = false;
    clickCount = 0;
}

}  // namespace mivo
