/*
 * Turns pointer drags and typed lines into the geometry of the editor's text box and draws its
 * text into the picture. A drag first gives a box through TextBoxFromDrag; hover tests turn a
 * pointer into edge flags, which pick the cursor and, kept in a TextBoxDrag at the press, steer
 * DraggedTextBox while the pointer moves. GrownTextBox enlarges the box as lines change, and
 * BurnText paints with the same TextFont and TextLineHeight, so the burn-in lines up with the box.
 */
#include "TextBox.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace mivo {

// Example: 12 points gives 16 pixels; 10 points gives 13.33, rounded to 13.
int TextPixelSize(int points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QRect TextBoxFromDrag(const QPoint& viewTopLeft, const QPoint& anchor, const QPoint& end) {
    const int width = std::abs(end.x() - anchor.x());
    const int height = std::abs(end.y() - anchor.y());
    // A side equal to kMinTextBoxSide still fails: a 15 x 40 drag gives the null rect, a 16 x 40
    // drag a box.
    if (width <= kMinTextBoxSide || height <= kMinTextBoxSide) return {};
    return {viewTopLeft.x() + std::min(anchor.x(), end.x()), viewTopLeft.y() + std::min(anchor.y(), end.y()), width,
            height};
}

QFont TextFont(const QString& family, int pixelSize) {
    QFont font(family);
    // Clamped to 1 so a zero or negative size never reaches setPixelSize.
    font.setPixelSize(std::max(1, pixelSize));
    return font;
}

QSize GrownTextBox(const QSize& box, const QStringList& lines, const QFont& font) {
    const QFontMetrics metrics(font);
    const int pixelSize = font.pixelSize();
    QSize grown = box;
    for (const QString& line : lines) {
        // Example: pixel size 16 and 10 characters give 15.5 x 0.5 x 10 = 77.5, truncated to 77;
        // the measured width plus 2 wins when larger, and the box never gets narrower than it was.
        const double estimate = (pixelSize - 0.5) * 0.5 * line.size();
        const int needed = std::max(static_cast<int>(estimate), metrics.horizontalAdvance(line) + 2);
        grown.setWidth(std::max(grown.width(), needed));
    }
    const int tall = static_cast<int>(lines.size()) * TextLineHeight(pixelSize);
    // Height only grows: 3 lines at pixel size 16 need 60, so a box 80 tall stays 80.
    if (tall >= grown.height()) grown.setHeight(tall);
    return grown;
}

std::array<QPoint, 8> DragSpotPlaces(const QRect& box) {
    // Example box at (10, 20), 100 x 50: middle-left is (10, 43), bottom-right (106, 66).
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
    // The left zone is x 0..5 and wins over the right one on a narrow box; on a box 100 wide the
    // right zone starts at x 95.
    if (onBox.x() <= 5)
        edges |= kLeftEdge;
    else if (onBox.x() > box.width() - 6)
        edges |= kRightEdge;
    if (onBox.y() < 6)
        edges |= kTopEdge;
    else if (onBox.y() > box.height() - 6)
        edges |= kBottomEdge;
    // A pointer on no edge is inside, so the result is never kNoEdge.
    return edges == kNoEdge ? kMoveBox : edges;
}

Qt::CursorShape TextBoxCursor(int edges) {
    const bool sideways = edges & (kLeftEdge | kRightEdge);
    const bool upDown = edges & (kTopEdge | kBottomEdge);
    if (sideways && upDown) {
        // Top-left and bottom-right corners take the NW-SE cursor; top-right and bottom-left take
        // NE-SW.
        const bool topLeft = (edges & kLeftEdge) && (edges & kTopEdge);
        const bool bottomRight = (edges & kRightEdge) && (edges & kBottomEdge);
        return topLeft || bottomRight ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (sideways) return Qt::SizeHorCursor;
    if (upDown) return Qt::SizeVerCursor;
    return Qt::SizeAllCursor;
}

namespace {

// One side of a dragged box: its start and length along one axis, kept inside
// [low, high).
struct Span {
    int start;
    int length;
};

Span MovedSpan(Span pressed, int moved, int low, int high) {
    // The upper bound is applied first, so on a span longer than [low, high) the start still ends
    // at low. Example: low 0, high 200, length 50, start 120 moved by 60 gives min(180, 150) =
    // 150.
    const int start = std::max(low, std::min(pressed.start + moved, high - pressed.length));
    return {start, pressed.length};
}

// The low edge follows the pointer; the high edge stays.
Span LowEdgeSpan(Span pressed, int moved, int low, int minimum) {
    const int end = pressed.start + pressed.length;
    // The minimum is applied last and wins over low. Example: start 40, length 60, minimum 20:
    // moved by -70 gives 0..100; moved by 70 gives start 80, length 20.
    const int start = std::min(std::max(pressed.start + moved, low), end - minimum);
    return {start, end - start};
}

// The high edge follows the pointer; the low edge stays.
Span HighEdgeSpan(Span pressed, int moved, int high, int minimum) {
    // Clipped so the end stays at or before high, then raised to minimum, so the minimum wins even
    // past high.
    const int length = std::max(std::min(pressed.length + moved, high - pressed.start), minimum);
    return {pressed.start, length};
}

Span DraggedSpan(Span pressed, int moved, bool low, bool high, bool whole, int lowest, int highest, int minimum) {
    // A whole move comes first, then the low edge, so a span with both edge flags only moves its
    // low edge.
    if (whole) return MovedSpan(pressed, moved, lowest, highest);
    if (low) return LowEdgeSpan(pressed, moved, lowest, minimum);
    if (high) return HighEdgeSpan(pressed, moved, highest, minimum);
    return pressed;
}

}  // namespace

QRect DraggedTextBox(const TextBoxDrag& drag, const QPoint& pointer, const QRect& view, const QSize& panel,
                     const QSize& minimum) {
    if (drag.edges == kNoEdge) return drag.box;
    // Only the part of the view inside the panel counts; the high bounds are exclusive.
    const QRect shown = view & QRect(QPoint(0, 0), panel);
    const QPoint moved = pointer - drag.pressed;
    const bool whole = drag.edges & kMoveBox;
    const Span x = DraggedSpan({drag.box.left(), drag.box.width()}, moved.x(), drag.edges & kLeftEdge,
                               drag.edges & kRightEdge, whole, shown.left(), shown.left() + shown.width(),
                               minimum.width());
    const Span y = DraggedSpan({drag.box.top(), drag.box.height()}, moved.y(), drag.edges & kTopEdge,
                               drag.edges & kBottomEdge, whole, shown.top(), shown.top() + shown.height(),
                               minimum.height());
    return {x.start, y.start, x.length, y.length};
}

bool BurnText(QImage& picture, const QRect& box, const TextBurn& burn) {
    // When every line is empty the picture is left untouched.
    const bool any = std::any_of(burn.lines.begin(), burn.lines.end(), [](const QString& l) { return !l.isEmpty(); });
    if (!any) return false;
    QPainter painter(&picture);
    if (!burn.transparent) painter.fillRect(box, burn.background);
    painter.setFont(TextFont(burn.family, burn.pixelSize));
    painter.setPen(burn.text);
    const QFontMetrics metrics(painter.font());
    const int step = TextLineHeight(burn.pixelSize);
    // The baseline sits one ascent below each line's top, so line i's top is at top + i x (P + 4),
    // the same spacing GrownTextBox allots.
    for (int i = 0; i < burn.lines.size(); ++i)
        painter.drawText(QPoint(box.left(), box.top() + i * step + metrics.ascent()), burn.lines[i]);
    return true;
}

}  // namespace mivo
