/*
 * Computes measurement values from drawing-surface points: each function scales pixel vectors to
 * millimetres with ToMm and then applies the plain formula for lengths, circles, ellipses,
 * rectangles and angles. The three-point circles share one collinearity test and one linear solve;
 * the real-circle variants solve in millimetres and convert back to a pixel centre and per-axis
 * pixel radii. Angle figures also return pixel positions for their marking circle and label. The
 * remaining helpers shape input points (square corner, axis snap) and turn values into label text
 * or painter coordinates.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mivo {
namespace {

double Cross(const QPointF& u, const QPointF& v) { return u.x() * v.y() - u.y() * v.x(); }
double Dot(const QPointF& u, const QPointF& v) { return u.x() * v.x() + u.y() * v.y(); }
double Norm(const QPointF& u) { return std::hypot(u.x(), u.y()); }

// Distance of p from the line through a and b; -1 when a and b coincide.
double DistanceFromLine(const QPointF& p, const QPointF& a, const QPointF& b) {
    const double len = Norm(b - a);
    // A negative result always passes the collinear test in AsGoodAsOnALine, so coinciding points
    // count as lying on one line.
    if (len < 1e-9) return -1;
    return std::abs(Cross(b - a, p - a)) / len;
}

QPointF Lerp(const QPointF& from, const QPointF& to, double t) { return from + (to - from) * t; }

// Centroid of the three points shifted by (4, 4) pixels; e.g. (0,0), (6,0), (0,3) have centroid
// (2,1), giving (6,5).
QPointF LabelAt(const QPointF& a, const QPointF& b, const QPointF& c) {
    return (a + b + c) / 3.0 + QPointF(4, 4);
}

}  // namespace

double LineLength_mm(const QPointF& a, const QPointF& b, const MmPerPixel& s) { return Norm(ToMm(b - a, s)); }

double AngleBetween_deg(const QPointF& u, const QPointF& v) {
    // atan2 of |cross| and dot yields 0..180 directly; e.g. u=(1,0), v=(0,2) give cross 2, dot 0
    // and 90; with an empty vector both are 0 and atan2(0,0) is 0.
    const double deg = std::atan2(std::abs(Cross(u, v)), Dot(u, v)) * (180.0 / std::numbers::pi);
    return deg + 0.0;  // never -0
}

CircleValues CircleFromDiameter(const QPointF& a, const QPointF& b, const MmPerPixel& s) {
    CircleValues c;
    c.diameter = LineLength_mm(a, b, s);
    c.radius = c.diameter / 2;
    c.circumference = std::numbers::pi * c.diameter;
    c.area = std::numbers::pi * c.radius * c.radius;
    return c;
}

namespace {

// The centre of the circle through three points that are not on one line.
std::optional<QPointF> SolveCentre(const QPointF& a, const QPointF& b, const QPointF& c) {
    // The centre is equally far from all three: two linear equations.
    const double a1 = b.x() - a.x(), b1 = b.y() - a.y();
    // Equating |P-a|² with |P-b|², and |P-c|² with |P-b|², cancels the squared terms and leaves
    // a1·x + b1·y + c1 = 0 and a2·x + b2·y + c2 = 0.
    const double c1 = (a.x() * a.x() + a.y() * a.y() - b.x() * b.x() - b.y() * b.y()) / 2;
    const double a2 = b.x() - c.x(), b2 = b.y() - c.y();
    const double c2 = (c.x() * c.x() + c.y() * c.y() - b.x() * b.x() - b.y() * b.y()) / 2;
    // Zero exactly when the chords b-a and b-c are parallel; near-collinear points are caught
    // before by AsGoodAsOnALine. E.g. a=(0,0), b=(2,0), c=(0,2): a1=2, b1=0, c1=-2, a2=2, b2=-2,
    // c2=0, det=4, centre (1,1).
    const double det = b1 * a2 - a1 * b2;
    if (det == 0) return std::nullopt;
    return QPointF((c1 * b2 - b1 * c2) / det, (a1 * c2 - c1 * a2) / det);
}

bool AsGoodAsOnALine(const QPointF& a, const QPointF& b, const QPointF& c) {
    // Each point is tested against the line through the other two; the smallest of the three
    // distances is that of the point opposite the longest side.
    for (const auto& [p, q, r] : {std::tuple{a, b, c}, std::tuple{b, c, a}, std::tuple{c, a, b}})
        if (DistanceFromLine(p, q, r) < kCollinear_px) return true;  // -1: two coincide
    return false;
}

RealCircle FromMm(const QPointF& centre_mm, double radius_mm, const MmPerPixel& s) {
    RealCircle c;
    // A zero or negative scale on an axis gives 0 instead of a division; RealCircleThroughPoints
    // rejects such scales beforehand, RealCircleOnDiameter does not.
    c.centre = QPointF(s.x > 0 ? centre_mm.x() / s.x : 0, s.y > 0 ? centre_mm.y() / s.y : 0);
    c.radius_mm = radius_mm;
    c.radiusX_px = s.x > 0 ? radius_mm / s.x : 0;
    c.radiusY_px = s.y > 0 ? radius_mm / s.y : 0;
    return c;
}

}  // namespace

std::optional<PixelCircle> CircleThroughPoints(const QPointF& a, const QPointF& b, const QPointF& c) {
    if (AsGoodAsOnALine(a, b, c)) return std::nullopt;
    const auto centre = SolveCentre(a, b, c);
    if (!centre) return std::nullopt;
    // The radius is taken to a; b and c lie at the same distance up to rounding.
    return PixelCircle{*centre, Norm(a - *centre)};
}

std::optional<RealCircle> RealCircleThroughPoints(const QPointF& a, const QPointF& b, const QPointF& c,
                                                  const MmPerPixel& s) {
    // Collinearity is judged in pixels, but the centre is solved in millimetres so that the circle
    // is round in real units.
    if (AsGoodAsOnALine(a, b, c) || s.x <= 0 || s.y <= 0) return std::nullopt;
    const auto centre = SolveCentre(ToMm(a, s), ToMm(b, s), ToMm(c, s));
    if (!centre) return std::nullopt;
    return FromMm(*centre, Norm(ToMm(a, s) - *centre), s);
}

RealCircle RealCircleOnDiameter(const QPointF& a, const QPointF& b, const MmPerPixel& s) {
    // The centre is the midpoint of a and b in millimetres, the radius half their real length.
    return FromMm((ToMm(a, s) + ToMm(b, s)) / 2.0, LineLength_mm(a, b, s) / 2, s);
}

double EllipseCircumference(double a, double b) {
    a = std::abs(a);
    b = std::abs(b);
    // The swap makes a the semi-major axis so that k stays in 0..1; a == 0 after it means both
    // axes are zero.
    if (a < b) std::swap(a, b);
    if (a == 0) return 0;
    const double k = std::sqrt(1.0 - (b / a) * (b / a));
    // Exact perimeter 4a·E(k) with k the eccentricity, from the standard library's complete
    // elliptic integral of the second kind; e.g. a=b gives k=0, E=π/2 and so 2πa.
    return 4.0 * a * std::comp_ellint_2(k);
}

EllipseValues EllipseInBox(const QPointF& a, const QPointF& b, const MmPerPixel& s) {
    EllipseValues e;
    // Semi-axes are half the box sides scaled per axis; e.g. a 100 by 40 pixel box at 0.1 mm per
    // pixel on both axes gives 5 and 2 mm.
    const double horizontal = std::abs(b.x() - a.x()) * s.x / 2;
    const double vertical = std::abs(b.y() - a.y()) * s.y / 2;
    e.horizontalIsShort = horizontal < vertical;
    e.shortRadius = std::min(horizontal, vertical);
    e.longRadius = std::max(horizontal, vertical);
    e.shortDiameter = 2 * e.shortRadius;
    e.longDiameter = 2 * e.longRadius;
    e.circumference = EllipseCircumference(e.longRadius, e.shortRadius);
    e.area = std::numbers::pi * e.shortRadius * e.longRadius;
    return e;
}

RectValues RectangleValues(const QPointF& a, const QPointF& b, const MmPerPixel& s) {
    const double w = std::abs(b.x() - a.x()) * s.x;
    const double h = std::abs(b.y() - a.y()) * s.y;
    return {2 * w + 2 * h, w * h};
}

QPointF SquareCorner(const QPointF& p1, const QPointF& p2) {
    const double dx = p2.x() - p1.x(), dy = p2.y() - p1.y();
    // The offsets are truncated before comparing, and ties take dy; e.g. dx=3.7, dy=-3.2 both
    // truncate to 3, so the side is 3.2 and the corner is (p1.x+3.2, p1.y-3.2).
    const double side = std::abs(std::trunc(dy)) < std::abs(std::trunc(dx)) ? std::abs(dx) : std::abs(dy);
    return {p1.x() + (dx < 0 ? -side : side), p1.y() + (dy < 0 ? -side : side)};
}

QPointF SnapToAxis(const QPointF& p1, const QPointF& p2) {
    const double dx = p2.x() - p1.x(), dy = p2.y() - p1.y();
    // Same truncated comparison: the larger offset is kept and the other zeroed; equal truncated
    // offsets give a horizontal line.
    if (std::abs(std::trunc(dx)) < std::abs(std::trunc(dy))) return {p1.x(), p2.y()};
    return {p2.x(), p1.y()};
}

AngleFigure ThreePointAngle(const QPointF& a, const QPointF& vertex, const QPointF& b, const MmPerPixel& s) {
    AngleFigure f;
    f.degrees = AngleBetween_deg(ToMm(a - vertex, s), ToMm(b - vertex, s));
    // Halfway between the points a quarter of the way along each arm from the vertex.
    f.mark = (Lerp(vertex, b, 0.25) + Lerp(vertex, a, 0.25)) / 2.0;
    f.label = LabelAt(b, a, vertex);
    return f;
}

AngleFigure FourPointAngle(const QPointF& p3, const QPointF& p4, const QPointF& p1, const QPointF& p2,
                           const MmPerPixel& s) {
    AngleFigure f;
    // Lines have no direction, so the angle between the vectors and its supplement describe the
    // same pair; the smaller is kept, e.g. 120 becomes 60.
    const double between = AngleBetween_deg(ToMm(p3 - p4, s), ToMm(p2 - p1, s));
    f.degrees = std::min(between, 180.0 - between) + 0.0;
    f.mark = (Lerp(p4, p3, 0.25) + Lerp(p1, p2, 0.25)) / 2.0;
    f.label = LabelAt(p3, p4, p2);
    return f;
}

AngleFigure ThreePointFillet(const QPointF& start, const QPointF& turn, const QPointF& end, const MmPerPixel& s) {
    AngleFigure f;
    // end mirrored through turn; the angle at turn between start and this point is the supplement
    // computed below.
    f.reflected = 2.0 * turn - end;
    f.degrees = 180.0 - AngleBetween_deg(ToMm(start - turn, s), ToMm(end - turn, s)) + 0.0;
    // A zero-length arm would give 180 here, since its angle with anything is 0; it reports 0
    // instead.
    if (Norm(start - turn) == 0 || Norm(end - turn) == 0) f.degrees = 0;
    f.mark = (Lerp(turn, f.reflected, 0.25) + Lerp(turn, start, 0.25)) / 2.0;
    f.label = LabelAt(start, turn, f.reflected);
    return f;
}

QString AngleText(double degrees) {
    // nearbyint rounds half to even in the default rounding mode.
    const double rounded = std::nearbyint(degrees * 10.0) / 10.0 + 0.0;
    return QStringLiteral("θ=") + QString::number(rounded, 'g', 15) + QStringLiteral("°");
}

int ToCanvas(double v) {
    // 2^24 bounds every coordinate so the int cast cannot overflow, infinities included; NaN is
    // handled first because clamp would pass it through.
    constexpr double kLimit = 1 << 24;
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

}  // namespace mivo
