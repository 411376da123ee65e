#include "TextBox.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace mivo {

int TextPixelSize(int points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QRect TextBoxFromDrag(const QPoint& viewTopLeft, const QPoint& anchor, const QPoint& end) {
    const int width = std::abs(end.x() - anchor.x());
    const int height = std::abs(end.y() - anchor.y());
    if (width <= kMinTextBoxSide || height <= kMinTextBoxSide) return {};
    return {viewTopLeft.x() + std::min(anchor.x(), end.x()), viewTopLeft.y() + std::min(anchor.y(), end.y()), width,
            height};
}

QFont TextFont(const QString& family, int pixelSize) {
    QFont font(family);
    font.setPixelSize(std::max(1, pixelSize));
    return font;
}

QSize GrownTextBox(const QSize& box, const QStringList& lines, const QFont& font) {
    const QFontMetrics metrics(font);
    const int pixelSize = font.pixelSize();
    QSize grown = box;
    for (const QString& line : lines) {
        const double estimate = (pixelSize - 0.5) * 0.5 * line.size();
        const int needed = std::max(static_cast<int>(estimate), metrics.horizontalAdvance(line) + 2);
        grown.setWidth(std::max(grown.width(), needed));
    }
    const int tall = static_cast<int>(lines.size()) * TextLineHeight(pixelSize);
    if (tall >= grown.height()) grown.setHeight(tall);
    return grown;
}

std::array<QPoint, 8> DragSpotPlaces(const QRect& box) {
    const int l = box.left(), t = box.top(), w = box.width(), h = box.height();
    return {{{l, t},
             {l, t - 2 + h / 2},
             {l, t + h - 4},
             {l - 2 + w / 2, t},
             {l - 2 + w / 2, t + h - 4},
             {l + w - 4, t},
             {l + w - 4, t - 2 + h / 2},
             {l + w - 4, t + h - 4}}};
}

int TextBoxHoverEdges(const QPoint& onBox, const QSize& box) {
    int edges = kNoEdge;
    if (onBox.x() <= 5)
        edges |= kLeftEdge;
    else if (onBox.x() > box.width() - 6)
        edges |= kRightEdge;
    if (onBox.y() < 6)
        edges |= kTopEdge;
    else if (onBox.y() > box.height() - 6)
        edges |= kBottomEdge;
    return edges == kNoEdge ? kMoveBox : edges;
}

bool BurnText(QImage& picture, const QRect& box, const TextBurn& burn) {
    const bool any = std::any_of(burn.lines.begin(), burn.lines.end(), [](const QString& l) { return !l.isEmpty(); });
    if (!any) return false;
    QPainter painter(&picture);
    if (!burn.transparent) painter.fillRect(box, burn.background);
    painter.setFont(TextFont(burn.family, burn.pixelSize));
    painter.setPen(burn.text);
    const QFontMetrics metrics(painter.font());
    const int step = TextLineHeight(burn.pixelSize);
    for (int i = 0; i < burn.lines.size(); ++i)
        painter.drawText(QPoint(box.left(), box.top() + i * step + metrics.ascent()), burn.lines[i]);
    return true;
}

}  // namespace mivo
