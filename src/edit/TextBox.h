#pragma once
// The editor's text box: its size from a drag, its growth with the text, its
// drag spots and hover zones, and burning its text into the picture (no
// widgets).
//
// Sizes are set in pixels, P = round(points x 96 / 72), on the box and on the
// burn-in alike, so the result does not depend on the screen's resolution;
// the lines sit P + 4 apart in both.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>

class QFont;

namespace mivo {

int TextPixelSize(int points);
inline int TextLineHeight(int pixelSize) {
    return pixelSize + 4;
}

// A drag must be larger than this on both sides to show a box.
constexpr int kMinTextBoxSide = 15;
// The box for a drag from `anchor` to `end` (picture points used as offsets
// from the view's top-left); null when the drag was too small.
QRect TextBoxFromDrag(const QPoint& viewTopLeft, const QPoint& anchor, const QPoint& end);

// The font for the box and the burn-in: `family` at pixel size `pixelSize`.
QFont TextFont(const QString& family, int pixelSize);

// The box's size after its text changed: wide enough for every line as the
// font measures it (and never narrower than the older estimate of half the
// pixel size per character), and tall enough for every line.
QSize GrownTextBox(const QSize& box, const QStringList& lines, const QFont& font);

// The eight drag spots' top-left corners: top-left, middle-left, bottom-left,
// top-middle, bottom-middle, top-right, middle-right, bottom-right.
std::array<QPoint, 8> DragSpotPlaces(const QRect& box);

// Which edges a pointer at `onBox` (relative to the box) would drag.
enum TextBoxEdge { kNoEdge = 0, kLeftEdge = 1, kRightEdge = 2, kTopEdge = 4, kBottomEdge = 8, kMoveBox = 16 };
int TextBoxHoverEdges(const QPoint& onBox, const QSize& box);
// The pointer's shape over those edges: W-E on a side, N-S on the top or
// bottom, NW-SE and NE-SW on the corners, size-all inside.
Qt::CursorShape TextBoxCursor(int edges);

// A drag of the box with the left button, in the panel's coordinates.
struct TextBoxDrag {
    int edges = kNoEdge;  // kMoveBox or the edges taken hold of; kNoEdge: no drag
    QPoint pressed;       // the pointer at the press
    QRect box;            // the box at the press
};
// The box with the pointer at `pointer`: moved whole, or its held edges
// moved while the opposite ones stay. It is kept on the part of the view
// the panel shows; a resized side never gets shorter than `minimum` (the
// typed text's size), so no typed text is hidden that the burn-in would draw.
QRect DraggedTextBox(const TextBoxDrag& drag, const QPoint& pointer, const QRect& view, const QSize& panel,
                     const QSize& minimum);

struct TextBurn {
    QStringList lines;
    QString family;
    int pixelSize = 12;
    QColor text = Qt::black;
    QColor background = Qt::white;
    bool transparent = false;
};
// Burns the text into `picture` with its top-left at the box's, line i at
// top + i x (P + 4). Opaque text fills the whole box with the background
// first; transparent text changes only the glyphs. False when there was no
// text (nothing drawn).
bool BurnText(QImage& picture, const QRect& box, const TextBurn& burn);

}  // namespace mivo
