#pragma once
// The geometry of the measurement shapes: every value in real units from
// points in drawing-surface pixels and the millimetres per pixel of each
// axis. Lengths, diameters and angles are taken on the real (scaled) vectors,
// so they hold when a pixel is not square in millimetres. No widgets.
#include "ScaleMath.h"

#include <QPointF>
#include <QString>

#include <optional>

namespace mivo {

// The vector p scaled to millimetres.
inline QPointF ToMm(const QPointF& p, const MmPerPixel& s) { return {p.x() * s.x, p.y() * s.y}; }

double LineLength_mm(const QPointF& a, const QPointF& b, const MmPerPixel& s);

// The angle between two vectors in degrees, 0..180. Stable for every pair
// (no acos of a rounded cosine); 0 when either vector is empty.
double AngleBetween_deg(const QPointF& u, const QPointF& v);

struct CircleValues {
    double diameter = 0;  // mm
    double radius = 0;
    double circumference = 0;
    double area = 0;  // mm²
};
// The circle with the diameter a-b.
CircleValues CircleFromDiameter(const QPointF& a, const QPointF& b, const MmPerPixel& s);

// The circle through three points, in pixels; none when the points are (as
// good as) on one line: one of them lies within kCollinear_px of the line
// through the other two, or two of them coincide.
inline constexpr double kCollinear_px = 0.5;
struct PixelCircle {
    QPointF centre;
    double radius_px = 0;
};
std::optional<PixelCircle> CircleThroughPoints(const QPointF& a, const QPointF& b, const QPointF& c);

// The real circle (in millimetres) through three surface points, which is an
// ellipse on the surface when a pixel is not square in millimetres: its
// centre and radii in pixels, and its radius in mm. None as above.
struct RealCircle {
    QPointF centre;  // surface pixels
    double radiusX_px = 0, radiusY_px = 0;
    double radius_mm = 0;
};
std::optional<RealCircle> RealCircleThroughPoints(const QPointF& a, const QPointF& b, const QPointF& c,
                                                  const MmPerPixel& s);
// The real circle with the diameter a-b.
RealCircle RealCircleOnDiameter(const QPointF& a, const QPointF& b, const MmPerPixel& s);

// Circumference of an ellipse with semi-axes a and b (any order, any units).
double EllipseCircumference(double a, double b);

struct EllipseValues {
    double shortRadius = 0, longRadius = 0;  // mm
    double shortDiameter = 0, longDiameter = 0;
    double circumference = 0;
    double area = 0;
    bool horizontalIsShort = false;  // the horizontal axis is the short one (in mm)
};
// The ellipse inscribed in the box with opposite corners a and b.
EllipseValues EllipseInBox(const QPointF& a, const QPointF& b, const MmPerPixel& s);

struct RectValues {
    double perimeter = 0;
    double area = 0;
};
RectValues RectangleValues(const QPointF& a, const QPointF& b, const MmPerPixel& s);

// The corner of the square from corner p1 toward p2: the side is the larger
// of the two offsets (in pixels), in the directions of the offsets.
QPointF SquareCorner(const QPointF& p1, const QPointF& p2);
// p2 moved so that p1-p2 is horizontal or vertical, whichever is nearer.
QPointF SnapToAxis(const QPointF& p1, const QPointF& p2);

// An angle figure: its value, the small circle marking it, and the top left
// corner of its label.
struct AngleFigure {
    double degrees = 0;
    QPointF mark;
    QPointF label;
    QPointF reflected;  // the fillet's continuation point
};
// Arms from the vertex to a and to b.
AngleFigure ThreePointAngle(const QPointF& a, const QPointF& vertex, const QPointF& b, const MmPerPixel& s);
// Lines p3-p4 and p1-p2: the angle between them, 0..90.
AngleFigure FourPointAngle(const QPointF& p3, const QPointF& p4, const QPointF& p1, const QPointF& p2,
                           const MmPerPixel& s);
// Start, turning point, end: how far the path turns at the turning point
// (0 when straight).
AngleFigure ThreePointFillet(const QPointF& start, const QPointF& turn, const QPointF& end, const MmPerPixel& s);

// An angle as written on the picture: "θ=" + the value rounded to one
// decimal (half to even) in its shortest form + "°".
QString AngleText(double degrees);

// A coordinate as the painter takes it: clamped to a range any surface fits
// in, then truncated toward zero.
int ToCanvas(double v);

}  // namespace mivo
