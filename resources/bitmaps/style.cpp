/*
 * Implements the shared drawing helpers behind the generated pictures: painter settings, the dark
 * outline pen, the button panel, the logo font, the grey disabled copy and the flattening to
 * 24-bit RGB. The painting helpers work on a painter the caller owns. The two image helpers return
 * a new picture and leave their source as it is.
 */
#include "style.h"

#include <QLinearGradient>
#include <QPainter>

namespace mivo::bitmaps {

void prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QPen outlinePen(qreal width)
{
    QPen pen(palette::ink, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void drawButtonPanel(QPainter& p)
{
    p.fillRect(QRect(QPoint(0, 0), kButtonSize), palette::windowFace);
    // The inset of 1.5 puts the 1-pixel edge pen on pixel centres, so the edge lands exactly on
    // columns 1 and 78 and rows 1 and 58 of the 80 x 60 button. This leaves a one-pixel rim of
    // window colour around the panel.
    const QRectF panel(1.5, 1.5, kButtonSize.width() - 3.0, kButtonSize.height() - 3.0);
    QLinearGradient shade(panel.topLeft(), panel.bottomLeft());
    shade.setColorAt(0.0, palette::panelTop);
    shade.setColorAt(1.0, palette::panelBottom);
    p.setPen(QPen(palette::panelEdge, 1.0));
    p.setBrush(shade);
    p.drawRoundedRect(panel, 8, 8);
}

QFont logoFont(int pixelSize, bool bold)
{
    QFont font;
    // Qt uses the first family on the list that is installed, so the logo keeps a sans-serif look
    // on systems that lack some of these fonts.
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Noto Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QImage disabledForm(const QImage& image)
{
    // Keep 45 % of the contrast towards white: the symbol stays readable
    // but clearly recedes next to the coloured buttons.
    constexpr int keep = 45;
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb c = line[x];
            // Rec. 601 luma weights. Pure red (255, 0, 0) gives 76, and then light is 255 - 179 *
            // 45 / 100 = 175. Black maps to 141, so no result pixel is darker than that.
            const int luma = (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
            const int light = 255 - (255 - luma) * keep / 100;
            line[x] = qRgba(light, light, light, qAlpha(c));
        }
    }
    return grey;
}

QImage toRgb24(const QImage& image)
{
    // A picture without alpha needs no compositing and is converted directly.
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB888);
    // Flatten onto the window colour so that no transparent pixel turns black.
    QImage flat(image.size(), QImage::Format_RGB888);
    // The window colour is filled first and the source is drawn over it, so partly transparent
    // edges blend into that colour.
    flat.fill(palette::windowFace);
    QPainter p(&flat);
    p.drawImage(0, 0, image);
    p.end();
    return flat;
}

} // namespace mivo::bitmaps
