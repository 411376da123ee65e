/*
 * Paints the symbols of the 80 x 60 buttons with QPainter and lists them with their file names.
 * The private helpers draw reusable pieces (pencil, wand, media disc, plug, socket, flipped
 * landscape, arrows) at fixed button coordinates, and each public draw function combines a few of
 * them. Helpers set their own pen and brush right before drawing, and later shapes cover earlier
 * ones, so the order of calls inside a function decides what lies on top. renderButton paints the
 * panel and then one symbol onto a fresh image. buttonPictures ties each symbol to its file name
 * and grey flag.
 */
#include "button_icons.h"

#include "shapes.h"
#include "style.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace mivo::bitmaps {

namespace {

// ---- shared pieces -------------------------------------------------------

// Arrow heads here are a little broader than on the tool icons.
constexpr qreal kHeadSpread = 0.65;

// The exit badge at button size.
constexpr ExitBadgeSize kExitBadge{
    .radius = 10.5, .ring = 1.0, .ringPen = 2.0, .rimPen = 1.2, .arm = 4.5, .crossPen = 3.0};

// A pencil lying along the x axis of the current transform, tip at 0.
void drawPencilShape(QPainter& p, qreal length, qreal width)
{
    // All proportions follow the width: cone tip, then body, ferrule and eraser, with the eraser
    // ending exactly at length. For drawEdit (length 56, width 12): h 6, cone 10.2, eraser 7.2,
    // ferrule 4.2, bodyEnd 44.6, and the eraser ends at 44.6 + 4.2 + 7.2 = 56.
    const qreal h = width / 2.0;
    const qreal cone = width * 0.85;
    const qreal eraser = width * 0.6;
    const qreal ferrule = width * 0.35;
    const qreal bodyEnd = length - eraser - ferrule;

    // The ink lead is the tip triangle shrunk to 38 % and drawn after the wood, so it sits on the
    // point.
    fillOutlined(p, polygon({{0, 0}, {cone, -h}, {cone, h}}), palette::wood, 1.6);
    fillOutlined(p, polygon({{0, 0}, {cone * 0.38, -h * 0.38}, {cone * 0.38, h * 0.38}}),
                 palette::ink, 1.0);
    fillOutlined(p, roundedRect(QRectF(cone, -h, bodyEnd - cone, width), 0.5), palette::yellow, 1.6);
    // Highlight line along the body's axis, kept 1.5 inside each end of the body.
    p.setPen(QPen(QColor(0xd0, 0x95, 0x1c), 1.2));
    p.drawLine(QPointF(cone + 1.5, 0), QPointF(bodyEnd - 1.5, 0));
    fillOutlined(p, roundedRect(QRectF(bodyEnd, -h, ferrule, width), 0.5), palette::metal, 1.6);
    fillOutlined(p, roundedRect(QRectF(bodyEnd + ferrule, -h, eraser, width), 2.5), palette::pink, 1.6);
}

// The painter is turned about the tip, so a negative angle such as -42 lays the pencil up and to
// the right of its tip. save and restore keep the turn from reaching later drawing.
void drawPencil(QPainter& p, QPointF tip, qreal angleDeg, qreal length, qreal width)
{
    p.save();
    p.translate(tip);
    p.rotate(angleDeg);
    drawPencilShape(p, length, width);
    p.restore();
}

// Four-pointed sparkle.
void drawSparkle(QPainter& p, QPointF c, qreal r)
{
    // The inner corners lie at 28 % of the radius, which gives the thin waist of the star.
    fillOutlined(p, sparklePath(c, r, r * 0.28), palette::yellow, 1.1);
}

void drawWand(QPainter& p, QPointF handle, QPointF tip)
{
    // Each part is stroked twice, 7 wide in ink and then 4 wide in colour, which leaves a dark rim
    // of 1.5 on each side. The quarter of the shaft nearest the tip is redrawn the same way in
    // paper.
    QPen shaft(palette::ink, 7.0);
    shaft.setCapStyle(Qt::RoundCap);
    p.setPen(shaft);
    p.drawLine(handle, tip);
    shaft.setColor(palette::slate);
    shaft.setWidth(4);
    p.setPen(shaft);
    p.drawLine(handle, tip);
    const QPointF tipStart = tip + (handle - tip) * 0.25;
    shaft.setColor(palette::ink);
    shaft.setWidthF(7.0);
    p.setPen(shaft);
    p.drawLine(tipStart, tip);
    shaft.setColor(palette::paper);
    shaft.setWidthF(4.0);
    p.setPen(shaft);
    p.drawLine(tipStart, tip);
}

// dx shifts the whole wand and its sparkles sideways. The plain button uses +4, and the exit form
// uses -5 to leave room for its badge on the right.
void drawWandWithSparkles(QPainter& p, qreal dx)
{
    drawWand(p, QPointF(19 + dx, 50), QPointF(45 + dx, 22));
    drawSparkle(p, QPointF(54 + dx, 13), 8.0);
    drawSparkle(p, QPointF(58 + dx, 31), 5.0);
    drawSparkle(p, QPointF(38 + dx, 10), 4.5);
}

// White disc with an outline that holds the media symbols.
void drawMediaDisc(QPainter& p)
{
    // The shine's centre sits up and to the left of the disc centre (40, 30), giving a highlight;
    // the disc has radius 22.
    QRadialGradient shine(QPointF(36, 24), 24);
    shine.setColorAt(0.0, palette::paper);
    shine.setColorAt(1.0, QColor(0xdc, 0xe3, 0xeb));
    p.setPen(outlinePen(2.0));
    p.setBrush(shine);
    p.drawEllipse(QPointF(40, 30), 22, 22);
}

// The 22 x 22 square spans 29..51 by 19..41, so it is centred on the disc at (40, 30).
void drawStopSquare(QPainter& p, const QColor& fill, const QColor& edge)
{
    drawMediaDisc(p);
    p.setPen(QPen(edge, 2.0));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(29, 19, 22, 22), 3, 3);
}

// Plug with cable (left part) and socket with cable (right part).
void drawPlug(QPainter& p, qreal bodyLeft)
{
    // NoBrush keeps the curved cable from being filled as a closed shape. Drawing order puts the
    // cable first, then the prongs, then the body, so the body hides the cable end and the prongs'
    // left part. The prongs span bodyLeft + 13 to + 24 and stick out 8 past the body's right edge
    // at bodyLeft + 16.
    QPainterPath cable;
    cable.moveTo(5, 47);
    cable.cubicTo(QPointF(12, 47), QPointF(bodyLeft - 10, 30), QPointF(bodyLeft, 30));
    QPen wire(palette::ink, 5.0);
    wire.setCapStyle(Qt::RoundCap);
    p.setPen(wire);
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);
    const qreal prongLeft = bodyLeft + 15;
    fillOutlined(p, roundedRect(QRectF(prongLeft - 2, 22.5, 11, 4.5), 1.0), palette::metal, 1.5);
    fillOutlined(p, roundedRect(QRectF(prongLeft - 2, 33, 11, 4.5), 1.0), palette::metal, 1.5);
    QLinearGradient body(0, 18, 0, 42);
    body.setColorAt(0.0, palette::blue);
    body.setColorAt(1.0, palette::blueDark);
    fillOutlined(p, roundedRect(QRectF(bodyLeft, 19, 16, 22), 4), body);
}

// The cable starts inside the body and is drawn first, so it seems to leave from the socket's
// right side and run to (75, 13). The two dark holes face the plug at the same heights as its
// prongs (22.5..27 and 33..37.5).
void drawSocket(QPainter& p, qreal left)
{
    QPainterPath cable;
    cable.moveTo(left + 15, 30);
    cable.cubicTo(QPointF(left + 24, 30), QPointF(67, 13), QPointF(75, 13));
    QPen wire(palette::ink, 5.0);
    wire.setCapStyle(Qt::RoundCap);
    p.setPen(wire);
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);
    QLinearGradient body(0, 16, 0, 44);
    body.setColorAt(0.0, QColor(0x6b, 0x78, 0x8a));
    body.setColorAt(1.0, palette::slate);
    fillOutlined(p, roundedRect(QRectF(left, 17, 16, 26), 4), body);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::ink);
    p.drawRect(QRectF(left + 1.2, 23, 3, 3.5));
    p.drawRect(QRectF(left + 1.2, 33.5, 3, 3.5));
}

// A small landscape (sky, sun top left, peak, meadow) seen through a frame,
// transformed the way the video would be.
void drawOrientationScene(QPainter& p, bool mirror, bool upsideDown)
{
    // Inside the save/restore block, the scene is clipped to the frame and the flip about the
    // frame centre is combined with the current transform, so it shows the video as the button's
    // orientation would. The inverse then undoes the flip and clipping is switched off, so the
    // outline is drawn unflipped and unclipped. The peak and meadow reach past the frame and rely
    // on the clip. The -2 shift applies to the clip as well.
    const QRectF frame(9, 11, 42, 38);
    p.save();
    p.translate(-2, 0);  // leave room for the indicator on the right
    p.setClipRect(frame);
    const QTransform flip = flipAbout(frame.center(), mirror, upsideDown);
    p.setTransform(flip, true);
    p.fillRect(frame, palette::blueLight);
    p.setPen(QPen(palette::ink, 1.2));
    p.setBrush(palette::metalDark);
    p.drawPath(polygon({{14, 42}, {30, 21}, {36, 29}, {40, 24}, {54, 42}}));
    p.setBrush(palette::paper);
    p.drawPath(polygon({{26.2, 26}, {30, 21}, {33.8, 26}, {31.5, 25}, {30, 27}, {28.5, 25}}));
    p.setBrush(palette::green);
    p.drawRect(QRectF(7, 40, 46, 10));
    p.setBrush(palette::yellow);
    p.drawEllipse(QPointF(17, 19), 4.5, 4.5);
    p.setTransform(flip.inverted(), true);
    p.setClipping(false);
    p.setPen(outlinePen(2.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 2, 2);
    p.restore();
}

void drawDoubleArrow(QPainter& p, QPointF a, QPointF b)
{
    // The shaft is shortened by 5 at both ends so its flat ends lie under the two outward-pointing
    // heads, which are 6.5 long.
    const QPointF along = unit(b - a);
    stroke(p, a + along * 5.0, b - along * 5.0, palette::blueDark, 3.0, Qt::FlatCap);
    p.setPen(QPen(palette::blueDark, 1.0));
    p.setBrush(palette::blueDark);
    p.drawPath(arrowHead(b, along, 6.5, kHeadSpread));
    p.drawPath(arrowHead(a, -along, 6.5, kHeadSpread));
}

void drawCheckMark(QPainter& p, QPointF c)
{
    QPen pen(palette::green, 4.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(c + QPointF(-6, 0));
    tick.lineTo(c + QPointF(-1.5, 5));
    tick.lineTo(c + QPointF(7, -6));
    p.drawPath(tick);
}

// drawArc takes sixteenths of a degree, counter-clockwise from 3 o'clock. The arc runs from 100
// deg through the bottom to 360 deg, ending at c + (r, 0) and leaving a gap at the upper right.
// The head's tip is 3.5 above that end and its base 4 below, pointing up, which is the arc's
// direction of travel there.
void drawTurnArrow(QPainter& p, QPointF c)
{
    constexpr qreal r = 7.5;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    QPen pen(palette::blueDark, 3.0);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    constexpr int startDeg = 100;
    constexpr int spanDeg = 260;
    p.drawArc(box, startDeg * 16, spanDeg * 16);
    // Arrow head at the end of the arc.
    const QPointF end = onCircle(c, r, startDeg + spanDeg);
    p.setPen(QPen(palette::blueDark, 1.0));
    p.setBrush(palette::blueDark);
    p.drawPath(arrowHead(end + QPointF(0, -3.5), QPointF(0, -1), 7.5, kHeadSpread));
}

} // namespace

// ---- buttons -------------------------------------------------------------

void drawConnect(QPainter& p)
{
    // With the plug at 16 the prongs end at x 40, exactly the socket's left edge, so they appear
    // plugged in.
    drawPlug(p, 16);
    drawSocket(p, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::green);
    p.drawEllipse(QPointF(48, 50), 3.2, 3.2);
}

void drawDisconnect(QPainter& p)
{
    // With the plug at 8 the prongs end at x 32 and the socket starts at 52; the flash at x 35..47
    // sits in that gap.
    drawPlug(p, 8);
    drawSocket(p, 52);
    // Red flash in the gap between plug and socket.
    QPainterPath flash = polygon({{44, 12}, {36, 29}, {42, 30}, {35, 48}, {47, 27}, {41, 26}});
    p.setPen(QPen(palette::redDark, 1.3));
    p.setBrush(palette::red);
    p.drawPath(flash);
}

void drawCapture(QPainter& p)
{
    // The viewfinder and red light are drawn before the body, so the body covers their lower
    // parts. The lens is a metal ring of radius 13, glass of radius 8.5, and a highlight at the
    // glass gradient's centre.
    fillOutlined(p, roundedRect(QRectF(29, 11, 20, 9), 2), palette::slate);
    fillOutlined(p, roundedRect(QRectF(17, 13.5, 8, 5), 1.5), palette::red, 1.5);
    QLinearGradient body(0, 17, 0, 52);
    body.setColorAt(0.0, QColor(0x66, 0x74, 0x88));
    body.setColorAt(1.0, QColor(0x3b, 0x46, 0x56));
    fillOutlined(p, roundedRect(QRectF(13, 17, 54, 34), 5), body);
    fillOutlined(p, roundedRect(QRectF(55, 21, 8, 5), 1.5), palette::paper, 1.3);
    p.setPen(outlinePen(2.0));
    p.setBrush(palette::metal);
    p.drawEllipse(QPointF(40, 35), 13, 13);
    QRadialGradient glass(QPointF(37, 32), 10);
    glass.setColorAt(0.0, palette::blueLight);
    glass.setColorAt(1.0, palette::blueDark);
    p.setPen(QPen(palette::ink, 1.5));
    p.setBrush(glass);
    p.drawEllipse(QPointF(40, 35), 8.5, 8.5);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::paper);
    p.drawEllipse(QPointF(37, 32), 2.5, 2.5);
}

void drawSave(QPainter& p)
{
    // The polygon cuts off the top-right corner from (56, 8) to (62, 14). The shutter, its slot
    // and the label are drawn over the body in that order.
    QPainterPath disk = polygon({{18, 8}, {56, 8}, {62, 14}, {62, 52}, {18, 52}});
    QLinearGradient body(0, 8, 0, 52);
    body.setColorAt(0.0, palette::blue);
    body.setColorAt(1.0, palette::blueDark);
    fillOutlined(p, disk, body);
    fillOutlined(p, roundedRect(QRectF(27, 8, 24, 15), 1.5), palette::metal, 1.6);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::slate);
    p.drawRect(QRectF(43, 11, 5, 9));
    fillOutlined(p, roundedRect(QRectF(24, 31, 32, 21), 2), palette::paper, 1.6);
    p.setPen(QPen(palette::metalDark, 1.5));
    p.drawLine(QPointF(28, 38), QPointF(52, 38));
    p.drawLine(QPointF(28, 44), QPointF(52, 44));
}

void drawEdit(QPainter& p)
{
    drawPencil(p, QPointF(19, 50), -42, 56, 12);
}

void drawExitEdit(QPainter& p)
{
    // The pencil is shorter and narrower than in drawEdit and starts further left, so the badge at
    // (58, 40) does not hide it.
    drawPencil(p, QPointF(13, 48), -42, 50, 11);
    drawExitBadge(p, QPointF(58, 40), kExitBadge);
}

void drawDelete(QPainter& p)
{
    // The horizontal gradient shades the bin from left to right. The handle (y 8..14) is drawn
    // before the lid (y 13..19), so the lid covers the handle's lower edge and the lid's top edge
    // meets the body at y 19.
    QLinearGradient body(24, 0, 56, 0);
    body.setColorAt(0.0, QColor(0x9d, 0xab, 0xbb));
    body.setColorAt(1.0, QColor(0x6d, 0x7c, 0x8f));
    fillOutlined(p, polygon({{25, 19}, {55, 19}, {52, 53}, {28, 53}}), body);
    QPen rib(palette::ink, 1.6);
    p.setPen(rib);
    p.drawLine(QPointF(33, 24), QPointF(34, 48));
    p.drawLine(QPointF(40, 24), QPointF(40, 48));
    p.drawLine(QPointF(47, 24), QPointF(46, 48));
    fillOutlined(p, roundedRect(QRectF(34, 8, 12, 6), 2), palette::metal, 1.6);
    fillOutlined(p, roundedRect(QRectF(21, 13, 38, 6), 2), QColor(0x8a, 0x98, 0xa9));
}

void drawRecord(QPainter& p)
{
    drawMediaDisc(p);
    // Same centre as the media disc, with the gradient's light spot up and to the left, as on the
    // disc.
    QRadialGradient dot(QPointF(36, 26), 16);
    dot.setColorAt(0.0, QColor(0xf2, 0x6b, 0x5c));
    dot.setColorAt(1.0, palette::red);
    p.setPen(QPen(palette::redDark, 2.0));
    p.setBrush(dot);
    p.drawEllipse(QPointF(40, 30), 13, 13);
}

void drawStopRecord(QPainter& p)
{
    drawStopSquare(p, palette::red, palette::redDark);
}

void drawPlay(QPainter& p)
{
    drawMediaDisc(p);
    p.setPen(QPen(QColor(0x1f, 0x6e, 0x2e), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(palette::green);
    p.drawPath(polygon({{34, 17}, {54, 30}, {34, 43}}));
}

void drawStopPlay(QPainter& p)
{
    drawStopSquare(p, palette::blue, palette::blueDark);
}

void drawImageProcess(QPainter& p)
{
    drawWandWithSparkles(p, 4);
}

void drawImageProcessExit(QPainter& p)
{
    drawWandWithSparkles(p, -5);
    drawExitBadge(p, QPointF(61, 43), kExitBadge);
}

void drawPrinter(QPainter& p)
{
    // The paper is drawn first so the body hides its lower half. The paper slot and the printed
    // sheet with two blue lines then go over the body.
    fillOutlined(p, roundedRect(QRectF(25, 7, 30, 20), 1), palette::paper, 1.6);
    QLinearGradient body(0, 20, 0, 44);
    body.setColorAt(0.0, QColor(0xd8, 0xdf, 0xe7));
    body.setColorAt(1.0, palette::metalDark);
    fillOutlined(p, roundedRect(QRectF(12, 20, 56, 22), 4), body);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::green);
    p.drawEllipse(QPointF(60, 27), 2.6, 2.6);
    fillOutlined(p, roundedRect(QRectF(20, 35, 40, 4), 1.5), palette::ink, 1.0);
    fillOutlined(p, roundedRect(QRectF(24, 37, 32, 17), 1), palette::paper, 1.6);
    p.setPen(QPen(palette::blue, 1.6));
    p.drawLine(QPointF(28, 43), QPointF(52, 43));
    p.drawLine(QPointF(28, 48), QPointF(46, 48));
}

void drawExit(QPainter& p)
{
    // The door polygon is taller on its free edge (13..57 against 8..53 for the frame), so it
    // looks swung open towards the viewer. The green arrow leaves the frame to the right, reaching
    // x 72.
    fillOutlined(p, roundedRect(QRectF(13, 8, 28, 45), 1.5), palette::slate);
    QLinearGradient door(13, 0, 31, 0);
    door.setColorAt(0.0, QColor(0xc4, 0x8a, 0x52));
    door.setColorAt(1.0, palette::brown);
    fillOutlined(p, polygon({{13, 8}, {31, 13}, {31, 57}, {13, 53}}), door);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::yellow);
    p.drawEllipse(QPointF(27, 33), 1.8, 1.8);
    QPainterPath arrow = polygon({{38, 25}, {56, 25}, {56, 17}, {72, 30}, {56, 43}, {56, 35}, {38, 35}});
    p.setPen(QPen(QColor(0x1f, 0x6e, 0x2e), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(palette::green);
    p.drawPath(arrow);
}

void drawFlipAsDelivered(QPainter& p)
{
    drawOrientationScene(p, false, false);
    drawCheckMark(p, QPointF(64, 30));
}

void drawFlipUpsideDown(QPainter& p)
{
    drawOrientationScene(p, false, true);
    drawDoubleArrow(p, QPointF(64, 13), QPointF(64, 47));
}

void drawFlipTurned(QPainter& p)
{
    // Mirroring and turning upside down together equal a half turn, hence the turn arrow rather
    // than a double arrow.
    drawOrientationScene(p, true, true);
    drawTurnArrow(p, QPointF(64, 31));
}

void drawFlipMirrored(QPainter& p)
{
    drawOrientationScene(p, true, false);
    drawDoubleArrow(p, QPointF(53.5, 30), QPointF(75.5, 30));
}

// Four arrows run from the corners of the dashed outline towards the small window in the middle.
// Each shaft stops at 70 % of the way, and a 7-long head ends at the target. From (12, 10) to (26,
// 18) the distance is about 16.1, so the shaft stops about 4.8 short and the head overlaps its
// end.
void drawReturnToMain(QPainter& p)
{
    QPen dashed(palette::metalDark, 1.6, Qt::DashLine);
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(9, 7, 62, 46), 3, 3);
    fillOutlined(p, roundedRect(QRectF(29, 20, 22, 20), 2), palette::paper, 1.8);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::blue);
    p.drawRect(QRectF(30, 21, 20, 5));
    const struct { QPointF from, to; } arrows[] = {
        {{12, 10}, {26, 18}}, {{68, 10}, {54, 18}}, {{12, 50}, {26, 42}}, {{68, 50}, {54, 42}}};
    for (const auto& a : arrows) {
        stroke(p, a.from, a.to - (a.to - a.from) * 0.3, palette::blueDark, 2.6);
        p.setPen(QPen(palette::blueDark, 1.0));
        p.setBrush(palette::blueDark);
        p.drawPath(arrowHead(a.to, a.to - a.from, 7.0, kHeadSpread));
    }
}

// ---- catalogue -----------------------------------------------------------

QImage renderButton(DrawSymbol draw)
{
    // The panel is painted first and the symbol over it. end() finishes painting before the image
    // is returned.
    QImage image(kButtonSize, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    prepare(p);
    drawButtonPanel(p);
    draw(p);
    p.end();
    return image;
}

const QList<ButtonPicture>& buttonPictures()
{
    // Built once on the first call and returned by reference. The names are exact file names, case
    // included ("Save"), and appendButtons writes them in this order.
    static const QList<ButtonPicture> pictures = {
        {QStringLiteral("connect"), drawConnect, true},
        {QStringLiteral("disconnect"), drawDisconnect, false},
        {QStringLiteral("capture"), drawCapture, true},
        {QStringLiteral("Save"), drawSave, true},
        {QStringLiteral("edit"), drawEdit, true},
        {QStringLiteral("exitedit"), drawExitEdit, false},
        {QStringLiteral("delete"), drawDelete, true},
        {QStringLiteral("videorecord"), drawRecord, true},
        {QStringLiteral("stopvideo"), drawStopRecord, false},
        {QStringLiteral("playvideo"), drawPlay, true},
        {QStringLiteral("stopplay"), drawStopPlay, false},
        {QStringLiteral("imageprocess"), drawImageProcess, true},
        {QStringLiteral("imageprocessexit"), drawImageProcessExit, false},
        {QStringLiteral("printer"), drawPrinter, true},
        {QStringLiteral("exit"), drawExit, true},
        {QStringLiteral("rightothers"), drawFlipAsDelivered, true},
        {QStringLiteral("rightself"), drawFlipUpsideDown, true},
        {QStringLiteral("leftothers"), drawFlipTurned, true},
        {QStringLiteral("leftself"), drawFlipMirrored, true},
        {QStringLiteral("returntomain"), drawReturnToMain, true},
    };
    return pictures;
}

} // namespace mivo::bitmaps
