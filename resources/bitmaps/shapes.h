// Paths, strokes and the exit badge that the button symbols and the tool
// icons both draw with. Widths and proportions stay with the caller: the
// 80 x 60 buttons and the 24 x 24 icons are tuned apart.
#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QTransform>

#include <initializer_list>

class QBrush;
class QColor;
class QPainter;
class QRectF;

namespace mivo::bitmaps {

QPainterPath roundedRect(const QRectF& r, qreal radius);

// Closed polygon through the points.
QPainterPath polygon(std::initializer_list<QPointF> points);

// The path filled with fill and outlined with outlinePen(width).
void fillOutlined(QPainter& p, const QPainterPath& path, const QBrush& fill, qreal width = 2.0);

// Line from a to b with a pen of its own.
void stroke(QPainter& p, QPointF a, QPointF b, const QColor& colour, qreal width,
            Qt::PenCapStyle cap = Qt::RoundCap);

// d scaled to length 1.
QPointF unit(QPointF d);

// Point on a circle; angles in degrees, counter-clockwise from 3 o'clock.
QPointF onCircle(QPointF c, qreal r, qreal deg);

// Triangle with its tip at tip, pointing along direction, size long; each
// base corner lies spread * size off the axis.
QPainterPath arrowHead(QPointF tip, QPointF direction, qreal size, qreal spread);

// Four-pointed star round c: points r out, inner corners waist out on
// both axes.
QPainterPath sparklePath(QPointF c, qreal r, qreal waist);

// Mirrors and/or turns upside down about centre, the way the video is shown
// in the orientation the buttons name.
QTransform flipAbout(QPointF centre, bool mirror, bool upsideDown);

// Sizes and pen widths of the exit badge at one picture size.
struct ExitBadgeSize {
    qreal radius;    // the red disc
    qreal ring;      // white ring round the disc, beyond radius
    qreal ringPen;
    qreal rimPen;    // dark edge of the disc
    qreal arm;       // from the centre to each end of the cross, on both axes
    qreal crossPen;
};

// Red disc with a white cross: "leave this mode", on the exit buttons and
// on the exit tool icons alike.
void drawExitBadge(QPainter& p, QPointF centre, const ExitBadgeSize& size);

} // namespace mivo::bitmaps
