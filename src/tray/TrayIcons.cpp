/*
 * Draws camtray's icons with QPainter. The tray icon is one camera drawing, rendered at five pixel
 * sizes and gathered in a QIcon. Each arrow is one right-pointing triangle, rotated into its
 * direction.
 */
#include "TrayIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace camtray {

namespace {

QPixmap Camera(int size, bool connected) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out in a 16 by 16 space scaled to the pixmap; size 32 gives a factor of
    // 2, so every size shows the same picture.
    p.scale(size / 16.0, size / 16.0);
    const QColor body = connected ? QColor(0x1e, 0x6f, 0xc8) : QColor(0x80, 0x80, 0x80);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 0.8));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);   // body
    p.drawRect(QRectF(5, 2.5, 5, 2));                        // top
    p.setBrush(connected ? QColor(0xd8, 0xf0, 0xff) : QColor(0xd0, 0xd0, 0xd0));
    p.drawEllipse(QPointF(8, 9), 3, 3);                      // lens
    p.setBrush(connected ? QColor(0x2e, 0xcc, 0x40) : QColor(0x60, 0x60, 0x60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(12.5, 6.3), 0.9, 0.9);             // lamp
    if (!connected) {
        p.setPen(QPen(QColor(0xd0, 0x20, 0x20), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 14), QPointF(14, 2));
    }
    return pm;
}

}  // namespace

QIcon TrayIcon(bool connected) {
    QIcon icon;
    // Several sizes let the tray pick a pixmap close to its own icon size instead of scaling a
    // single one.
    for (int size : {16, 22, 24, 32, 48}) icon.addPixmap(Camera(size, connected));
    return icon;
}

QIcon ArrowIcon(Arrow arrow) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Moving the origin to the centre makes the triangle turn about the middle of the 24-pixel
    // square. With y pointing down, 90 degrees turns right into down, and Up takes the remaining
    // 270.
    p.translate(12, 12);
    p.rotate(arrow == Arrow::Right ? 0 : arrow == Arrow::Down ? 90 : arrow == Arrow::Left ? 180 : 270);
    QPainterPath tri;
    tri.moveTo(7, 0);
    tri.lineTo(-5, -7);
    tri.lineTo(-5, 7);
    tri.closeSubpath();
    p.fillPath(tri, QColor(0x30, 0x30, 0x30));
    QIcon icon(pm);
    return icon;
}

}  // namespace camtray
