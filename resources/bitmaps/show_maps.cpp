/*
 * Paints the window backgrounds, start and about pictures, the recording thumbnail and the
 * application icon. The detailed microscope is drawn in a 0..100 unit box that drawMicroscope
 * scales onto any rectangle, with base, arm, tube and stage painted in that order so later parts
 * cover earlier ones. drawLogoBlock combines halo, microscope, the product word and the product
 * line, and the render functions place it with fixed pixel boxes. Each render function makes its
 * own image and painter, calls prepare, paints and ends the painter before returning.
 */
#include "show_maps.h"

#include "style.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

namespace mivo::bitmaps {

namespace {

const QString kProductWord = QStringLiteral("Mivo");
const QString kProductLine = QStringLiteral("Mivo-CAM Viewer");

const QColor kSplashBackground{0xf5, 0xf8, 0xfc};
// Dark, so the light green text lines laid over it read well.
const QColor kAboutBand{0x1f, 0x33, 0x52};

// Creates a premultiplied ARGB image filled with one colour, which each render function then
// paints over.
QImage blankImage(int w, int h, const QColor& fill)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// ---- microscope parts, unit box 0..100 -----------------------------------

struct MicroscopeInk {
    // One outline pen for every part. Its width is in unit-box units and scales with the box: 1.4
    // in a 196 box is about 2.7 pixels.
    QPen outline;
};

// Horizontal gradient from x0 to x1, so the shading runs across the part drawn with it.
QLinearGradient blueShade(qreal x0, qreal x1)
{
    QLinearGradient g(x0, 0, x1, 0);
    g.setColorAt(0.0, palette::blue);
    g.setColorAt(1.0, palette::blueDark);
    return g;
}

void drawMicroscopeBase(QPainter& p, const MicroscopeInk& ink)
{
    p.setPen(ink.outline);
    p.setBrush(palette::logoNavy);
    p.drawRoundedRect(QRectF(16, 86, 68, 10), 4, 4);
    // Lamp under the stage.
    QRadialGradient glow(QPointF(38, 78), 8);
    glow.setColorAt(0.0, QColor(0xff, 0xf1, 0xb0));
    glow.setColorAt(1.0, palette::yellow);
    p.setBrush(glow);
    p.drawRoundedRect(QRectF(30, 76, 16, 10), 3, 3);
}

void drawMicroscopeArm(QPainter& p, const MicroscopeInk& ink)
{
    // Outer curve up and inner curve back down, closed at the foot. This gives a 10-unit-thick
    // bent arm from x 52..62 at the bottom.
    QPainterPath arm;
    arm.moveTo(62, 87);
    arm.lineTo(62, 72);
    arm.cubicTo(QPointF(78, 62), QPointF(80, 36), QPointF(62, 20));
    arm.lineTo(52, 30);
    arm.cubicTo(QPointF(64, 42), QPointF(64, 58), QPointF(52, 66));
    arm.lineTo(52, 87);
    arm.closeSubpath();
    p.setPen(ink.outline);
    p.setBrush(blueShade(52, 78));
    p.drawPath(arm);
    // Focus knob.
    p.setBrush(palette::logoTeal);
    p.drawEllipse(QPointF(68, 50), 6.5, 6.5);
    p.setBrush(palette::metal);
    p.drawEllipse(QPointF(68, 50), 2.5, 2.5);
}

void drawMicroscopeStage(QPainter& p, const MicroscopeInk& ink)
{
    // Drawn last in drawMicroscope, so the stage lies over the arm and the lower end of the tube.
    p.setPen(ink.outline);
    p.setBrush(palette::logoNavy);
    p.drawRoundedRect(QRectF(20, 64, 46, 6), 2, 2);
    p.setBrush(QColor(0xc9, 0xee, 0xf2));
    p.drawRect(QRectF(27, 61, 22, 3));
}

void drawMicroscopeTube(QPainter& p, const MicroscopeInk& ink)
{
    // The tube has its own frame: origin at (29, 5) and turned 24 deg counter-clockwise. Its
    // pieces stack down the local y axis from the eyepiece at -1 to the objective ending at 53.5.
    // save and restore keep the turn local.
    p.save();
    p.translate(29, 5);
    p.rotate(-24);
    p.setPen(ink.outline);
    // Holder joining the tube to the arm.
    p.setBrush(palette::logoNavy);
    p.drawRoundedRect(QRectF(0, 18, 22, 9), 2, 2);
    p.setBrush(palette::metal);
    p.drawRoundedRect(QRectF(-6, -1, 12, 4), 1.5, 1.5);
    p.setBrush(palette::logoNavy);
    p.drawRect(QRectF(-4.5, 3, 9, 8));
    p.setBrush(blueShade(-7, 7));
    p.drawRoundedRect(QRectF(-7, 11, 14, 28), 2, 2);
    p.setBrush(palette::logoTeal);
    p.drawRoundedRect(QRectF(-8.5, 37, 17, 5), 2, 2);
    p.setBrush(palette::metal);
    p.drawRect(QRectF(-4.5, 42, 9, 9));
    p.setBrush(palette::logoNavy);
    p.drawRect(QRectF(-3, 51, 6, 2.5));
    p.restore();
}

// Largest bold font up to pixelSize in which the word fits the box's width.
QFont fittedWordFont(const QRectF& box, int pixelSize)
{
    // Shrinks one pixel at a time until the word fits or the size reaches 8, so at 8 the word may
    // still be wider than the box.
    QFont font = logoFont(pixelSize);
    while (pixelSize > 8 && QFontMetricsF(font).horizontalAdvance(kProductWord) > box.width())
        font = logoFont(--pixelSize);
    return font;
}

void drawProductWord(QPainter& p, const QRectF& box, int pixelSize)
{
    p.setFont(fittedWordFont(box, pixelSize));
    p.setPen(palette::logoNavy);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, kProductWord);
}

void drawProductLine(QPainter& p, const QRectF& box, int pixelSize, Qt::Alignment align)
{
    p.setFont(logoFont(pixelSize, false));
    p.setPen(palette::logoTeal);
    p.drawText(box, align | Qt::AlignVCenter, kProductLine);
}

void drawAccentLine(QPainter& p, QPointF from, QPointF to)
{
    QLinearGradient g(from, to);
    g.setColorAt(0.0, palette::logoTeal);
    g.setColorAt(1.0, palette::blue);
    p.setPen(QPen(QBrush(g), 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
}

// Soft light-blue disc behind the microscope.
void drawHalo(QPainter& p, QPointF centre, qreal radius)
{
    QRadialGradient halo(centre, radius);
    halo.setColorAt(0.0, QColor(0xdd, 0xec, 0xfa));
    halo.setColorAt(0.75, QColor(0xea, 0xf3, 0xfc));
    halo.setColorAt(1.0, QColor(0xea, 0xf3, 0xfc, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, radius, radius);
}

// Microscope and the word "Mivo" with the product line under it.
void drawLogoBlock(QPainter& p, const QRectF& scopeBox, const QRectF& wordBox, int wordSize,
                   int lineSize)
{
    // The halo's radius is half the box width, centred on the microscope.
    drawHalo(p, scopeBox.center(), scopeBox.width() * 0.5);
    drawMicroscope(p, scopeBox);
    drawProductWord(p, wordBox, wordSize);
    // The product line starts at the word box's bottom, indented 2, and is 1.6 times its pixel
    // size high. For the start picture, 44 + 64 = 108 and 15 * 1.6 = 24.
    const QRectF lineBox(wordBox.left() + 2, wordBox.bottom(), wordBox.width(), lineSize * 1.6);
    drawProductLine(p, lineBox, lineSize, Qt::AlignLeft);
}

// Landscape-in-a-frame symbol in soft tones.
void drawPicturePlaceholder(QPainter& p, const QRectF& frame)
{
    // The landscape is clipped to a 6-pixel inset so the peak's and sun's shapes stay inside the
    // frame.
    const QColor edge(0xaa, 0xba, 0xcc);
    p.setPen(QPen(edge, 2.0));
    p.setBrush(QColor(0xf7, 0xf9, 0xfc));
    p.drawRoundedRect(frame, 4, 4);
    const QRectF inner = frame.adjusted(6, 6, -6, -6);
    p.save();
    p.setClipRect(inner);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd3, 0xde, 0xea));
    const qreal x = inner.left(), y = inner.top(), w = inner.width(), h = inner.height();
    p.drawPolygon(QPolygonF({QPointF(x, y + h), QPointF(x + w * 0.38, y + h * 0.38),
                             QPointF(x + w * 0.6, y + h * 0.7), QPointF(x + w * 0.75, y + h * 0.52),
                             QPointF(x + w, y + h)}));
    p.setBrush(QColor(0xe1, 0xe8, 0xf0));
    p.drawEllipse(QPointF(x + w * 0.78, y + h * 0.25), h * 0.12, h * 0.12);
    p.restore();
}

// Holes 8 wide every 15 pixels from x 6 while a whole hole fits: for width 128 that is x 6, 21,
// ..., 111, eight holes.
void drawSprocketRow(QPainter& p, qreal y, int width)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0xec, 0xf1));
    for (int x = 6; x + 8 <= width; x += 15)
        p.drawRoundedRect(QRectF(x, y, 8, 6), 1.5, 1.5);
}

// Thick stroke with a dark rim: the shape language of the small icon.
void strokeWithRim(QPainter& p, const QPainterPath& path, const QColor& colour, qreal width)
{
    // The rim pen is 2 wider than the coloured stroke drawn over it, leaving 1 pixel of ink on
    // each side.
    QPen rim(palette::ink, width + 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setBrush(Qt::NoBrush);
    p.setPen(rim);
    p.drawPath(path);
    rim.setColor(colour);
    rim.setWidthF(width);
    p.setPen(rim);
    p.drawPath(path);
}

QPainterPath line(QPointF a, QPointF b)
{
    QPainterPath path(a);
    path.lineTo(b);
    return path;
}

// Microscope reduced to a few thick parts that stay readable at 32 pixels;
// drawn on a 32 x 32 grid.
void drawSmallMicroscope(QPainter& p)
{
    // Coordinates are on the 32 x 32 grid that renderAppIcon scales. Parts drawn later, such as
    // the stage and foot lines, lie over the arm.
    QPainterPath arm(QPointF(20, 27));
    arm.lineTo(20, 23);
    arm.cubicTo(QPointF(27, 19), QPointF(27, 8), QPointF(13, 8.5));
    strokeWithRim(p, arm, palette::blue, 3.5);
    strokeWithRim(p, line(QPointF(8.5, 3.5), QPointF(13.5, 14)), palette::blue, 5.0);
    strokeWithRim(p, line(QPointF(14, 15), QPointF(15, 17)), palette::metal, 2.5);
    strokeWithRim(p, line(QPointF(7.5, 20), QPointF(21, 20)), palette::logoNavy, 2.0);
    strokeWithRim(p, line(QPointF(11.5, 25), QPointF(14.5, 25)), palette::yellow, 2.0);
    strokeWithRim(p, line(QPointF(6, 28.5), QPointF(26, 28.5)), palette::logoNavy, 2.5);
}

} // namespace

void drawMicroscope(QPainter& p, const QRectF& box)
{
    // Scales x and y separately, so a box that is not square stretches the microscope; pen widths
    // scale along with it.
    p.save();
    p.translate(box.topLeft());
    p.scale(box.width() / 100.0, box.height() / 100.0);
    QPen pen(palette::ink, 1.4);
    pen.setJoinStyle(Qt::RoundJoin);
    const MicroscopeInk ink{pen};
    drawMicroscopeBase(p, ink);
    drawMicroscopeArm(p, ink);
    drawMicroscopeTube(p, ink);
    drawMicroscopeStage(p, ink);
    p.restore();
}

QImage renderLeftWindowMap()
{
    // Exactly the size of the video area at the normal window size.
    QImage image = blankImage(400, 300, palette::logoBackground);
    // Shifting by -120 places the logo block: the microscope box at x 118 lands at -2, and the
    // word box 306..514 lands at 186..394, inside the 400 width.
    QPainter p(&image);
    prepare(p);
    p.translate(-120, 0);
    drawLogoBlock(p, QRectF(118, 22, 196, 196), QRectF(306, 58, 208, 110), 96, 19);
    drawAccentLine(p, QPointF(310, 206), QPointF(512, 206));
    p.end();
    return image;
}

QImage renderRightWindowMap()
{
    // The gradient fill covers the whole image, and the 80 x 64 placeholder is centred on (200,
    // 150).
    QImage image = blankImage(400, 300, palette::logoBackground);
    QPainter p(&image);
    prepare(p);
    QLinearGradient wash(0, 0, 0, 300);
    wash.setColorAt(0.0, QColor(0xf6, 0xf9, 0xfc));
    wash.setColorAt(1.0, QColor(0xe4, 0xeb, 0xf3));
    p.fillRect(image.rect(), wash);
    drawPicturePlaceholder(p, QRectF(160, 118, 80, 64));
    p.end();
    return image;
}

QImage renderInitialMap()
{
    // A 6-pixel navy band runs across the top, with the logo block and accent line below it.
    QImage image = blankImage(300, 200, kSplashBackground);
    QPainter p(&image);
    prepare(p);
    p.fillRect(QRect(0, 0, 300, 6), palette::logoNavy);
    drawLogoBlock(p, QRectF(8, 20, 132, 132), QRectF(142, 44, 144, 64), 56, 15);
    drawAccentLine(p, QPointF(24, 164), QPointF(276, 164));
    p.end();
    return image;
}

QImage renderAboutMap()
{
    // The gradient covers only the top 214 rows, so the dark band colour stays below. The product
    // line is centred across the full width. The 1-pixel separator at y 302.5 is centred on row
    // 302.
    QImage image = blankImage(300, 350, kAboutBand);
    QPainter p(&image);
    prepare(p);
    QLinearGradient top(0, 0, 0, 214);
    top.setColorAt(0.0, QColor(0xff, 0xff, 0xff));
    top.setColorAt(1.0, QColor(0xf3, 0xf7, 0xfb));
    p.fillRect(QRect(0, 0, 300, 214), top);
    drawMicroscope(p, QRectF(18, 18, 124, 124));
    drawProductWord(p, QRectF(146, 44, 140, 64), 56);
    drawProductLine(p, QRectF(0, 160, 300, 30), 18, Qt::AlignHCenter);
    drawAccentLine(p, QPointF(30, 206), QPointF(270, 206));
    p.setPen(QPen(QColor(0xc8, 0xd2, 0xde), 1.0));
    p.drawLine(QPointF(12, 302.5), QPointF(288, 302.5));
    p.end();
    return image;
}

QImage renderRecordingThumb()
{
    // Sprocket rows at y 5 and 85 frame a film picture with a translucent disc (alpha 60) and a
    // white play triangle.
    QImage image = blankImage(128, 96, QColor(0x2a, 0x32, 0x40));
    QPainter p(&image);
    prepare(p);
    drawSprocketRow(p, 5, 128);
    drawSprocketRow(p, 85, 128);
    QLinearGradient frame(0, 16, 0, 80);
    frame.setColorAt(0.0, QColor(0x4f, 0x8f, 0xdc));
    frame.setColorAt(1.0, palette::logoNavy);
    p.setPen(QPen(QColor(0x12, 0x18, 0x22), 1.5));
    p.setBrush(frame);
    p.drawRoundedRect(QRectF(8, 16, 112, 64), 3, 3);
    p.setPen(QPen(palette::paper, 2.5));
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(QPointF(64, 48), 20, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::paper);
    p.drawPolygon(QPolygonF({QPointF(57, 36), QPointF(77, 48), QPointF(57, 60)}));
    p.end();
    return image;
}

QImage renderAppIcon(int size)
{
    // Starts fully transparent for the ico and png files. Sizes up to 32 scale the simplified
    // 32-grid drawing (16 gives half scale); larger sizes draw the detailed microscope over the
    // whole square. The theme's 16, 22, 24 and 32 and the 32 window icon therefore get the simple
    // form, while 48 and up get the detailed one.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    prepare(p);
    if (size <= 32) {
        p.scale(size / 32.0, size / 32.0);
        drawSmallMicroscope(p);
    } else {
        drawMicroscope(p, QRectF(0, 0, size, size));
    }
    p.end();
    return image;
}

} // namespace mivo::bitmaps
