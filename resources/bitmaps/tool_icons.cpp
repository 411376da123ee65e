/*
 * Paints the program's small tool-bar icons with QPainter in a coordinate square centred on (12,
 * 12), and lists them by button name. Helpers in the unnamed namespace draw shared parts such as
 * arrows, sheets, a gear and a small landscape that scales to any frame. Each drawXxx routine
 * combines these parts into one icon, and call order alone sets the layering, so later shapes
 * cover earlier ones. Many helpers set pen and brush and leave them set, so each step sets its own
 * before drawing; transforms, clips and opacity are wrapped in save and restore. renderToolIcon
 * paints one routine into a fresh image, and toolIcons holds the name-to-routine table, built
 * once.
 */
#include "tool_icons.h"

#include "shapes.h"
#include "style.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mivo::bitmaps {

namespace {

// ---- drawing helpers -------------------------------------------------------

// Outline width of the main shapes; thinner than on the big buttons so that
// 24 pixels still leave room for the fill.
constexpr qreal kOutline = 1.3;

// Colour of the dark cells in checker(); the light cells are the palette::paper that is filled
// under the whole area first.
const QColor kCheckerDark{0xb4, 0xbc, 0xc6};
// The overlay marks start out red on the video.
const QColor kOverlayRed = palette::red;
// Warm tone that tells the reference picture from the live one.
const QColor kReferenceTone{0xf6, 0xc0, 0x7a};

// Arrow heads a little narrower than on the big buttons.
constexpr qreal kHeadSpread = 0.62;

// Fills and outlines arrowHead's path for these arguments in one colour, with the module's
// kHeadSpread as its spread. The thin round-joined pen in the fill colour softens the head's
// corners without changing its look. Pen and brush stay set on the painter afterwards, so callers
// set their own before drawing anything else.
void fillHead(QPainter& p, QPointF tip, QPointF direction, qreal size, const QColor& colour)
{
    p.setPen(QPen(colour, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPath(arrowHead(tip, direction, size, kHeadSpread));
}

// Straight arrow from a to b, head at b; both ends when twoHeads.
void arrow(QPainter& p, QPointF a, QPointF b, const QColor& colour, qreal width, qreal head,
           bool twoHeads = false)
{
    // Shaft direction from a to b; the shortenings and the head directions below are all measured
    // along it.
    const QPointF d = unit(b - a);
    // The shaft stops 0.7 of the head size short of b, and also short of a when there are two
    // heads. Its flat cap then ends inside the filled head instead of poking out past the tip.
    // Example: head 4.2 pulls each end back 2.94 along d.
    stroke(p, twoHeads ? a + d * head * 0.7 : a, b - d * head * 0.7, colour, width, Qt::FlatCap);
    fillHead(p, b, d, head, colour);
    if (twoHeads)
        fillHead(p, a, -d, head, colour);
}

// Arc from startDeg over spanDeg (positive counter-clockwise) with a head at
// its end pointing along the turn.
void curvedArrow(QPainter& p, QPointF c, qreal r, qreal startDeg, qreal spanDeg,
                 const QColor& colour, qreal width, qreal head)
{
    // Bounding square of the circle. drawArc takes the circle as this box and its angles in
    // sixteenths of a degree, with 0 at three o'clock and positive angles counter-clockwise on
    // screen.
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    QPen pen(colour, width);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Stop the arc a little before the end so the head's tip stays sharp.
    const qreal shorten = (head * 0.6 / r) * 180.0 / std::numbers::pi;
    // The shortening follows the direction of travel, so it is taken off the far end for clockwise
    // (negative) spans as well.
    const qreal sign = spanDeg < 0 ? -1.0 : 1.0;
    // int() truncates the sixteenths. Example: 183.08 degrees * 16 = 2929.3 becomes 2929.
    p.drawArc(box, int(startDeg * 16), int((spanDeg - sign * shorten) * 16));
    const qreal endDeg = startDeg + spanDeg;
    const qreal rad = endDeg * std::numbers::pi / 180.0;
    // Tangent in the direction of travel. On screen, where y grows downwards, a counter-clockwise
    // point is (cos, -sin), whose derivative is (-sin, -cos); sign reverses it for clockwise
    // spans. Example: an end at 90 degrees with a positive span gives (-1, 0), pointing left at
    // the top of the circle.
    const QPointF tangent = QPointF(-std::sin(rad), -std::cos(rad)) * sign;
    const QPointF end = onCircle(c, r, endDeg);
    // The tip is placed 0.45 head beyond the true end along the tangent, so the head covers the
    // gap that shorten left and points along the turn.
    fillHead(p, end + tangent * head * 0.45, tangent, head, colour);
}

// The exit badge at icon size: "leave this tool bar".
constexpr ExitBadgeSize kExitBadge{
    .radius = 5.5, .ring = 0.6, .ringPen = 1.2, .rimPen = 1.0, .arm = 5.5 * 0.42, .crossPen = 1.8};

// Checkerboard: the usual sign of "transparent".
void checker(QPainter& p, const QRectF& r, qreal cell)
{
    // The loops start a row or column while any part of it lies inside r, so the last cells can
    // overhang. The clip cuts them at r's edge, and save/restore removes the clip afterwards.
    // Example: width 19 with cell 3.2 starts columns at 0 to 16; the sixth column would reach 19.2
    // and is clipped, and a seventh at 19.2 is not started.
    p.save();
    p.setClipRect(r);
    // Paper goes under everything. Only cells whose row + column sum is even get kCheckerDark, so
    // the top-left cell is always dark.
    p.fillRect(r, palette::paper);
    for (int row = 0; row * cell < r.height(); ++row)
        for (int col = 0; col * cell < r.width(); ++col)
            if ((row + col) % 2 == 0)
                p.fillRect(QRectF(r.left() + col * cell, r.top() + row * cell, cell, cell), kCheckerDark);
    p.restore();
}

// ---- the little landscape ----------------------------------------------------

// Sky, a mountain with a snow cap right of the middle, a meadow and the sun
// in the top left corner, fitted into r.
void paintLandscape(QPainter& p, const QRectF& r)
{
    // Maps fractions of r to points, so the scene scales with any frame. Fractions outside 0..1
    // (the mountain's 1.1, the meadow's -0.1 and 1.1) reach past r, and the caller's clip or the
    // image edge cuts them off.
    auto at = [&r](qreal fx, qreal fy) {
        return QPointF(r.left() + fx * r.width(), r.top() + fy * r.height());
    };
    // Drawing order is the layering: sky, mountain, snow cap, then the meadow over the mountain's
    // foot, then the sun on top of everything.
    p.fillRect(r, palette::blueLight);
    p.setPen(QPen(palette::ink, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(palette::metalDark);
    // The mountain's base at 0.8 lies below the meadow's top at 0.74, so the meadow drawn later
    // hides the base line.
    p.drawPath(polygon({at(0.12, 0.8), at(0.6, 0.22), at(0.78, 0.46), at(0.88, 0.36), at(1.1, 0.8)}));
    p.setPen(Qt::NoPen);
    p.setBrush(palette::paper);
    // Snow cap: a four-point patch just under the peak at (0.6, 0.22). It is drawn without a pen,
    // so no outline separates it from the rock.
    p.drawPath(polygon({at(0.6, 0.24), at(0.69, 0.35), at(0.6, 0.33), at(0.52, 0.34)}));
    p.setPen(QPen(palette::ink, 0.9));
    p.setBrush(palette::green);
    p.drawRect(QRectF(at(-0.1, 0.74), at(1.1, 1.1)));
    p.setBrush(palette::yellow);
    // The sun's radius is 15% of the shorter side, so it stays round in frames of any aspect.
    // Example: a 15 x 14 frame gives 2.1.
    const qreal sun = std::min(r.width(), r.height()) * 0.15;
    p.drawEllipse(at(0.26, 0.3), sun, sun);
}

// The landscape in a frame, mirrored and/or upside down the way the video
// would be shown.
void framedLandscape(QPainter& p, const QRectF& frame, bool mirror = false, bool upsideDown = false)
{
    // Only the picture is clipped and flipped. The flip is combined with the current transform
    // (the true argument), so icons drawn inside a translated painter keep their placement.
    // restore comes before the outline, so the frame line is neither flipped nor clipped to half
    // its width.
    p.save();
    p.setClipRect(frame);
    p.setTransform(flipAbout(frame.center(), mirror, upsideDown), true);
    paintLandscape(p, frame);
    p.restore();
    // The frame outline in the module's outline width is drawn last, over the picture's edge.
    p.setPen(outlinePen(kOutline));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);
}

// The filters of the filter tool bar, applied to the landscape itself so
// that each button shows what its filter does to a picture.
enum class Filter { None, Grey, Edge, HighPass, Binary, Complement };

// Luma with the 0.299 / 0.587 / 0.114 weights in integer thousandths. The weights sum to 1000, so
// white gives exactly 255 and results stay in 0..255. Example: pure red gives 255 * 299 / 1000 =
// 76.
int greyOf(QRgb c)
{
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

QImage filteredLandscape(QSize size, Filter filter)
{
    // Drawn at twice the size and halved, so the thin lines of the small
    // landscape survive the neighbourhood filters.
    QImage big(size * 2, QImage::Format_ARGB32_Premultiplied);
    {
        // The painter lives in its own block, so it ends before big is scaled. big is not cleared
        // first because paintLandscape's sky fill covers every pixel of it.
        QPainter p(&big);
        prepare(p);
        // Scaling the painter lets paintLandscape keep working in icon-size units while it fills
        // the doubled image.
        p.scale(2, 2);
        paintLandscape(p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    // The smooth downscale halves the picture back to size. RGB32 makes every pixel opaque, so
    // pixel() below returns plain colours.
    QImage src = big.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
    // The "original" button shows the smoothed picture unfiltered.
    if (filter == Filter::None)
        return src;
    const int w = src.width();
    const int h = src.height();
    QImage out(src.size(), QImage::Format_RGB32);
    // Grey value with its coordinates clamped to the image. At the border the 3x3 neighbourhood
    // repeats the edge pixels instead of reading outside the image.
    auto g = [&src, w, h](int x, int y) {
        return greyOf(src.pixel(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)));
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb c = src.pixel(x, y);
            int v = 0;
            switch (filter) {
            case Filter::Grey:
                v = g(x, y);
                break;
            case Filter::Binary:
                // Threshold: greys above 150 become white and the rest black, with 150 itself
                // black.
                v = g(x, y) > 150 ? 255 : 0;
                break;
            // Complement keeps the colour: each channel is inverted, and continue skips the grey
            // write below.
            case Filter::Complement:
                out.setPixel(x, y, qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c)));
                continue;
            case Filter::Edge:
            case Filter::HighPass: {
                // Sum of the eight neighbours; dx || dy leaves the centre out.
                int around = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (dx || dy)
                            around += g(x + dx, y + dy);
                // With centre weight 8, a flat area gives 8g - 8g = 0, leaving only the edges.
                // With weight 9 it gives g, so the picture remains and its edges are sharpened.
                // Example: a uniform grey of 100 gives 0 for Edge and 100 for HighPass.
                const int centre = filter == Filter::Edge ? 8 : 9;
                // The edges are doubled so that they read at this size.
                v = filter == Filter::Edge ? (centre * g(x, y) - around) * 2
                                           : centre * g(x, y) - around;
                // The kernels can run below 0 and above 255. For Edge the doubling saturates any
                // difference of 128 or more, since 128 * 2 = 256.
                v = std::clamp(v, 0, 255);
                break;
            }
            case Filter::None:
                break;
            }
            // Grey, Binary, Edge and HighPass all write v into all three channels.
            out.setPixel(x, y, qRgb(v, v, v));
        }
    }
    return out;
}

void filteredPicture(QPainter& p, Filter filter)
{
    // An integer rectangle: its size becomes the image size in pixels, and the image is drawn
    // unscaled at its top-left corner.
    const QRect inner(3, 4, 18, 16);
    p.drawImage(inner.topLeft(), filteredLandscape(inner.size(), filter));
    p.setPen(outlinePen(kOutline));
    p.setBrush(Qt::NoBrush);
    // The rectangle is widened half a unit each way, so the 1.3-wide outline is centred just
    // outside the image. Only 0.15 of it overlaps the outermost pixels: the edge lies at 3, the
    // line centre at 2.5, and the line's inner side at 3.15.
    p.drawRect(QRectF(inner).adjusted(-0.5, -0.5, 0.5, 0.5));
}

// ---- shared objects --------------------------------------------------------

void sheet(QPainter& p, const QRectF& r, const QColor& fill = palette::paper)
{
    // The folded corner is 30% of the shorter side. Example: an 11 x 14 sheet gives 3.3. The
    // outline cuts the top-right corner off, and the metal triangle drawn after it fills the cut
    // as the turned-down flap.
    const qreal fold = std::min(r.width(), r.height()) * 0.3;
    fillOutlined(p,
                 polygon({r.topLeft(), r.topRight() - QPointF(fold, 0), r.topRight() + QPointF(0, fold),
                          r.bottomRight(), r.bottomLeft()}),
                 fill, 1.1);
    fillOutlined(p,
                 polygon({r.topRight() - QPointF(fold, 0), r.topRight() + QPointF(-fold, fold),
                          r.topRight() + QPointF(0, fold)}),
                 palette::metal, 0.9);
}

// Lines of text on a sheet.
void sheetLines(QPainter& p, qreal x0, qreal x1, std::initializer_list<qreal> ys)
{
    // Each y in ys gives one line from x0 to x1. Flat caps end the lines exactly at x0 and x1,
    // without a cap overhang.
    for (qreal y : ys)
        stroke(p, QPointF(x0, y), QPointF(x1, y), palette::metalDark, 1.0, Qt::FlatCap);
}

void floppy(QPainter& p, const QRectF& r)
{
    // The cut corner is 18% of the width. The shutter (metal, with a slate window) and the label
    // (paper) are placed by fractions of r, so the disk scales; the label runs from 52% of the
    // height to the bottom edge.
    const qreal cut = r.width() * 0.18;
    fillOutlined(p,
                 polygon({r.topLeft(), r.topRight() - QPointF(cut, 0), r.topRight() + QPointF(0, cut),
                          r.bottomRight(), r.bottomLeft()}),
                 palette::blue, kOutline);
    const qreal w = r.width();
    const qreal h = r.height();
    fillOutlined(p, roundedRect(QRectF(r.left() + w * 0.22, r.top(), w * 0.5, h * 0.33), 0.6),
                 palette::metal, 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::slate);
    p.drawRect(QRectF(r.left() + w * 0.52, r.top() + h * 0.06, w * 0.12, h * 0.2));
    fillOutlined(p, roundedRect(QRectF(r.left() + w * 0.15, r.top() + h * 0.52, w * 0.7, h * 0.48), 0.6),
                 palette::paper, 1.0);
}

void openFolder(QPainter& p)
{
    // The back of the folder with its tab comes first. The picture and the front flap are then
    // drawn over it in that order, so the flap hides the picture's bottom from y 11 down and the
    // picture seems to stand inside the folder.
    fillOutlined(p, polygon({{2.5, 6}, {8.5, 6}, {10, 7.5}, {19.5, 7.5}, {19.5, 19.5}, {2.5, 19.5}}),
                 QColor(0xd9, 0x9a, 0x22), kOutline);
    // A picture sticking out of the folder.
    framedLandscape(p, QRectF(6.5, 3.5, 12, 9));
    // Front flap: its top edge (5 to 22.5) is longer and shifted right against its bottom (2.5 to
    // 19.5), giving the slant of an opened folder.
    fillOutlined(p, polygon({{5, 11}, {22.5, 11}, {19.5, 19.5}, {2.5, 19.5}}), palette::yellow, kOutline);
}

void camera(QPainter& p, const QRectF& body)
{
    const qreal w = body.width();
    // The top hump comes first and reaches 3 units above the body, so the body drawn next covers
    // its lower part.
    fillOutlined(p, roundedRect(QRectF(body.left() + w * 0.3, body.top() - 3, w * 0.36, 4), 1),
                 palette::slate, 1.1);
    fillOutlined(p, roundedRect(body, 2), QColor(0x55, 0x62, 0x75), kOutline);
    // The lens centre sits half a unit below the body centre, and its radius is 36% of the body
    // height. Example: drawSnapshot's 21 x 14 body gives r 5.04.
    const QPointF c = body.center() + QPointF(0, 0.5);
    const qreal r = body.height() * 0.36;
    p.setPen(outlinePen(1.1));
    p.setBrush(palette::metal);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(palette::ink, 0.8));
    p.setBrush(palette::blue);
    p.drawEllipse(c, r * 0.55, r * 0.55);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::paper);
    // Highlight: a small paper dot up and to the left of the lens centre.
    p.drawEllipse(c + QPointF(-r * 0.2, -r * 0.2), r * 0.18, r * 0.18);
    p.setBrush(palette::red);
    // A red dot 2.2 in from the body's top-right corner.
    p.drawEllipse(QPointF(body.right() - 2.2, body.top() + 2.2), 1.0, 1.0);
}

void magnifier(QPainter& p, QPointF c, qreal r)
{
    // The handle runs along the down-right diagonal, from 0.72 r to 1.55 r in each axis. Its start
    // lies inside the lens, which is drawn afterwards and hides it. Example: r 6.5 gives 4.68 to
    // 10.08 from the centre.
    const QPointF handleStart = c + QPointF(r, r) * 0.72;
    const QPointF handleEnd = c + QPointF(r, r) * 1.55;
    stroke(p, handleStart, handleEnd, palette::ink, 4.0);
    // A thin brown stroke over the thick ink one leaves an ink outline round a brown handle. Its
    // start is nudged 0.6 outward.
    stroke(p, handleStart + QPointF(0.6, 0.6), handleEnd, palette::brown, 2.0);
    p.setPen(outlinePen(1.5));
    p.setBrush(QColor(0xe4, 0xf0, 0xfc));
    p.drawEllipse(c, r, r);
}

void magnifierSign(QPainter& p, bool plus)
{
    // Minus is the horizontal bar alone; plus adds the vertical bar. Both bars are 6.6 long and
    // centred in the lens.
    const QPointF c(9.5, 9.5);
    magnifier(p, c, 6.5);
    stroke(p, c - QPointF(3.3, 0), c + QPointF(3.3, 0), palette::blueDark, 2.0, Qt::FlatCap);
    if (plus)
        stroke(p, c - QPointF(0, 3.3), c + QPointF(0, 3.3), palette::blueDark, 2.0, Qt::FlatCap);
}

// Pencil lying along +x from its tip at the origin of the current transform.
void pencilShape(QPainter& p, qreal length, qreal width)
{
    // Proportions follow the width: the cone is 1.1 width and the eraser 0.7 width, with the body
    // filling the rest. Example: length 12 and width 4 give the cone to 4.4, the body to 9.2 and
    // the eraser from 9.2 to 12. length must exceed 1.8 width for the body to have positive
    // length.
    const qreal h = width / 2.0;
    const qreal cone = width * 1.1;
    const qreal eraser = width * 0.7;
    const qreal bodyEnd = length - eraser;
    fillOutlined(p, polygon({{0, 0}, {cone, -h}, {cone, h}}), palette::wood, 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::ink);
    // Lead: the first 40% of the cone, filled in ink over the wood.
    p.drawPath(polygon({{0, 0}, {cone * 0.4, -h * 0.4}, {cone * 0.4, h * 0.4}}));
    fillOutlined(p, roundedRect(QRectF(cone, -h, bodyEnd - cone, width), 0.3), palette::yellow, 1.1);
    fillOutlined(p, roundedRect(QRectF(bodyEnd, -h, eraser, width), 1.2), palette::pink, 1.1);
}

void pencil(QPainter& p, QPointF tip, qreal angleDeg, qreal length, qreal width)
{
    // Translate then rotate, so the rotation turns the pencil about its tip. Negative angles point
    // it up and to the right on screen. save/restore keep the transform from reaching later
    // drawing.
    p.save();
    p.translate(tip);
    p.rotate(angleDeg);
    pencilShape(p, length, width);
    p.restore();
}

void eraser(QPainter& p)
{
    // Rotated about (12.5, 11). In the turned frame, the pink 9-wide block and the paper 7-wide
    // sleeve meet at x 1.
    p.save();
    p.translate(12.5, 11);
    p.rotate(-35);
    fillOutlined(p, roundedRect(QRectF(-8, -4, 9, 8), 1), palette::pink, kOutline);
    fillOutlined(p, roundedRect(QRectF(1, -4, 7, 8), 1), palette::paper, kOutline);
    p.restore();
    // A baseline under the eraser, drawn after restore in plain icon coordinates, so it stays
    // level.
    stroke(p, QPointF(3, 21), QPointF(20, 21), palette::metalDark, 1.2);
}

// Painter's palette with four colour dots: "choose a colour".
void colourPalette(QPainter& p, const QRectF& r)
{
    // The thumb hole is cut out of the board by path subtraction, so the background shows through
    // instead of being painted over.
    QPainterPath board;
    board.addEllipse(r);
    QPainterPath hole;
    const qreal hr = r.height() * 0.14;
    hole.addEllipse(QPointF(r.left() + r.width() * 0.7, r.top() + r.height() * 0.68), hr, hr);
    fillOutlined(p, board.subtracted(hole), palette::wood, kOutline);
    // The dot radius is 12% of the height and the hole's 14%. Both scale with r, as do the dot
    // positions, which are given as fractions.
    const qreal dr = r.height() * 0.12;
    const struct { qreal fx, fy; QColor colour; } dots[] = {
        {0.26, 0.52, palette::red}, {0.36, 0.26, palette::yellow},
        {0.6, 0.22, palette::green}, {0.8, 0.4, palette::blue}};
    p.setPen(QPen(palette::ink, 0.7));
    for (const auto& d : dots) {
        p.setBrush(d.colour);
        p.drawEllipse(QPointF(r.left() + r.width() * d.fx, r.top() + r.height() * d.fy), dr, dr);
    }
}

// The letter A as strokes, the sign of the text tools.
void letterA(QPainter& p, QPointF base, qreal height, const QColor& colour, qreal width)
{
    // The legs spread 0.42 height on each side of base and meet at the apex, height above it. The
    // miter join keeps the apex pointed, and the flat caps end the legs on the base line.
    const qreal half = height * 0.42;
    QPainterPath a;
    a.moveTo(base + QPointF(-half, 0));
    a.lineTo(base + QPointF(0, -height));
    a.lineTo(base + QPointF(half, 0));
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(a);
    // The crossbar sits 36% of the way up and spans 55% of the half-width each way. Example:
    // height 18 gives y 6.48 above base and 4.16 on each side.
    p.drawLine(base + QPointF(-half * 0.55, -height * 0.36), base + QPointF(half * 0.55, -height * 0.36));
}

void undoArrow(QPainter& p, bool redo)
{
    // Redo mirrors undo about the vertical axis: 180 - (-30) = 210, and the span changes sign.
    // Undo therefore runs counter-clockwise from -30 to 185 degrees, and redo clockwise from 210
    // to -5.
    const qreal start = redo ? 210 : -30;
    const qreal span = redo ? -215 : 215;
    curvedArrow(p, QPointF(12, 13.5), 7, start, span, palette::blueDark, 2.6, 6.5);
}

void twoSheets(QPainter& p)
{
    // The back sheet comes first, then the front sheet 6 right and 5 down over it. Each sheet's
    // text lines follow right after it, so the front sheet hides the back lines where they
    // overlap.
    sheet(p, QRectF(3.5, 2.5, 11, 14));
    sheetLines(p, 5.5, 10.5, {7.5, 10, 12.5});
    sheet(p, QRectF(9.5, 7.5, 11, 14));
    sheetLines(p, 11.5, 18.5, {12.5, 15, 17.5});
}

void dashedRect(QPainter& p, const QRectF& r)
{
    // A solid paper line under the dashed ink one fills the dash gaps, so the rectangle shows on
    // dark and light grounds alike. The dash pattern is 2 on and 1.6 off, in pen widths.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette::paper, 1.2));
    p.drawRect(r);
    QPen dash(palette::ink, 1.2, Qt::CustomDashLine);
    dash.setDashPattern({2.0, 1.6});
    p.setPen(dash);
    p.drawRect(r);
}

void gear(QPainter& p, QPointF c, qreal outer, qreal inner, const QColor& fill)
{
    // Four outline points per tooth, 32 in all, one every 11.25 degrees, starting half a step
    // (5.625 degrees) round. Points with i % 4 of 0 or 1 lie on the outer radius and 2 or 3 on the
    // inner one, so each tooth has a flat top two points wide.
    constexpr int teeth = 8;
    QPolygonF outline;
    for (int i = 0; i < teeth * 4; ++i) {
        const qreal deg = i * 360.0 / (teeth * 4) + 360.0 / (teeth * 8);
        const bool high = (i % 4) < 2;
        outline << onCircle(c, high ? outer : inner, deg);
    }
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    QPainterPath hole;
    // The axle hole is 42% of the inner radius and is subtracted from the path, so it is
    // see-through.
    hole.addEllipse(c, inner * 0.42, inner * 0.42);
    fillOutlined(p, path.subtracted(hole), fill, 1.1);
}

void ruler(QPainter& p, const QRectF& r)
{
    fillOutlined(p, roundedRect(r, 0.8), palette::yellow, 1.1);
    QPen tick(palette::ink, 0.9);
    tick.setCapStyle(Qt::FlatCap);
    p.setPen(tick);
    int i = 0;
    // Ticks every 2.5 units from 2.5 in, stopping more than 1 before the right edge; even ticks
    // are 50% of the height and odd ones 30%. Example: drawSetScale's ruler from x 1.5, 21 wide,
    // gives seven ticks at 4, 6.5 … 19.
    for (qreal x = r.left() + 2.5; x < r.right() - 1; x += 2.5, ++i) {
        const qreal len = i % 2 == 0 ? r.height() * 0.5 : r.height() * 0.3;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.top() + len));
    }
}

void padlock(QPainter& p, QPointF topLeft)
{
    QPainterPath shackle;
    // Shackle path: up the left leg, over the top as a half circle in a 5.8 x 5.2 box (from 180
    // degrees, sweep -180), then down the right leg to the body top at 4.5.
    shackle.moveTo(topLeft + QPointF(1.6, 4.5));
    shackle.lineTo(topLeft + QPointF(1.6, 2.6));
    shackle.arcTo(QRectF(topLeft + QPointF(1.6, 0), QSizeF(5.8, 5.2)), 180, -180);
    shackle.lineTo(topLeft + QPointF(7.4, 4.5));
    // The shackle is stroked twice, thick ink then thin metal, so it looks like an outlined bar.
    // The same pen is reused with a new colour and width.
    QPen pen(palette::ink, 3.2, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(shackle);
    pen.setColor(palette::metal);
    pen.setWidthF(1.4);
    p.setPen(pen);
    p.drawPath(shackle);
    // The body is drawn after the shackle, so it covers the legs' ends.
    fillOutlined(p, roundedRect(QRectF(topLeft + QPointF(0, 4.5), QSizeF(9, 7)), 1), palette::yellow, 1.1);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::ink);
    p.drawEllipse(topLeft + QPointF(4.5, 7.5), 1.1, 1.1);
}

// Wand with a sparkle, the sign of the filters, as on the big button.
void wand(QPainter& p, QPointF handle, QPointF tip)
{
    // Each part is an ink stroke with a narrower coloured stroke over it, which leaves a one-unit
    // outline. The last 28% towards the tip is painted again in paper as the wand's light tip.
    stroke(p, handle, tip, palette::ink, 4.0);
    stroke(p, handle, tip, palette::slate, 2.0);
    const QPointF tipStart = tip + (handle - tip) * 0.28;
    stroke(p, tipStart, tip, palette::ink, 4.0);
    stroke(p, tipStart, tip, palette::paper, 2.0);
}

void sparkle(QPainter& p, QPointF c, qreal r)
{
    fillOutlined(p, sparklePath(c, r, r * 0.3), palette::yellow, 0.9);
}

void sun(QPainter& p, QPointF c, qreal r, qreal rays)
{
    // Eight rays, one every 45 degrees. Each starts 1.6 outside the disc and is rays long, and the
    // disc is drawn after them.
    for (int i = 0; i < 8; ++i)
        stroke(p, onCircle(c, r + 1.6, i * 45), onCircle(c, r + 1.6 + rays, i * 45), palette::ink, 1.6);
    p.setPen(outlinePen(1.2));
    p.setBrush(palette::yellow);
    p.drawEllipse(c, r, r);
}

// Square split on its diagonal into "+" and "-": exposure.
void exposureSign(QPainter& p)
{
    const QRectF r(3.5, 3.5, 17, 17);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::paper);
    // The diagonal from top-right to bottom-left splits the square. The upper-left half is paper
    // with an ink plus; the lower-right half is slate with a paper minus.
    p.drawPath(polygon({r.topLeft(), r.topRight(), r.bottomLeft()}));
    p.setBrush(palette::slate);
    p.drawPath(polygon({r.topRight(), r.bottomRight(), r.bottomLeft()}));
    p.setPen(outlinePen(kOutline));
    p.setBrush(Qt::NoBrush);
    // The outline with rounded corners is drawn over the sharp-cornered halves and tidies their
    // corners.
    p.drawRoundedRect(r, 1.5, 1.5);
    stroke(p, QPointF(5.5, 8.5), QPointF(11.5, 8.5), palette::ink, 1.8, Qt::FlatCap);
    stroke(p, QPointF(8.5, 5.5), QPointF(8.5, 11.5), palette::ink, 1.8, Qt::FlatCap);
    stroke(p, QPointF(12.5, 15.5), QPointF(18.5, 15.5), palette::paper, 1.8, Qt::FlatCap);
}

// Orientation of the picture: the framed landscape turned as the video would
// be, with a sign beside it.
enum class Flip { AsDelivered, UpsideDown, Turned, Mirrored };

void flipIcon(QPainter& p, Flip flip)
{
    // Turned sets both flags: a mirror plus upside-down together give half a turn.
    const bool mirror = flip == Flip::Turned || flip == Flip::Mirrored;
    const bool upside = flip == Flip::Turned || flip == Flip::UpsideDown;
    framedLandscape(p, QRectF(1.5, 1.5, 15, 14), mirror, upside);
    switch (flip) {
    case Flip::AsDelivered: {
        // "As delivered" shows a green tick at the bottom right of the frame instead of an arrow.
        QPen tick(palette::green, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(tick);
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        path.moveTo(15, 19);
        path.lineTo(17.8, 21.8);
        path.lineTo(22.5, 15.5);
        p.drawPath(path);
        break;
    }
    case Flip::UpsideDown:
        // The double arrow runs along the flip's axis: vertical for upside down, horizontal for
        // mirrored.
        arrow(p, QPointF(20.5, 2), QPointF(20.5, 15.5), palette::blueDark, 1.8, 4.2, true);
        break;
    case Flip::Mirrored:
        arrow(p, QPointF(1.5, 20.5), QPointF(16.5, 20.5), palette::blueDark, 1.8, 4.2, true);
        break;
    case Flip::Turned:
        // Half a turn round the frame's corner.
        curvedArrow(p, QPointF(16.5, 15.5), 5.8, 80, -240, palette::blueDark, 1.8, 4.2);
        break;
    }
}

// Reference picture split from the live picture. The live part shows the
// landscape, the reference part is the warm, hatched side.
enum class Split { LeftRight, RightLeft, TopBottom, BottomTop };

void splitIcon(QPainter& p, Split split)
{
    // reference starts as the whole frame. The switch then moves one of its edges to the centre
    // line, leaving the half that holds the reference picture.
    const QRectF frame(2.5, 4.5, 19, 15);
    // Left/right splits need a vertical split line; top/bottom splits need a horizontal one.
    const bool vertical = split == Split::LeftRight || split == Split::RightLeft;
    QRectF reference = frame;
    switch (split) {
    case Split::LeftRight: reference.setLeft(frame.center().x()); break;   // live left, reference right
    case Split::RightLeft: reference.setRight(frame.center().x()); break;  // reference left, live right
    case Split::TopBottom: reference.setTop(frame.center().y()); break;    // live top, reference below
    case Split::BottomTop: reference.setBottom(frame.center().y()); break; // reference top, live below
    }
    // The live landscape fills the whole frame, then the reference half is filled over it.
    // setClipRect replaces the frame clip with the reference half, so the hatch lines land only
    // there.
    p.save();
    p.setClipRect(frame);
    paintLandscape(p, frame);
    p.fillRect(reference, QColor(0xf6, 0xd9, 0xa8));
    p.setClipRect(reference);
    QPen hatch(QColor(0xc4, 0x8a, 0x52), 1.0);
    p.setPen(hatch);
    // Each line rises 16 to the right over the frame's height, and d steps by 3 from -20 to 28.
    // The lines' feet then run from x -17.5 to 30.5, so lines cross whichever half is the
    // reference.
    for (qreal d = -20; d < 30; d += 3)
        p.drawLine(QPointF(frame.left() + d, frame.bottom()), QPointF(frame.left() + d + 16, frame.top()));
    // restore drops the clip before the frame outline and the split line, which reach outside the
    // frame.
    p.restore();
    p.setPen(outlinePen(kOutline));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);
    // The split line with its drag handles.
    if (vertical) {
        const qreal x = frame.center().x();
        // The vertical split line overshoots the frame by 2.5 at top and bottom. The two heads
        // point inwards from the frame edges as drag handles.
        stroke(p, QPointF(x, frame.top() - 2.5), QPointF(x, frame.bottom() + 2.5), palette::red, 1.6, Qt::FlatCap);
        fillHead(p, QPointF(x, frame.top() + 0.5), QPointF(0, 1), 2.6, palette::red);
        fillHead(p, QPointF(x, frame.bottom() - 0.5), QPointF(0, -1), 2.6, palette::red);
    } else {
        const qreal y = frame.center().y();
        // The horizontal split line spans nearly the whole icon, from 0.5 to 23.5.
        stroke(p, QPointF(0.5, y), QPointF(23.5, y), palette::red, 1.6, Qt::FlatCap);
        fillHead(p, QPointF(frame.left() + 0.5, y), QPointF(1, 0), 2.6, palette::red);
        fillHead(p, QPointF(frame.right() - 0.5, y), QPointF(-1, 0), 2.6, palette::red);
    }
}

// Three horizontal sliders.
void sliders(QPainter& p)
{
    // Knob x positions for the three tracks, which sit at y 5.5, 12 and 18.5. Each track is an ink
    // stroke with metal over it, and each knob is a 4 x 6 rounded box centred on its x.
    const qreal knobs[] = {8, 15, 11};
    for (int i = 0; i < 3; ++i) {
        const qreal y = 5.5 + i * 6.5;
        stroke(p, QPointF(3, y), QPointF(21, y), palette::ink, 3.0);
        stroke(p, QPointF(3, y), QPointF(21, y), palette::metal, 1.2);
        p.setPen(outlinePen(1.1));
        p.setBrush(i == 0 ? palette::yellow : i == 1 ? palette::blue : palette::green);
        p.drawRoundedRect(QRectF(knobs[i] - 2, y - 3, 4, 6), 1, 1);
    }
}

void crossHair(QPainter& p, const QColor& colour, qreal arm)
{
    // Centred on the icon centre; arm is the half-length of each bar.
    const QPointF c(12, 12);
    stroke(p, c - QPointF(arm, 0), c + QPointF(arm, 0), colour, 2.0, Qt::FlatCap);
    stroke(p, c - QPointF(0, arm), c + QPointF(0, arm), colour, 2.0, Qt::FlatCap);
}

// A faint screen behind the overlay marks, so the marks read as laid over
// the video.
void overlayScreen(QPainter& p)
{
    p.setPen(outlinePen(1.0));
    p.setBrush(QColor(0xdf, 0xe6, 0xee));
    p.drawRoundedRect(QRectF(1.5, 2.5, 21, 19), 1.5, 1.5);
}

// Brackets at the four corners of a square round the icon's centre: the
// frame of an area or of the focus field.
void cornerBrackets(QPainter& p, const QPen& pen, qreal halfSide, qreal arm)
{
    // For each of the four sign pairs, the corner lies halfSide from (12, 12) in both axes, and
    // both arms run back towards the centre by arm. Example: halfSide 6.5 and arm 3.5 give the
    // top-left bracket from (9, 5.5) to (5.5, 5.5) to (5.5, 9).
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
            const QPointF corner(12 + sx * halfSide, 12 + sy * halfSide);
            QPainterPath bracket;
            bracket.moveTo(corner - QPointF(sx * arm, 0));
            bracket.lineTo(corner);
            bracket.lineTo(corner - QPointF(0, sy * arm));
            p.drawPath(bracket);
        }
    }
}

// The reference picture laid over the live one, see-through by opacity.
void translucentReference(QPainter& p, const QRectF& r, qreal opacity)
{
    // The opacity is set between save and restore, so it applies to this fill alone and not to the
    // outlines that callers draw next.
    p.save();
    p.setOpacity(opacity);
    p.fillRect(r, kReferenceTone);
    p.restore();
}

void tooth(QPainter& p, qreal rootLength)
{
    QPainterPath t;
    // The neck lies 9 below the crown top, at 12.5, and the two top bumps meet at (12, 4.7).
    // rootLength sets how far the roots reach below the neck: 8 ends them at 20.5 and 3 at 15.5,
    // while the notch between them stays at neck + 1.5.
    const qreal top = 3.5;
    const qreal neck = top + 9;
    t.moveTo(5, top + 3);
    t.cubicTo(QPointF(5, top - 0.5), QPointF(9, top - 0.5), QPointF(12, top + 1.2));
    t.cubicTo(QPointF(15, top - 0.5), QPointF(19, top - 0.5), QPointF(19, top + 3));
    t.cubicTo(QPointF(19, neck - 2), QPointF(17.5, neck), QPointF(17, neck + rootLength * 0.3));
    t.lineTo(16, neck + rootLength);
    t.lineTo(14, neck + rootLength);
    t.lineTo(12.8, neck + 1.5);
    t.lineTo(11.2, neck + 1.5);
    t.lineTo(10, neck + rootLength);
    t.lineTo(8, neck + rootLength);
    t.lineTo(7, neck + rootLength * 0.3);
    t.cubicTo(QPointF(6.5, neck), QPointF(5, neck - 2), QPointF(5, top + 3));
    t.closeSubpath();
    fillOutlined(p, t, palette::paper, kOutline);
    // A metal line across the neck at y 12, above the notch where the roots part.
    p.setPen(QPen(palette::metal, 1.0));
    p.drawLine(QPointF(7.5, neck - 0.5), QPointF(16.5, neck - 0.5));
}

void ear(QPainter& p)
{
    // The outer ear is one closed curve filled in a skin tone. The inner fold is an open curve,
    // stroked with no brush, so it reads as a line.
    QPainterPath outer;
    outer.moveTo(8, 18);
    outer.cubicTo(QPointF(3, 12), QPointF(5, 2.5), QPointF(12.5, 2.5));
    outer.cubicTo(QPointF(19, 2.5), QPointF(21, 8), QPointF(19, 12));
    outer.cubicTo(QPointF(17, 15), QPointF(15, 15), QPointF(14.5, 18.5));
    outer.cubicTo(QPointF(14, 21.5), QPointF(10, 22), QPointF(8, 18));
    outer.closeSubpath();
    fillOutlined(p, outer, QColor(0xf3, 0xc3, 0x9e), kOutline);
    QPainterPath inner;
    inner.moveTo(9.5, 9);
    inner.cubicTo(QPointF(9.5, 5.5), QPointF(16, 5), QPointF(16, 9));
    inner.cubicTo(QPointF(16, 11.5), QPointF(12.5, 11.5), QPointF(12.5, 14.5));
    QPen pen(QColor(0x9c, 0x5b, 0x3a), 1.4);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(inner);
}

// ---- mode tool bar ---------------------------------------------------------

void drawModeCompare(QPainter& p)
{
    // The live picture sits top-left and the translucent reference overlaps it from (8.5, 10.5).
    // The reference's frame and a brown ring follow on top.
    framedLandscape(p, QRectF(1.5, 2.5, 14, 11));
    // The reference laid over it, half transparent.
    translucentReference(p, QRectF(8.5, 10.5, 14, 11), 0.55);
    p.setPen(outlinePen(kOutline));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(8.5, 10.5, 14, 11));
    p.setPen(QPen(palette::brown, 1.0));
    p.drawEllipse(QPointF(15.5, 16), 2.6, 2.6);
}

void drawModeCross(QPainter& p)
{
    // A radius-7 circle with four bars that stop 3 short of the centre (at 9 and 15), leaving room
    // for the ink dot.
    p.setPen(QPen(kOverlayRed, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 7, 7);
    stroke(p, QPointF(1.5, 12), QPointF(9, 12), kOverlayRed, 1.8, Qt::FlatCap);
    stroke(p, QPointF(15, 12), QPointF(22.5, 12), kOverlayRed, 1.8, Qt::FlatCap);
    stroke(p, QPointF(12, 1.5), QPointF(12, 9), kOverlayRed, 1.8, Qt::FlatCap);
    stroke(p, QPointF(12, 15), QPointF(12, 22.5), kOverlayRed, 1.8, Qt::FlatCap);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::ink);
    p.drawEllipse(QPointF(12, 12), 1.3, 1.3);
}

void drawModeVideoCtrl(QPainter& p)
{
    sliders(p);
}

void drawModeDraw(QPainter& p)
{
    p.save();
    p.translate(12, 12);
    p.rotate(-45);
    // The ruler is centred on the icon and turned -45 degrees about the centre, so it lies corner
    // to corner. save/restore keep the rotation local.
    ruler(p, QRectF(-12, -4, 24, 8));
    p.restore();
}

void drawModeDeviceCtrl(QPainter& p)
{
    // A full-size gear with a blue hub dot over its axle hole.
    gear(p, QPointF(12, 12), 10, 7.2, palette::metal);
    p.setPen(QPen(palette::ink, 1.0));
    p.setBrush(palette::blue);
    p.drawEllipse(QPointF(12, 12), 1.6, 1.6);
}

void drawModeSceneCtrl(QPainter& p)
{
    framedLandscape(p, QRectF(1.5, 2.5, 17, 14));
    // A small gear drawn last over the picture's bottom-right corner.
    gear(p, QPointF(18, 18), 5.2, 3.6, palette::metal);
}

// ---- player ----------------------------------------------------------------

void drawMediaPlay(QPainter& p)
{
    // The triangle's outline is a darker green with round joins, so the corners come out soft.
    p.setPen(QPen(QColor(0x1f, 0x6e, 0x2e), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(palette::green);
    p.drawPath(polygon({{6.5, 3.5}, {20, 12}, {6.5, 20.5}}));
}

void drawMediaPause(QPainter& p)
{
    p.setPen(QPen(palette::blueDark, 1.3));
    p.setBrush(palette::blue);
    p.drawRoundedRect(QRectF(5.5, 4.5, 4.8, 15), 1, 1);
    p.drawRoundedRect(QRectF(13.7, 4.5, 4.8, 15), 1, 1);
}

void drawMediaStop(QPainter& p)
{
    p.setPen(QPen(palette::blueDark, 1.3));
    p.setBrush(palette::blue);
    p.drawRoundedRect(QRectF(5, 5, 14, 14), 1.5, 1.5);
}

void drawMediaRepeat(QPainter& p)
{
    const QPointF c(12, 12);
    const QColor green(0x1f, 0x7e, 0x34);
    // Two clockwise half circles: the first runs from 200 to 20 degrees, the second from 20 round
    // to -160, that is 200. Each ends where the other starts, and each shortened end leaves room
    // for its head.
    curvedArrow(p, c, 7.5, 200, -180, green, 2.4, 5.0);
    curvedArrow(p, c, 7.5, 20, -180, green, 2.4, 5.0);
}

void drawFilmStrip(QPainter& p, const QRectF& r)
{
    // Sprocket holes every 3 units from 1.5 below the top, along both edges. Then come two frames,
    // one in each half, with a 1.4 gap around the centre line: the first ends at centre - 0.7 and
    // the second starts at centre + 0.7.
    fillOutlined(p, roundedRect(r, 1), palette::slate, 1.1);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::paper);
    for (qreal y = r.top() + 1.5; y < r.bottom() - 1; y += 3) {
        p.drawRect(QRectF(r.left() + 1, y, 1.6, 1.6));
        p.drawRect(QRectF(r.right() - 2.6, y, 1.6, 1.6));
    }
    p.setBrush(palette::blueLight);
    p.drawRect(QRectF(r.left() + 3.6, r.top() + 1.5, r.width() - 7.2, r.height() / 2 - 2.2));
    p.drawRect(QRectF(r.left() + 3.6, r.center().y() + 0.7, r.width() - 7.2, r.height() / 2 - 2.2));
}

void drawMediaExit(QPainter& p)
{
    drawFilmStrip(p, QRectF(2.5, 1.5, 12, 18));
    // The badge is drawn last at (17, 17), over the strip's bottom-right corner, the same as on
    // the other exit buttons.
    drawExitBadge(p, QPointF(17, 17), kExitBadge);
}

// ---- filters ---------------------------------------------------------------

void drawFilterOriginal(QPainter& p) { filteredPicture(p, Filter::None); }
void drawFilterGrey(QPainter& p) { filteredPicture(p, Filter::Grey); }
// Edge and HighPass differ only in the kernel's centre weight and Edge's doubling, so their icons
// look alike apart from contrast.
void drawFilterEdge(QPainter& p) { filteredPicture(p, Filter::Edge); }

void drawFilterHighPass(QPainter& p) { filteredPicture(p, Filter::HighPass); }

void drawFilterBinary(QPainter& p) { filteredPicture(p, Filter::Binary); }
void drawFilterComplement(QPainter& p) { filteredPicture(p, Filter::Complement); }

void drawFilterExit(QPainter& p)
{
    // The wand runs from the bottom-left up to (12, 8.5), with a large sparkle and a small one
    // above its tip.
    wand(p, QPointF(2.5, 19), QPointF(12, 8.5));
    sparkle(p, QPointF(15, 5), 4);
    sparkle(p, QPointF(8, 3.5), 2.3);
    drawExitBadge(p, QPointF(17, 17), kExitBadge);
}

// ---- cross overlays --------------------------------------------------------

void drawCrossCross(QPainter& p)
{
    // The light screen comes first, so the red marks lie over it.
    overlayScreen(p);
    crossHair(p, kOverlayRed, 7.5);
}

void drawCrossArea(QPainter& p)
{
    overlayScreen(p);
    // Flat caps and a miter join give the brackets square ends and sharp corners.
    QPen pen(kOverlayRed, 2.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    cornerBrackets(p, pen, 6.5, 3.5);
}

void drawCrossRect(QPainter& p)
{
    overlayScreen(p);
    p.setPen(QPen(kOverlayRed, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4, 6, 16, 12));  // 4 : 3
}

void drawCrossCircle(QPainter& p)
{
    overlayScreen(p);
    p.setPen(QPen(kOverlayRed, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
}

void drawCrossLineColour(QPainter& p)
{
    colourPalette(p, QRectF(1.5, 5.5, 17, 14));
    // The colour goes to the marks.
    stroke(p, QPointF(19.5, 1.5), QPointF(19.5, 11.5), kOverlayRed, 1.8, Qt::FlatCap);
    // Together with the vertical stroke, this forms a red cross beside the palette, centred at
    // (19.5, 6.5).
    stroke(p, QPointF(14.5, 6.5), QPointF(23.5, 6.5), kOverlayRed, 1.8, Qt::FlatCap);
}

void drawCrossClear(QPainter& p)
{
    // Marks being rubbed out.
    crossHair(p, QColor(0xea, 0x8a, 0x80), 8);
    // The eraser is drawn after the faded cross, so it lies over the marks it rubs out.
    eraser(p);
}

// ---- comparison ------------------------------------------------------------

void drawAssignWindowPicture(QPainter& p)
{
    // A window with a blue title bar inset 0.7 inside its outline, holding a framed landscape.
    fillOutlined(p, roundedRect(QRectF(1.5, 2.5, 21, 18), 1.5), palette::paper, kOutline);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::blue);
    p.drawRect(QRectF(2.2, 3.2, 19.6, 3.3));
    framedLandscape(p, QRectF(4.5, 8.5, 15, 10));
}

void drawAssignFile(QPainter& p)
{
    openFolder(p);
}

void drawCompareOverlay(QPainter& p)
{
    framedLandscape(p, QRectF(2.5, 4.5, 19, 15));
    // The whole reference laid over the live picture, half transparent.
    translucentReference(p, QRectF(3.2, 5.2, 17.6, 13.6), 0.5);
    QPen pen(palette::brown, 1.3);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A brown ring seen through the translucent overlay.
    p.drawEllipse(QPointF(14.5, 12), 3.6, 3.6);
}

void drawSplitLeftRight(QPainter& p) { splitIcon(p, Split::LeftRight); }
void drawSplitRightLeft(QPainter& p) { splitIcon(p, Split::RightLeft); }
void drawSplitTopBottom(QPainter& p) { splitIcon(p, Split::TopBottom); }
void drawSplitBottomTop(QPainter& p) { splitIcon(p, Split::BottomTop); }

void drawKnockoutColour(QPainter& p)
{
    // A colour swatch whose colour turns transparent.
    fillOutlined(p, roundedRect(QRectF(1.5, 6.5, 11, 11), 1), palette::blue, kOutline);
    // The transparent half: a 10 x 11 checker with cells of 2.5. Its rounded outline is drawn
    // after it, over the cells.
    checker(p, QRectF(12.5, 6.5, 10, 11), 2.5);
    p.setPen(outlinePen(kOutline));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(12.5, 6.5, 10, 11), 1, 1);
    // The arrow runs under both swatches, from the colour to the transparent side.
    arrow(p, QPointF(5, 21.5), QPointF(19, 21.5), palette::ink, 1.4, 3.4);
    // Dropper picking the colour.
    p.save();
    // The dropper is drawn in its own rotated frame: a tube 9 long, then a wider slate bulb from 8
    // to 13 along it. Turning by -45 degrees about (7, 12) makes the bulb point up and to the
    // right.
    p.translate(7, 12);
    p.rotate(-45);
    fillOutlined(p, roundedRect(QRectF(0, -1.3, 9, 2.6), 1), palette::metal, 1.0);
    fillOutlined(p, roundedRect(QRectF(8, -2.4, 5, 4.8), 1.5), palette::slate, 1.0);
    p.restore();
}

void drawCombineNone(QPainter& p)
{
    // The snapshot takes the picture as it is shown, overlay included.
    translucentReference(p, QRectF(11.5, 1.5, 11, 9), 0.8);
    p.setPen(outlinePen(1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(11.5, 1.5, 11, 9));
    // The camera is drawn last, so it overlaps the panel's lower-left corner.
    camera(p, QRectF(1.5, 9.5, 17, 12));
}

// ---- video controls --------------------------------------------------------

void drawTurnAsDelivered(QPainter& p) { flipIcon(p, Flip::AsDelivered); }
void drawTurnUpsideDown(QPainter& p) { flipIcon(p, Flip::UpsideDown); }
void drawTurnRound(QPainter& p) { flipIcon(p, Flip::Turned); }
void drawTurnMirrored(QPainter& p) { flipIcon(p, Flip::Mirrored); }

void drawBrightness(QPainter& p)
{
    // A sun of radius 5 with rays 3 long.
    sun(p, QPointF(12, 12), 5, 3);
}

void drawContrast(QPainter& p)
{
    const QPointF c(12, 12);
    const qreal r = 8.5;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::paper);
    p.drawEllipse(box);
    p.setBrush(palette::ink);
    // Angles in sixteenths: starting at -90 (six o'clock) and sweeping 180 counter-clockwise
    // through three o'clock, so the right half is ink and the left half stays paper.
    p.drawPie(box, -90 * 16, 180 * 16);
    p.setPen(outlinePen(1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box);
}

void drawExposure(QPainter& p)
{
    exposureSign(p);
}

// ---- measurement -----------------------------------------------------------

void drawLockFrame(QPainter& p)
{
    framedLandscape(p, QRectF(1.5, 2.5, 17, 13));
    // The padlock is drawn over the frame's bottom-right corner.
    padlock(p, QPointF(13.5, 10.5));
}

void drawLoadPicture(QPainter& p)
{
    openFolder(p);
}

void drawSaveDisk(QPainter& p)
{
    floppy(p, QRectF(3.5, 3.5, 17, 17));
}

void drawCopy(QPainter& p)
{
    twoSheets(p);
}

void drawSetScale(QPainter& p)
{
    ruler(p, QRectF(1.5, 4.5, 21, 7));
    gear(p, QPointF(16.5, 16.5), 6, 4.2, palette::metal);
}

void drawShowInfo(QPainter& p)
{
    // An "i": a paper dot at y 7 over a rounded stem from 10 to 18, both on the blue disc.
    const QPointF c(12, 12);
    p.setPen(QPen(palette::blueDark, 1.3));
    p.setBrush(palette::blue);
    p.drawEllipse(c, 9.5, 9.5);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::paper);
    p.drawEllipse(QPointF(12, 7), 1.6, 1.6);
    p.drawRoundedRect(QRectF(10.5, 10, 3, 8), 0.8, 0.8);
}

void drawDrawStyle(QPainter& p)
{
    // An angle with its arc: the shapes to measure; the small triangle says
    // that a menu opens.
    const QPointF vertex(3, 17);
    stroke(p, vertex, QPointF(19, 17), palette::ink, 1.8);
    stroke(p, vertex, QPointF(13, 3.5), palette::ink, 1.8);
    p.setPen(QPen(palette::red, 1.4));
    p.setBrush(Qt::NoBrush);
    // The arc spans 0 to 54 degrees. The second leg rises 13.5 over 10, and atan(1.35) ≈ 53.5
    // degrees, so the arc reaches it.
    p.drawArc(QRectF(vertex.x() - 7, vertex.y() - 7, 14, 14), 0, 54 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::ink);
    // The same drop-down triangle that menuMark draws for the style pictures.
    p.drawPath(polygon({{15.5, 19.5}, {22.5, 19.5}, {19, 23}}));
}

void drawOverlap(QPainter& p)
{
    // Rectangle, circle and line overlap, each in its own colour.
    p.setPen(QPen(palette::blueDark, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 2.5, 12, 10));
    p.setPen(QPen(palette::red, 1.8));
    p.drawEllipse(QPointF(14.5, 14.5), 7, 7);
    stroke(p, QPointF(3, 21), QPointF(12, 16), palette::green, 1.8);
}

void drawUndo(QPainter& p) { undoArrow(p, false); }
void drawRedo(QPainter& p) { undoArrow(p, true); }

void drawSetColour(QPainter& p)
{
    colourPalette(p, QRectF(1.5, 3.5, 21, 17));
}

void drawClearFrame(QPainter& p)
{
    eraser(p);
}

// ---- measurement shape styles ----------------------------------------------
// Each style picture shows the shape in the measuring blue with the points
// the user places as small white dots, and the drop-down mark of the style
// button in the bottom right corner (the pictures replace the button's own).

const QColor kShapeBlue = palette::blueDark;
// Pen width shared by the style pictures' outlines and legs.
constexpr qreal kShapePen = 1.8;

// Drop-down triangle, 7 wide and pointing down, in the bottom-right corner. It is drawn last in
// each style picture, so it lies over the shape.
void menuMark(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(palette::ink);
    p.drawPath(polygon({{15.5, 19.5}, {22.5, 19.5}, {19, 23}}));
}

// Outlined paper dots of radius 1.8. Callers draw them after the shape, so they sit on its lines.
void placedPoints(QPainter& p, std::initializer_list<QPointF> points)
{
    p.setPen(outlinePen(1.0));
    p.setBrush(palette::paper);
    for (const QPointF& pt : points)
        p.drawEllipse(pt, 1.8, 1.8);
}

// Sets the pen and no brush, and leaves both on the painter for the caller's next drawEllipse or
// drawRect.
void shapePen(QPainter& p)
{
    p.setPen(QPen(kShapeBlue, kShapePen));
    p.setBrush(Qt::NoBrush);
}

// Degrees are converted to Qt's sixteenths and truncated; positive spans run counter-clockwise.
void angleArc(QPainter& p, QPointF vertex, qreal r, qreal fromDeg, qreal spanDeg)
{
    p.setPen(QPen(palette::red, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(vertex.x() - r, vertex.y() - r, 2 * r, 2 * r), int(fromDeg * 16), int(spanDeg * 16));
}

void drawStyleNone(QPainter& p)
{
    // The plain pointer: nothing is measured.
    fillOutlined(p, polygon({{5, 2}, {5, 16.5}, {8.6, 13.2}, {11.2, 18.8}, {13.6, 17.7}, {11.1, 12.3}, {15.8, 12.1}}),
                 palette::paper, 1.3);
    menuMark(p);
}

void drawStyleLine(QPainter& p)
{
    stroke(p, QPointF(3, 17), QPointF(18, 4), kShapeBlue, 2.2);
    placedPoints(p, {{3, 17}, {18, 4}});
    menuMark(p);
}

void drawStyleCircle2(QPainter& p)
{
    shapePen(p);
    p.drawEllipse(QPointF(10.5, 10.5), 8, 8);
    // A diameter through the two placed points. Each point is 5.7 from the centre in both axes,
    // and 5.7 * sqrt(2) ≈ 8.06, so both lie on the radius-8 circle.
    stroke(p, QPointF(4.8, 16.2), QPointF(16.2, 4.8), kShapeBlue, 1.2);
    placedPoints(p, {{4.8, 16.2}, {16.2, 4.8}});
    menuMark(p);
}

void drawStyleCircle3(QPainter& p)
{
    const QPointF c(10.5, 10.5);
    shapePen(p);
    p.drawEllipse(c, 8, 8);
    // Three points, 115 degrees apart, on the circle.
    placedPoints(p, {onCircle(c, 8, 100), onCircle(c, 8, 215), onCircle(c, 8, 330)});
    menuMark(p);
}

void drawStyleEllipse(QPainter& p)
{
    const QRectF box(1.5, 4, 19, 12);
    // The dashed box shows the ellipse's bounding rectangle, whose opposite corners are the two
    // placed points.
    dashedRect(p, box);
    shapePen(p);
    p.drawEllipse(box);
    placedPoints(p, {box.topLeft(), box.bottomRight()});
    menuMark(p);
}

void drawStyleSquare(QPainter& p)
{
    const QRectF box(3, 3, 14, 14);
    shapePen(p);
    p.drawRect(box);
    placedPoints(p, {box.topLeft(), box.bottomRight()});
    menuMark(p);
}

void drawStyleRectangle(QPainter& p)
{
    const QRectF box(2, 5.5, 18, 10);
    shapePen(p);
    p.drawRect(box);
    placedPoints(p, {box.topLeft(), box.bottomRight()});
    menuMark(p);
}

void drawStyleAngle3(QPainter& p)
{
    const QPointF vertex(3, 16), a(19, 16), b(13, 3);
    stroke(p, a, vertex, kShapeBlue, kShapePen);
    stroke(p, vertex, b, kShapeBlue, kShapePen);
    // The arc starts on the first leg (0 degrees) and spans 52 degrees. The second leg rises 13
    // over 10, and atan(1.3) ≈ 52.4 degrees.
    angleArc(p, vertex, 7, 0, 52);
    placedPoints(p, {a, vertex, b});
    menuMark(p);
}

void drawStyleFillet3(QPainter& p)
{
    // The path turns at the middle point; the dashed line carries the first
    // segment on, and the arc is the turn between the two.
    const QPointF start(2, 16), turn(10, 10), end(20, 11);
    stroke(p, start, turn, kShapeBlue, kShapePen);
    stroke(p, turn, end, kShapeBlue, kShapePen);
    QPen dash(palette::ink, 1.1, Qt::CustomDashLine);
    dash.setDashPattern({2.0, 1.6});
    p.setPen(dash);
    // Dashed continuation: start to turn is (8, -6), and turn + (8, -6) = (18, 4).
    p.drawLine(turn, QPointF(18, 4));
    // The arc runs from about the second segment's direction (-6 degrees) up to the dashed
    // continuation: -6 + 43 = 37, and atan(6/8) ≈ 36.9 degrees.
    angleArc(p, turn, 6, -6, 43);
    placedPoints(p, {start, turn, end});
    menuMark(p);
}

void drawStyleAngle4(QPainter& p)
{
    // Two separate lines; the angle is where they would cross.
    const QPointF a1(2, 13), a2(19, 6), b1(5, 2), b2(13, 18);
    stroke(p, a1, a2, kShapeBlue, kShapePen);
    stroke(p, b1, b2, kShapeBlue, kShapePen);
    angleArc(p, QPointF(8.4, 10.4), 5, -22, -95);
    placedPoints(p, {a1, a2, b1, b2});
    menuMark(p);
}

// ---- editor, first bar -----------------------------------------------------

void drawNormalMode(QPainter& p)
{
    // A plain arrow pointer with paper fill, the same outline style as the "no style" picture.
    fillOutlined(p,
                 polygon({{6, 2.5}, {6, 19}, {10, 15.2}, {13, 21.5}, {15.6, 20.3}, {12.7, 14.2}, {18, 14}}),
                 palette::paper, 1.3);
}

void drawMove(QPainter& p)
{
    const QPointF c(12, 12);
    // Four arrows 10.5 long, all starting at the centre, so their shafts join there.
    for (const QPointF d : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
        arrow(p, c, c + d * 10.5, palette::ink, 2.0, 5.0);
}

void drawNewFile(QPainter& p)
{
    sheet(p, QRectF(4.5, 2.5, 14, 19));
    // A sparkle on the sheet's bottom-right corner, drawn after the sheet so it lies on top.
    sparkle(p, QPointF(17, 17), 5.5);
}

void drawRotate(QPainter& p, bool clockwise)
{
    // A landscape picture that will stand upright after the quarter turn.
    const QRectF picture = clockwise ? QRectF(1.5, 11.5, 13, 10) : QRectF(9.5, 11.5, 13, 10);
    framedLandscape(p, picture);
    const QPointF c(12, 11);
    // Clockwise puts the picture at bottom-left with the arrow from 160 round clockwise to 20
    // degrees. Counter-clockwise mirrors this: the picture at bottom-right and the arrow from 20
    // to 160.
    if (clockwise)
        curvedArrow(p, c, 7, 160, -140, palette::blueDark, 2.2, 5);
    else
        curvedArrow(p, c, 7, 20, 140, palette::blueDark, 2.2, 5);
}

void drawRotateLeft(QPainter& p) { drawRotate(p, false); }
void drawRotateRight(QPainter& p) { drawRotate(p, true); }

void drawZoomFit(QPainter& p)
{
    p.setPen(QPen(palette::metalDark, 1.0, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 21, 21));
    framedLandscape(p, QRectF(7.5, 8.5, 9, 7));
    // One arrow per diagonal, from 5.5 off the centre in each axis out to 9.5, pointing at the
    // corners of the dashed frame.
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            arrow(p, QPointF(12 + sx * 1.5, 12 + sy * 1.5) + QPointF(sx * 4, sy * 4),
                  QPointF(12 + sx * 9.5, 12 + sy * 9.5), palette::blueDark, 1.4, 3.6);
}

void drawZoomIn(QPainter& p) { magnifierSign(p, true); }
void drawZoomOut(QPainter& p) { magnifierSign(p, false); }

void drawLineSize(QPainter& p)
{
    // top moves down by each width plus 4, so the gap between lines stays 4. Each line is centred
    // half its width below top, so top is its upper edge. Example: widths 1, 2 and 3 start at 3, 8
    // and 14.
    const qreal widths[] = {1.0, 2.0, 3.0, 4.5};
    qreal top = 3;
    for (qreal w : widths) {
        stroke(p, QPointF(3, top + w / 2), QPointF(21, top + w / 2), palette::ink, w, Qt::FlatCap);
        top += w + 4;
    }
}

void drawEditorColour(QPainter& p)
{
    colourPalette(p, QRectF(1.5, 6.5, 17, 14));
    // The pencil tip rests at (13, 12) on the palette, and the pencil rises at -60 degrees.
    pencil(p, QPointF(13, 12), -60, 12, 4);
}

void drawDeletePicture(QPainter& p)
{
    fillOutlined(p, polygon({{5.5, 7}, {18.5, 7}, {17, 21.5}, {7, 21.5}}), QColor(0x9d, 0xab, 0xbb),
                 kOutline);
    stroke(p, QPointF(9.5, 10), QPointF(10, 19), palette::ink, 1.1);
    stroke(p, QPointF(14.5, 10), QPointF(14, 19), palette::ink, 1.1);
    fillOutlined(p, roundedRect(QRectF(9.5, 2, 5, 3), 1), palette::metal, 1.1);
    // The lid is drawn after the handle, so it covers the handle's lower edge.
    fillOutlined(p, roundedRect(QRectF(3.5, 4.5, 17, 2.8), 1), QColor(0x8a, 0x98, 0xa9), 1.2);
}

void drawExitEditor(QPainter& p)
{
    // A long pencil from the bottom-left corner at -45 degrees, with the exit badge over its far
    // end.
    pencil(p, QPointF(2, 21), -45, 19, 5);
    drawExitBadge(p, QPointF(17, 17), kExitBadge);
}

// ---- editor, second bar ----------------------------------------------------

void drawOriginalSize(QPainter& p)
{
    // "1:1" in strokes.
    const QColor ink = palette::ink;
    // Each "1" is a short flag and a stem; the stems use a slightly wider pen.
    stroke(p, QPointF(4, 7.5), QPointF(6.5, 5), ink, 2.0, Qt::FlatCap);
    stroke(p, QPointF(6.5, 5), QPointF(6.5, 19), ink, 2.2, Qt::FlatCap);
    stroke(p, QPointF(17, 7.5), QPointF(19.5, 5), ink, 2.0, Qt::FlatCap);
    stroke(p, QPointF(19.5, 5), QPointF(19.5, 19), ink, 2.2, Qt::FlatCap);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::blueDark);
    p.drawEllipse(QPointF(13, 9.5), 1.5, 1.5);
    p.drawEllipse(QPointF(13, 16), 1.5, 1.5);
}

void drawText(QPainter& p)
{
    letterA(p, QPointF(12, 21), 18, palette::ink, 2.8);
}

void drawTextColour(QPainter& p)
{
    letterA(p, QPointF(12, 16.5), 14, palette::ink, 2.4);
    fillOutlined(p, roundedRect(QRectF(3.5, 18.5, 17, 4), 0.5), palette::red, 1.0);
}

void drawTextBackground(QPainter& p)
{
    fillOutlined(p, roundedRect(QRectF(2.5, 2.5, 19, 19), 1.5), palette::yellow, kOutline);
    letterA(p, QPointF(12, 18.5), 13, palette::ink, 2.4);
}

void drawTextTransparent(QPainter& p)
{
    // The checker with 3.2 cells shows the transparent background behind the letter.
    checker(p, QRectF(2.5, 2.5, 19, 19), 3.2);
    p.setPen(outlinePen(1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 2.5, 19, 19));
    letterA(p, QPointF(12, 18.5), 13, palette::ink, 2.4);
}

void drawSketch(QPainter& p)
{
    QPainterPath squiggle;
    // The squiggle ends at (14, 19), where the pencil's tip is placed afterwards.
    squiggle.moveTo(2.5, 19);
    squiggle.cubicTo(QPointF(5, 12), QPointF(8, 23), QPointF(11, 17));
    squiggle.cubicTo(QPointF(12.5, 14), QPointF(12.5, 19), QPointF(14, 19));
    QPen pen(palette::blueDark, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(squiggle);
    pencil(p, QPointF(14, 19), -55, 17, 5);
}

void drawLine(QPainter& p)
{
    stroke(p, QPointF(4, 20), QPointF(20, 4), palette::blueDark, 2.2);
    p.setPen(outlinePen(1.0));
    p.setBrush(palette::paper);
    p.drawEllipse(QPointF(4, 20), 2, 2);
    p.drawEllipse(QPointF(20, 4), 2, 2);
}

void drawRectangle(QPainter& p)
{
    p.setPen(QPen(palette::blueDark, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3, 5, 18, 14));
}

void drawEllipse(QPainter& p)
{
    p.setPen(QPen(palette::blueDark, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(2, 5, 20, 14));
}

void drawSelect(QPainter& p)
{
    dashedRect(p, QRectF(3.5, 4.5, 17, 15));
}

void drawCut(QPainter& p)
{
    // The blades cross at (12, 10): at x 12, the first blade is 0.6 along, so y = 2.5 + 0.6 * 12.5
    // = 10. Each blade is ink with a narrower metal stroke over it. The pivot dot sits there, and
    // red finger rings are drawn at the lower ends.
    stroke(p, QPointF(7.5, 2.5), QPointF(15, 15), palette::ink, 2.4);
    stroke(p, QPointF(16.5, 2.5), QPointF(9, 15), palette::ink, 2.4);
    stroke(p, QPointF(7.5, 2.5), QPointF(15, 15), palette::metal, 1.0);
    stroke(p, QPointF(16.5, 2.5), QPointF(9, 15), palette::metal, 1.0);
    p.setPen(QPen(palette::ink, 1.0));
    p.setBrush(palette::ink);
    p.drawEllipse(QPointF(12, 10), 0.9, 0.9);
    p.setPen(QPen(palette::red, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(7.5, 18.5), 3.2, 3.2);
    p.drawEllipse(QPointF(16.5, 18.5), 3.2, 3.2);
}

void drawPaste(QPainter& p)
{
    // Clipboard board, then its clip, then a sheet with lines laid over the lower right.
    fillOutlined(p, roundedRect(QRectF(3.5, 3.5, 14, 18), 1.5), palette::brown, kOutline);
    fillOutlined(p, roundedRect(QRectF(7, 1.5, 7, 4), 1), palette::metal, 1.1);
    sheet(p, QRectF(10.5, 9.5, 11, 13));
    sheetLines(p, 12.5, 19, {14.5, 17, 19.5});
}

void drawSelectionSave(QPainter& p)
{
    // The dashed selection comes first, then the floppy over its bottom-right corner.
    dashedRect(p, QRectF(2, 2, 14.5, 12.5));
    floppy(p, QRectF(10.5, 10.5, 11.5, 11.5));
}

// ---- device control --------------------------------------------------------

void drawRemote(QPainter& p)
{
    p.save();
    // The remote body is rotated -35 degrees about (9, 15). The red button and two columns of
    // paper buttons are drawn in that rotated frame.
    p.translate(9, 15);
    p.rotate(-35);
    fillOutlined(p, roundedRect(QRectF(-4, -7, 8, 15), 2), palette::slate, kOutline);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::red);
    p.drawEllipse(QPointF(0, -4), 1.5, 1.5);
    p.setBrush(palette::paper);
    for (qreal y : {0.0, 3.0, 5.8}) {
        p.drawEllipse(QPointF(-1.5, y), 0.9, 0.9);
        p.drawEllipse(QPointF(1.5, y), 0.9, 0.9);
    }
    p.restore();
    // Signal going out from its tip.
    const QPointF tip(13.5, 7.5);
    // Three arcs of radius 3.5, 6.5 and 9.5 around the tip, each from 5 to 85 degrees, which is in
    // the upper-right quarter.
    p.setPen(QPen(palette::blueDark, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (qreal r : {3.5, 6.5, 9.5})
        p.drawArc(QRectF(tip.x() - r, tip.y() - r, 2 * r, 2 * r), 5 * 16, 80 * 16);
}

void drawSnapshot(QPainter& p)
{
    camera(p, QRectF(1.5, 7.5, 21, 14));
}

void drawAutoFocus(QPainter& p)
{
    // A miter join gives the brackets sharp corners; halfSide 9 with arm 4 frames nearly the whole
    // icon.
    QPen pen(palette::ink, 2.0);
    pen.setJoinStyle(Qt::MiterJoin);
    cornerBrackets(p, pen, 9, 4);
    p.setPen(QPen(palette::green, 1.8));
    p.drawEllipse(QPointF(12, 12), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::green);
    p.drawEllipse(QPointF(12, 12), 1.3, 1.3);
}

// Magnifier with one, two or three level bars: low, normal and high
// magnification.
void magnificationLevel(QPainter& p, int level)
{
    // Bar heights grow by 3.5 (4, 7.5 and 11), all standing on y 22 and spaced 3.7 apart. Bars
    // with an index below level are blue and the rest paper. Example: level 2 fills the 4 and 7.5
    // bars.
    magnifier(p, QPointF(7.5, 7.5), 5);
    for (int i = 0; i < 3; ++i) {
        const qreal h = 4 + i * 3.5;
        const QRectF bar(12.5 + i * 3.7, 22 - h, 2.8, h);
        p.setPen(QPen(palette::ink, 0.9));
        p.setBrush(i < level ? palette::blue : palette::paper);
        p.drawRect(bar);
    }
}

void drawMagnificationNormal(QPainter& p) { magnificationLevel(p, 2); }
void drawMagnificationLow(QPainter& p) { magnificationLevel(p, 1); }
void drawMagnificationHigh(QPainter& p) { magnificationLevel(p, 3); }

void drawZeroPosition(QPainter& p)
{
    // Back to the starting position: axes with an arrow home to the origin.
    stroke(p, QPointF(4, 2.5), QPointF(4, 20), palette::ink, 1.6, Qt::FlatCap);
    stroke(p, QPointF(4, 20), QPointF(21.5, 20), palette::ink, 1.6, Qt::FlatCap);
    p.setPen(outlinePen(1.0));
    p.setBrush(palette::red);
    // A red dot away from the origin, with an arrow from it back to the corner where the axes
    // meet.
    p.drawEllipse(QPointF(17, 6.5), 2.2, 2.2);
    arrow(p, QPointF(15, 8.5), QPointF(5.5, 18.5), palette::blueDark, 1.8, 4.5);
}

void drawMoveStep(QPainter& p)
{
    // A double arrow with three cross ticks marking the steps along it.
    arrow(p, QPointF(2, 12), QPointF(22, 12), palette::blueDark, 1.8, 4.5, true);
    for (qreal x : {7.5, 12.0, 16.5})
        stroke(p, QPointF(x, 8), QPointF(x, 16), palette::ink, 1.4, Qt::FlatCap);
}

void drawLight(QPainter& p)
{
    // Five rays, one every 40 degrees from 10 to 170, between radii 8.5 and 10.8 around the bulb
    // centre.
    for (int i = 0; i < 5; ++i) {
        const qreal deg = 10 + i * 40;
        stroke(p, onCircle(QPointF(12, 9.5), 8.5, deg), onCircle(QPointF(12, 9.5), 10.8, deg),
               palette::yellow.darker(130), 1.4);
    }
    // The bulb outline closes across y 17, where the metal base drawn afterwards covers the seam.
    QPainterPath bulb;
    bulb.moveTo(9, 17);
    bulb.cubicTo(QPointF(9, 13.5), QPointF(5.5, 12.5), QPointF(5.5, 9));
    bulb.cubicTo(QPointF(5.5, 5.4), QPointF(8.5, 3), QPointF(12, 3));
    bulb.cubicTo(QPointF(15.5, 3), QPointF(18.5, 5.4), QPointF(18.5, 9));
    bulb.cubicTo(QPointF(18.5, 12.5), QPointF(15, 13.5), QPointF(15, 17));
    bulb.closeSubpath();
    fillOutlined(p, bulb, palette::yellow, kOutline);
    fillOutlined(p, roundedRect(QRectF(8.8, 17, 6.4, 4.6), 1), palette::metal, 1.1);
    stroke(p, QPointF(9.5, 19.3), QPointF(14.5, 19.3), palette::metalDark, 0.9);
}

// ---- scene control ---------------------------------------------------------

void drawAutoGainExposure(QPainter& p)
{
    sun(p, QPointF(9.5, 9.5), 4, 2.2);
    // Badge "A": automatic.
    p.setPen(QPen(palette::blueDark, 1.0));
    p.setBrush(palette::blue);
    p.drawEllipse(QPointF(17, 17), 6, 6);
    // A paper "A" on the blue badge disc at the bottom right, drawn after the disc.
    letterA(p, QPointF(17, 20.6), 7.4, palette::paper, 1.7);
}

void drawGain(QPainter& p)
{
    // Amplifier: a triangle with rising bars after it.
    fillOutlined(p, polygon({{2.5, 4.5}, {12, 12}, {2.5, 19.5}}), palette::metal, kOutline);
    // Rising bars 5, 9.5 and 14 high, all standing on y 21, after the amplifier triangle.
    for (int i = 0; i < 3; ++i) {
        const qreal h = 5 + i * 4.5;
        p.setPen(QPen(palette::ink, 0.9));
        p.setBrush(palette::green);
        p.drawRect(QRectF(13.5 + i * 3.3, 21 - h, 2.5, h));
    }
}

void drawSceneExposure(QPainter& p)
{
    exposureSign(p);
}

void drawSceneNormal(QPainter& p)
{
    framedLandscape(p, QRectF(2.5, 4.5, 19, 15));
}

void drawSceneThroat(QPainter& p)
{
    // Open mouth: lips, dark throat, uvula and tongue.
    p.setPen(outlinePen(1.2));
    // Layers from the outside in: lips, dark throat, tongue at the bottom, uvula hanging from the
    // top, and the band of teeth across the top, drawn last.
    p.setBrush(QColor(0xd8, 0x5a, 0x5a));
    p.drawEllipse(QRectF(2, 3.5, 20, 17));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5a, 0x1e, 0x24));
    p.drawEllipse(QRectF(5, 6.5, 14, 11));
    p.setBrush(palette::pink);
    p.drawEllipse(QRectF(7, 13, 10, 6));
    p.setBrush(QColor(0xef, 0x8a, 0x84));
    QPainterPath uvula;
    uvula.moveTo(10.5, 6.5);
    uvula.lineTo(13.5, 6.5);
    uvula.lineTo(13, 10);
    uvula.cubicTo(QPointF(13, 11.8), QPointF(11, 11.8), QPointF(11, 10));
    uvula.closeSubpath();
    p.drawPath(uvula);
    p.setBrush(palette::paper);
    p.drawRect(QRectF(7, 5.8, 10, 1.6));
}

// The two dental scenes differ only in rootLength: the long tooth's roots end at 20.5 and the
// short tooth's at 15.5.
void drawSceneLongTooth(QPainter& p) { tooth(p, 8); }
void drawSceneShortTooth(QPainter& p) { tooth(p, 3); }

void drawSceneEar(QPainter& p)
{
    ear(p);
}

void drawSceneEarWax(QPainter& p)
{
    ear(p);
    // Two wax blobs in the ear's hollow, drawn over the finished ear.
    p.setPen(QPen(QColor(0x6b, 0x45, 0x12), 0.9));
    p.setBrush(QColor(0xc9, 0x8b, 0x1c));
    p.drawEllipse(QPointF(13.6, 15.6), 2.4, 2.0);
    p.drawEllipse(QPointF(16.8, 10.8), 1.4, 1.2);
}

} // namespace

// ---- catalogue -------------------------------------------------------------

QImage renderToolIcon(DrawSymbol draw)
{
    // The image is filled with the window face colour, not transparency, so each icon carries its
    // own background. kToolIconSize gives its pixel size.
    QImage image(kToolIconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(palette::windowFace);
    QPainter p(&image);
    // prepare runs before every drawing routine, just as it does for the doubled image in
    // filteredLandscape.
    prepare(p);
    draw(p);
    // end() finishes the painter's work on image before the image is returned.
    p.end();
    return image;
}

// A function-local static: the list is built once, on the first call, and C++ makes that
// initialisation run once even with concurrent callers. Several names share one drawing routine,
// so those buttons look the same; for example, both save buttons use drawSaveDisk, and both copy
// buttons use drawCopy.
const QList<ToolIcon>& toolIcons()
{
    // The player's two "Left" buttons set the opposite orientations of the
    // like-named video control buttons; each shows what it does.
    static const QList<ToolIcon> icons = {
        // mode tool bar
        {QStringLiteral("ChangeModeTB_Compare"), drawModeCompare},
        {QStringLiteral("ChangeModeTB_Cross"), drawModeCross},
        {QStringLiteral("ChangeModeTB_VideoCtrl"), drawModeVideoCtrl},
        {QStringLiteral("ChangeModeTB_Draw"), drawModeDraw},
        {QStringLiteral("ChangeModeTB_DeviceCtrl"), drawModeDeviceCtrl},
        {QStringLiteral("ChangeModeTB_SceneCtrl"), drawModeSceneCtrl},
        // player
        {QStringLiteral("MediaPlay_Btn"), drawMediaPlay},
        {QStringLiteral("MediaPause_Btn"), drawMediaPause},
        {QStringLiteral("MediaStop_Btn"), drawMediaStop},
        {QStringLiteral("MediaRewind_Btn"), drawMediaRepeat},
        {QStringLiteral("MediaRightOthers_Btn"), drawTurnAsDelivered},
        {QStringLiteral("MediaRightSelf_Btn"), drawTurnUpsideDown},
        {QStringLiteral("MediaLeftOthers_Btn"), drawTurnMirrored},
        {QStringLiteral("MediaLeftSelf_Btn"), drawTurnRound},
        {QStringLiteral("MediaExit_Btn"), drawMediaExit},
        // filters
        {QStringLiteral("ImaPro_Original_Btn"), drawFilterOriginal},
        {QStringLiteral("ImaPro_GrayLevel_Btn"), drawFilterGrey},
        {QStringLiteral("ImaPro_EdgeDetection_Btn"), drawFilterEdge},
        {QStringLiteral("ImaPro_HightPassFilter_Btn"), drawFilterHighPass},
        {QStringLiteral("ImaPro_Binary_Btn"), drawFilterBinary},
        {QStringLiteral("ImaPro_Complement_Btn"), drawFilterComplement},
        {QStringLiteral("ImaPro_Exit_Btn"), drawFilterExit},
        // cross overlays
        {QStringLiteral("CrossTB_Cross"), drawCrossCross},
        {QStringLiteral("CrossTB_Area"), drawCrossArea},
        {QStringLiteral("CrossTB_Rect"), drawCrossRect},
        {QStringLiteral("CrossTB_Circle"), drawCrossCircle},
        {QStringLiteral("CrossTB_LineColor"), drawCrossLineColour},
        {QStringLiteral("CrossTB_Clear"), drawCrossClear},
        // comparison
        {QStringLiteral("CompareTB_AssignWindowsImage"), drawAssignWindowPicture},
        {QStringLiteral("CompareTB_AssignFile"), drawAssignFile},
        {QStringLiteral("CompareTB_Compare"), drawCompareOverlay},
        {QStringLiteral("CompareTB_LeftRight"), drawSplitLeftRight},
        {QStringLiteral("CompareTB_RightLeft"), drawSplitRightLeft},
        {QStringLiteral("CompareTB_TopBottom"), drawSplitTopBottom},
        {QStringLiteral("CompareTB_BottomTop"), drawSplitBottomTop},
        {QStringLiteral("CompareTB_knockoutColor"), drawKnockoutColour},
        {QStringLiteral("CompareTB_CombineNone"), drawCombineNone},
        // video controls
        {QStringLiteral("VideoCtrlTB_RightOthers"), drawTurnAsDelivered},
        {QStringLiteral("VideoCtrlTB_RightSelf"), drawTurnUpsideDown},
        {QStringLiteral("VideoCtrlTB_LeftOthers"), drawTurnRound},
        {QStringLiteral("VideoCtrlTB_LeftSelf"), drawTurnMirrored},
        {QStringLiteral("VideoCtrlTB_Brightness"), drawBrightness},
        {QStringLiteral("VideoCtrlTB_Contrast"), drawContrast},
        {QStringLiteral("VideoCtrlTB_Exposure"), drawExposure},
        // measurement
        {QStringLiteral("DrawRulerTB_LockFrame"), drawLockFrame},
        {QStringLiteral("DrawRulerTB_LoadImage"), drawLoadPicture},
        {QStringLiteral("DrawRulerTB_SaveImage"), drawSaveDisk},
        {QStringLiteral("DrawRulerTB_CopyImage"), drawCopy},
        {QStringLiteral("DrawRulerTB_SetScale"), drawSetScale},
        {QStringLiteral("DrawRulerTB_SetShowInfo"), drawShowInfo},
        {QStringLiteral("DrawRulerTB_DrawStyle"), drawDrawStyle},
        {QStringLiteral("DrawRulerTB_Overlap"), drawOverlap},
        {QStringLiteral("DrawRulerTB_Undo"), drawUndo},
        {QStringLiteral("DrawRulerTB_Redo"), drawRedo},
        {QStringLiteral("DrawRulerTB_SetColor"), drawSetColour},
        {QStringLiteral("DrawRulerTB_ClearFrame"), drawClearFrame},
        // measurement shape styles, in the order of the style menu
        {QStringLiteral("ST_None"), drawStyleNone},
        {QStringLiteral("ST_Line"), drawStyleLine},
        {QStringLiteral("ST_2PointsCircle"), drawStyleCircle2},
        {QStringLiteral("ST_3PointsCircle"), drawStyleCircle3},
        {QStringLiteral("ST_Ellipse"), drawStyleEllipse},
        {QStringLiteral("ST_Square"), drawStyleSquare},
        {QStringLiteral("ST_Rectangle"), drawStyleRectangle},
        {QStringLiteral("ST_3PointsAngle"), drawStyleAngle3},
        {QStringLiteral("ST_3PointsFillet"), drawStyleFillet3},
        {QStringLiteral("ST_4PointsAngle"), drawStyleAngle4},
        // editor, first bar
        {QStringLiteral("ImgBar_NormalMode"), drawNormalMode},
        {QStringLiteral("ImgBar_Move"), drawMove},
        {QStringLiteral("ImgBar_NewFile"), drawNewFile},
        {QStringLiteral("ImgBar_Save"), drawSaveDisk},
        {QStringLiteral("ImgBar_RotateLeft"), drawRotateLeft},
        {QStringLiteral("ImgBar_RotateRight"), drawRotateRight},
        {QStringLiteral("ImgBar_ZoomFit"), drawZoomFit},
        {QStringLiteral("ImgBar_ZoomIn"), drawZoomIn},
        {QStringLiteral("ImgBar_ZoomOut"), drawZoomOut},
        {QStringLiteral("ImgBar_Undo"), drawUndo},
        {QStringLiteral("ImgBar_Redo"), drawRedo},
        {QStringLiteral("ImgBar_LineSize"), drawLineSize},
        {QStringLiteral("ImgBar_Color"), drawEditorColour},
        {QStringLiteral("ImgBar_DeleteToolBar"), drawDeletePicture},
        {QStringLiteral("ImgBar_ExitToolBar"), drawExitEditor},
        // editor, second bar
        {QStringLiteral("ImgBar_OriginalFit"), drawOriginalSize},
        {QStringLiteral("ImgBar_Text"), drawText},
        {QStringLiteral("ImgBar_TextColor"), drawTextColour},
        {QStringLiteral("ImgBar_TextBgColor"), drawTextBackground},
        {QStringLiteral("ImgBar_TextBgTransparent"), drawTextTransparent},
        {QStringLiteral("ImgBar_Sketch"), drawSketch},
        {QStringLiteral("ImgBar_Line"), drawLine},
        {QStringLiteral("ImgBar_Rect"), drawRectangle},
        {QStringLiteral("ImgBar_Ellipse"), drawEllipse},
        {QStringLiteral("ImgBar_SelectRang"), drawSelect},
        {QStringLiteral("ImgBar_Cut"), drawCut},
        {QStringLiteral("ImgBar_Copy"), drawCopy},
        {QStringLiteral("ImgBar_Paste"), drawPaste},
        {QStringLiteral("ImgBar_SelectSave"), drawSelectionSave},
        // device control
        {QStringLiteral("DevCtrl_Remote"), drawRemote},
        {QStringLiteral("DevCtrl_SnapShot"), drawSnapshot},
        {QStringLiteral("DevCtrl_AutoFocus"), drawAutoFocus},
        {QStringLiteral("DevCtrl_Normal_X"), drawMagnificationNormal},
        {QStringLiteral("DevCtrl_Low_X"), drawMagnificationLow},
        {QStringLiteral("DevCtrl_Hi_X"), drawMagnificationHigh},
        {QStringLiteral("DevCtrl_Zero_O"), drawZeroPosition},
        {QStringLiteral("DevCtrl_MoveStep"), drawMoveStep},
        {QStringLiteral("DevCtrl_ZoomIn"), drawZoomIn},
        {QStringLiteral("DevCtrl_ZoomOut"), drawZoomOut},
        {QStringLiteral("DevCtrl_Light"), drawLight},
        // scene control
        {QStringLiteral("SceneCtrl_AGC_AEC"), drawAutoGainExposure},
        {QStringLiteral("SceneCtrl_Gain"), drawGain},
        {QStringLiteral("SceneCtrl_Exposure"), drawSceneExposure},
        {QStringLiteral("ChangeSceneModeTB_Normal"), drawSceneNormal},
        {QStringLiteral("ChangeSceneModeTB_Throat"), drawSceneThroat},
        {QStringLiteral("ChangeSceneModeTB_LongDental"), drawSceneLongTooth},
        {QStringLiteral("ChangeSceneModeTB_ShortDental"), drawSceneShortTooth},
        {QStringLiteral("ChangeSceneModeTB_Ear"), drawSceneEar},
        {QStringLiteral("ChangeSceneModeTB_EarWax"), drawSceneEarWax},
    };
    // The reference stays valid for the rest of the program, since the list is static.
    return icons;
}

} // namespace mivo::bitmaps
