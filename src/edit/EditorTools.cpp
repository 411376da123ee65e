/*
 * Free functions that carry the editor's pointer handling, with no state of their own; the caller
 * keeps the drag in EditorDragState and passes its parts in. A press picks a drag kind. While a
 * rubber band is dragged, RestoreRect copies the last drawn area back from a work copy and
 * DrawShape draws the shape again. At release, ReleaseRecords decides whether a history step is
 * added. Selections are cut to white or copied out as BGR. A clipboard picture is flattened,
 * placed at the visible top-left of the view, and then kept inside the visible part while it is
 * dragged.
 */
#include "EditorTools.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace mivo {

// None falls through to Idle, so a press with no tool starts no drag.
EditorDrag DragForPress(EditorTool tool) {
    switch (tool) {
        case EditorTool::Select:
            return EditorDrag::Selecting;
        case EditorTool::Sketch:
        case EditorTool::Line:
        case EditorTool::Rectangle:
        case EditorTool::Ellipse:
            return EditorDrag::Drawing;
        case EditorTool::Paste:
            return EditorDrag::PlacingPaste;
        case EditorTool::Text:
            return EditorDrag::SizingTextBox;
        case EditorTool::Move:
            return EditorDrag::Panning;
        case EditorTool::None:
            break;
    }
    return EditorDrag::Idle;
}

QPen DefaultEditorPen() {
    return QPen(QColor(255, 0, 0), 2, Qt::SolidLine);
}

QImage LineStyleSamples() {
    QImage samples(113, 201, QImage::Format_BGR888);
    samples.fill(Qt::white);
    QPainter painter(&samples);
    // The sample heights come from kLineStyleRows, the same table PenWithLineStyle reads, so a
    // row's sample and its pen always match.
    for (const LineStyleRow& row : kLineStyleRows) {
        painter.setPen(QPen(Qt::black, row.width, row.style));
        painter.drawLine(5, row.sampleY, 100, row.sampleY);
    }
    return samples;
}

QPen PenWithLineStyle(QPen pen, int row) {
    // An index outside the table leaves the pen as it was instead of reading past kLineStyleRows.
    if (row < 0 || row >= kLineStyleRowCount) return pen;
    pen.setStyle(kLineStyleRows[row].style);
    pen.setWidth(kLineStyleRows[row].width);
    return pen;
}

QPoint ShiftLineEnd(const QPoint& anchor, const QPoint& point) {
    // Ties go horizontal: anchor (0,0) and point (5,5) give (5,0).
    if (std::abs(anchor.x() - point.x()) < std::abs(anchor.y() - point.y())) return {anchor.x(), point.y()};
    return {point.x(), anchor.y()};
}

bool ReleaseRecords(EditorDrag drag, const QPoint& anchor, const QPoint& end, bool textPending) {
    // Text already burnt in by the press counts even when the pointer never moved.
    if (textPending) return true;
    return (drag == EditorDrag::PlacingPaste || drag == EditorDrag::Drawing) && end != anchor;
}

void DrawShape(QImage& picture, EditorTool tool, const QPoint& anchor, QPoint point, const QPen& pen, bool shift) {
    // Straightening happens before the box is built; Sketch and the other tools get the point
    // unchanged.
    if (tool == EditorTool::Line && shift) point = ShiftLineEnd(anchor, point);
    QPainter painter(&picture);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRect box = SelectionBox(anchor, point);
    switch (tool) {
        case EditorTool::Sketch:
        case EditorTool::Line:
            painter.drawLine(anchor, point);
            break;
        case EditorTool::Rectangle:
            painter.drawRect(box);
            break;
        case EditorTool::Ellipse:
            painter.drawEllipse(box);
            break;
        default:
            break;
    }
}

QRect SelectionBox(const QPoint& a, const QPoint& b) {
    // Width and height are the plain differences, so a press and release at one point gives an
    // empty box; (3,4) to (3,9) is 0 x 5, which CopySelection and CutSelection refuse.
    return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()), std::abs(b.y() - a.y())};
}

void RestoreRect(QImage& picture, const QImage& work, const QRect& box, int penWidth) {
    // Byte offsets are only valid when both pictures share size and layout, so a mismatch copies
    // nothing.
    if (picture.size() != work.size() || picture.format() != work.format()) return;
    const int grow = penWidth / 2 + 2;  // a wide pen and antialiasing draw past the box
    // With pen width 6, grow is 5, so a 20 x 20 box at (10,10) becomes 31 x 31 from (5,5), then is
    // clipped to the picture.
    const QRect area = box.adjusted(-grow, -grow, grow + 1, grow + 1) & picture.rect();
    if (area.isEmpty()) return;
    const int bytesPerPixel = picture.depth() / 8;
    const size_t length = static_cast<size_t>(area.width()) * bytesPerPixel;
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(picture.scanLine(y) + area.left() * bytesPerPixel,
                    work.constScanLine(y) + area.left() * bytesPerPixel, length);
}

QImage CopySelection(const QImage& picture, const QRect& box) {
    const QRect area = box & picture.rect();
    if (area.width() < 1 || area.height() < 1) return {};
    // The copy is made BGR whatever the picture's format.
    return picture.copy(area).convertToFormat(QImage::Format_BGR888);
}

bool CutSelection(QImage& picture, const QRect& box) {
    const QRect area = box & picture.rect();
    if (area.width() < 1 || area.height() < 1) return false;
    QPainter painter(&picture);
    painter.fillRect(area, Qt::white);
    return true;
}

PastePicture PictureForPaste(const QImage& clipboard) {
    if (clipboard.isNull() || clipboard.width() < 1 || clipboard.height() < 1) return {{}, PasteRefusal::Empty};
    // The product is taken in 64 bits so a huge width times height cannot overflow.
    if (static_cast<qint64>(clipboard.width()) * clipboard.height() > kMaxPasteMegapixels * 1000 * 1000)
        return {{}, PasteRefusal::TooLarge};
    if (!clipboard.hasAlphaChannel()) return {clipboard.convertToFormat(QImage::Format_BGR888)};
    QImage flat(clipboard.size(), QImage::Format_BGR888);
    // A failed allocation gives a null image and is reported as too large.
    if (flat.isNull()) return {{}, PasteRefusal::TooLarge};
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, clipboard);
    // The painter is ended before the picture is returned.
    painter.end();
    return {flat};
}

QPoint InitialPastePlace(const QRect& view, const QSize& panel) {
    // A shifted view has a left of 0 or less, so minus left is the view x at the panel's edge;
    // with the view at -300, the paste starts at view x 300.
    return {view.width() < panel.width() ? 0 : -view.left(), view.height() < panel.height() ? 0 : -view.top()};
}

QPoint FollowPaste(const QPoint& start, const QPoint& moved, const QSize& paste, const QRect& view,
                   const QSize& panel) {
    auto keep = [](int v, int size, int viewSize, int place, int panelSize) {
        // The visible part's far edge in view coordinates: a view 2000 wide at -300 in an 800
        // panel gives min(2000, 1100) = 1100, so a paste 200 wide stops at 900.
        const int visibleEnd = std::min(viewSize, panelSize - place);
        v = std::min(v, visibleEnd - size);
        // The lower bounds are applied last, so a paste wider than the visible part sticks to its
        // start.
        return std::max({v, 0, -place});
    };
    const QPoint to = start + moved;
    return {keep(to.x(), paste.width(), view.width(), view.left(), panel.width()),
            keep(to.y(), paste.height(), view.height(), view.top(), panel.height())};
}

}  // namespace mivo
