/*
 * Gives the small geometric helpers that the button and icon drawings share. Paths are built in
 * the caller's coordinates. fillOutlined and stroke leave their pen (and fillOutlined its brush)
 * set on the painter, so later drawing without its own setPen or setBrush inherits them.
 */
#include "shapes.h"

#include "style.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace mivo::bitmaps {

QPainterPath roundedRect(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// closeSubpath joins the last point back to the first, so an outline stroke also draws the closing
// edge.
QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

void fillOutlined(QPainter& p, const QPainterPath& path, const QBrush& fill, qreal width)
{
    p.setPen(outlinePen(width));
    p.setBrush(fill);
    p.drawPath(path);
}

void stroke(QPainter& p, QPointF a, QPointF b, const QColor& colour, qreal width,
            Qt::PenCapStyle cap)
{
    QPen pen(colour, width);
    pen.setCapStyle(cap);
    p.setPen(pen);
    p.drawLine(a, b);
}

// A zero vector divides by zero and gives non-finite components, so callers pass two distinct
// points.
QPointF unit(QPointF d)
{
    return d / std::hypot(d.x(), d.y());
}

// y is negated because image y grows downward: 90 deg gives c + (0, -r), straight above the
// centre, matching the counter-clockwise angles of drawArc.
QPointF onCircle(QPointF c, qreal r, qreal deg)
{
    const qreal rad = deg * std::numbers::pi / 180.0;
    return c + QPointF(std::cos(rad) * r, -std::sin(rad) * r);
}

// n is d turned a quarter. For tip (64, 47), direction (0, 1), size 6.5 and spread 0.65, the base
// centre is (64, 40.5) and the corners are 4.225 to either side.
QPainterPath arrowHead(QPointF tip, QPointF direction, qreal size, qreal spread)
{
    const QPointF d = unit(direction);
    const QPointF n(-d.y(), d.x());
    const QPointF base = tip - d * size;
    return polygon({tip, base + n * size * spread, base - n * size * spread});
}

QPainterPath sparklePath(QPointF c, qreal r, qreal waist)
{
    const qreal w = waist;
    return polygon({c + QPointF(0, -r), c + QPointF(w, -w), c + QPointF(r, 0), c + QPointF(w, w),
                    c + QPointF(0, r), c + QPointF(-w, w), c + QPointF(-r, 0), c + QPointF(-w, -w)});
}

// Points are first moved by -centre, then scaled, then moved back, so p maps to centre + s * (p -
// centre). With centre (30, 30) and mirror, (17, 19) goes to (43, 19).
QTransform flipAbout(QPointF centre, bool mirror, bool upsideDown)
{
    QTransform flip;
    flip.translate(centre.x(), centre.y());
    flip.scale(mirror ? -1 : 1, upsideDown ? -1 : 1);
    flip.translate(-centre.x(), -centre.y());
    return flip;
}

// The outer disc has radius r + ring and a paper pen for the white ring; a dark rim is drawn at r
// on top. The cross arms reach arm along both axes, so each stroke is diagonal.
void drawExitBadge(QPainter& p, QPointF centre, const ExitBadgeSize& size)
{
    const qreal r = size.radius;
    p.setPen(QPen(palette::paper, size.ringPen));
    p.setBrush(palette::red);
    p.drawEllipse(centre, r + size.ring, r + size.ring);
    p.setPen(QPen(palette::redDark, size.rimPen));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, r, r);
    const qreal d = size.arm;
    stroke(p, centre + QPointF(-d, -d), centre + QPointF(d, d), palette::paper, size.crossPen);
    stroke(p, centre + QPointF(-d, d), centre + QPointF(d, -d), palette::paper, size.crossPen);
}

} // namespace mivo::bitmaps
