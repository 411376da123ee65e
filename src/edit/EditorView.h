#pragma once
// Where the editor's picture view sits in its panel, and how pointer positions
// on it become picture positions (no widgets).
//
// The view is a control as large as the picture is shown, inside a panel; a
// view larger than the panel is shifted by a negative left or top so that a
// part of it is visible. Zoom divides the size fitted last (the base) by a
// factor kept in tenths, so repeated steps do not drift.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace mivo {

struct EditorZoom {
    QRect view;       // the view control within the panel
    QSize base;       // the view's size at the last fit or own-size
    int tenths = 10;  // the base is divided by tenths / 10
};

// The fitted place `fit` (the picture shrunk into the panel) becomes the view.
EditorZoom ZoomFitted(const QRect& fit);
// The picture at its own size, centred where it differs from the panel.
EditorZoom ZoomOwnSize(const QSize& picture, const QSize& panel);
// One step larger. A step never passes the picture's own size, so the factor
// stays above nothing. With `keepCentre` (the move tool) the picture point
// under the panel's centre stays there; otherwise the view is centred.
EditorZoom ZoomIn(const EditorZoom& zoom, const QSize& picture, const QSize& panel, bool keepCentre);
// One step smaller, stopping at the fitted size `fitted`; a fitted view stays.
EditorZoom ZoomOut(const EditorZoom& zoom, const QSize& fitted, const QSize& panel, bool keepCentre);

// The range the view's left (or top) may take while panning: from the panel
// minus the view up to 0, or the centred place when the view is smaller.
struct PanRange {
    int min = 0;
    int max = 0;
};
PanRange PanRangeFor(int viewSize, int panelSize);

// A position on the view control in picture pixels, truncated toward zero.
QPoint ViewToPicture(const QPoint& onView, const QSize& picture, const QSize& view);
// The end point of a drag kept on the view and inside the part the panel shows.
QPoint LimitEndPoint(QPoint point, const QRect& view, const QSize& panel);
// The view's new top-left when the pointer (on the view) is past the panel's
// visible edge: it scrolls by half the overshoot, never leaving a gap.
QPoint AutoScroll(const QPoint& onView, const QRect& view, const QSize& panel);

}  // namespace mivo
