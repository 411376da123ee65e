#pragma once
// The editor's tools on the picture: what a press starts, where a drawn shape
// goes, the selection and its cut, copy and paste (no widgets).
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace mivo {

enum class EditorTool { None, Select, Sketch, Paste, Line, Rectangle, Ellipse, Text, Move };
enum class EditorDrag { Idle, Selecting, PlacingPaste, Drawing, Panning, SizingTextBox };

// What a drag on the picture has done so far, in picture coordinates.
struct EditorDragState {
    EditorDrag drag = EditorDrag::Idle;
    QPoint anchor;       // where the press was
    QPoint last;         // the latest point (the sketch's pen position)
    QRect band;          // what the last rubber band or marquee covered
    bool marquee = false;
    QImage paste;        // the picture being pasted
    QPoint pasteStart;   // its place when the drag began
    QPoint pastePlace;   // its place now
};

// The drag a press with `tool` starts.
EditorDrag DragForPress(EditorTool tool);

// The editor's pen at start: red, 2 px, solid.
QPen DefaultEditorPen();

// The pens the line dialog offers, one row each: the height of its sample
// line and the pen it gives. The row kStartLineRow is the pen at start.
struct LineStyleRow {
    int sampleY;
    Qt::PenStyle style;
    int width;
};
constexpr LineStyleRow kLineStyleRows[] = {{16, Qt::DotLine, 1},  {39, Qt::DashDotLine, 1}, {63, Qt::DashLine, 1},
                                           {87, Qt::SolidLine, 1}, {111, Qt::SolidLine, 2},  {135, Qt::SolidLine, 4},
                                           {160, Qt::SolidLine, 6}, {182, Qt::SolidLine, 8}};
constexpr int kLineStyleRowCount = 8;
constexpr int kStartLineRow = 4;
// The dialog's samples: black lines from x 5 to 100 on a white 113 x 201 picture.
QImage LineStyleSamples();
// The editor's pen with the style and width of `row`, its colour kept.
QPen PenWithLineStyle(QPen pen, int row);

// A line's end with Shift held: vertical when it runs more up or down than
// across, else horizontal.
QPoint ShiftLineEnd(const QPoint& anchor, const QPoint& point);

// Whether the release that ends `drag` adds a step to the history: a shape or
// a paste that moved off its anchor, or text burnt in by the press.
bool ReleaseRecords(EditorDrag drag, const QPoint& anchor, const QPoint& end, bool textPending);

// Draws the shape of `tool` from `anchor` to `point` (rectangle and ellipse
// hollow); `shift` straightens a line. Sketch draws one segment.
void DrawShape(QImage& picture, EditorTool tool, const QPoint& anchor, QPoint point, const QPen& pen, bool shift);

// The box spanned by two picture points.
QRect SelectionBox(const QPoint& a, const QPoint& b);
// Copies the rectangle `box` (already drawn once) back from `work` into
// `picture`, byte by byte into the existing buffer; a rubber band undoes its
// last drawing so. The pen width widens the box on every side.
void RestoreRect(QImage& picture, const QImage& work, const QRect& box, int penWidth);

// The selection's pixels for the clipboard; empty when the box has no width
// or no height, so nothing is offered and a cut records nothing.
QImage CopySelection(const QImage& picture, const QRect& box);
// Fills the box with white; false when the box is empty (nothing changed).
bool CutSelection(QImage& picture, const QRect& box);

// A clipboard picture as the editor pastes it: BGR, transparency flattened on
// white. Refused when empty or larger than kMaxPasteMegapixels.
constexpr qint64 kMaxPasteMegapixels = 100;
enum class PasteRefusal { None, Empty, TooLarge };
struct PastePicture {
    QImage picture;
    PasteRefusal refusal = PasteRefusal::None;
};
PastePicture PictureForPaste(const QImage& clipboard);

// Where a paste first appears: the visible part's top-left of the view.
QPoint InitialPastePlace(const QRect& view, const QSize& panel);
// The paste's top-left after the pointer moved by `moved`, kept at or beyond
// 0, inside the view and inside the part of it the panel shows.
QPoint FollowPaste(const QPoint& start, const QPoint& moved, const QSize& paste, const QRect& view, const QSize& panel);

}  // namespace mivo
