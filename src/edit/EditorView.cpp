/*
 * Converts zoom steps, pans and pointer positions between the panel, the view control and the
 * picture, using only the sizes and rects passed in. ZoomIn and ZoomOut derive a new size from
 * EditorZoom's base and tenths. Placed then either centres that size or, through KeepCentre, keeps
 * the point under the panel's centre, clamped by PanRangeFor, the same range that bounds panning.
 * During a drag, LimitEndPoint clamps the point, ViewToPicture scales it to picture pixels, and
 * AutoScroll moves the view when the pointer passes the panel's edge.
 */
#include "EditorView.h"

#include <algorithm>

namespace mivo {
namespace {

// Centred along each side where the view differs from the panel, else at 0.
QPoint CentredPlace(const QSize& view, const QSize& panel) {
    // A view larger than the panel gets a negative place: a panel of 800 and a view of 1000 give
    // -100.
    return {view.width() != panel.width() ? (panel.width() - view.width()) / 2 : 0,
            view.height() != panel.height() ? (panel.height() - view.height()) / 2 : 0};
}

int KeepCentre(int newSize, int oldPlace, int oldSize, int panelSize) {
    const double centre = panelSize / 2.0;
    // The panel centre's offset from the view edge is scaled by the size ratio: place -100, size
    // 1000, panel 800 gives offset -500; at size 1250 that is -625 + 400 = -225, inside -450..0.
    const int place = static_cast<int>(newSize * (oldPlace - centre) / oldSize + centre);
    const PanRange range = PanRangeFor(newSize, panelSize);
    return std::clamp(place, range.min, range.max);
}

// The zoom resized to `size`, placed by the move tool's rule or centred.
EditorZoom Placed(EditorZoom zoom, const QSize& size, const QSize& panel, bool keepCentre) {
    const QRect old = zoom.view;
    QPoint place = CentredPlace(size, panel);
    // An empty old view has no size to scale by (a division by zero), so it keeps the centred
    // place.
    if (keepCentre && !old.isEmpty())
        place = {KeepCentre(size.width(), old.left(), old.width(), panel.width()),
                 KeepCentre(size.height(), old.top(), old.height(), panel.height())};
    zoom.view = QRect(place, size);
    return zoom;
}

QSize Divided(const QSize& base, int tenths) {
    // Each step divides the base afresh, so rounding does not pile up. Tenths never reaches 0,
    // since ZoomIn lowers it only while it is above 1.
    return {base.width() * 10 / tenths, base.height() * 10 / tenths};
}

}  // namespace

EditorZoom ZoomFitted(const QRect& fit) {
    return {fit, fit.size(), 10};
}

EditorZoom ZoomOwnSize(const QSize& picture, const QSize& panel) {
    return {QRect(CentredPlace(picture, panel), picture), picture, 10};
}

EditorZoom ZoomIn(const EditorZoom& zoom, const QSize& picture, const QSize& panel, bool keepCentre) {
    const QSize view = zoom.view.size();
    // Zooming in needs some side still smaller than the picture, and a picture that overflows the
    // panel on some side.
    const bool allowed = (view.width() < picture.width() || view.height() < picture.height()) &&
                         (picture.width() > panel.width() || picture.height() > panel.height());
    if (!allowed) return zoom;
    EditorZoom next = zoom;
    // At tenths 1 the size jumps to the picture's own; a larger result is cut to it below.
    QSize size = next.tenths > 1 ? Divided(zoom.base, --next.tenths) : picture;
    if (size.width() > picture.width() || size.height() > picture.height()) size = picture;
    return Placed(next, size, panel, keepCentre);
}

EditorZoom ZoomOut(const EditorZoom& zoom, const QSize& fitted, const QSize& panel, bool keepCentre) {
    const QSize view = zoom.view.size();
    const bool allowed = view.width() > panel.width() || view.height() > panel.height();
    // Zooming out stops once the view fits the panel or is already no larger than the fitted size.
    if (!allowed || (view.width() <= fitted.width() && view.height() <= fitted.height())) return zoom;
    EditorZoom next = zoom;
    QSize size = Divided(zoom.base, ++next.tenths);
    // Reaching the fitted size resets base and tenths, so the next zoom in starts from the fit.
    if (size.width() <= fitted.width() && size.height() <= fitted.height()) {
        next.base = fitted;
        next.tenths = 10;
        size = fitted;
    }
    return Placed(next, size, panel, keepCentre);
}

PanRange PanRangeFor(int viewSize, int panelSize) {
    if (viewSize < panelSize) return {(panelSize - viewSize) / 2, (panelSize - viewSize) / 2};
    return {panelSize - viewSize, 0};
}

QPoint ViewToPicture(const QPoint& onView, const QSize& picture, const QSize& view) {
    // An empty view would divide by zero, so it maps to (0,0).
    if (view.isEmpty()) return {};
    // A picture 4000 wide shown 1000 wide maps view x 251 to 1004.
    return {static_cast<int>(static_cast<double>(picture.width()) / view.width() * onView.x()),
            static_cast<int>(static_cast<double>(picture.height()) / view.height() * onView.y())};
}

QPoint LimitEndPoint(QPoint point, const QRect& view, const QSize& panel) {
    auto limit = [](int v, int size, int place, int panelSize) {
        if (v < 1) v = 0;
        v = std::min(v, size);
        // The max keeps the upper bound from dropping below the lower one, which std::clamp
        // requires.
        return std::clamp(v, -place, std::max(-place, panelSize - place));
    };
    return {limit(point.x(), view.width(), view.left(), panel.width()),
            limit(point.y(), view.height(), view.top(), panel.height())};
}

QPoint AutoScroll(const QPoint& onView, const QRect& view, const QSize& panel) {
    auto scroll = [](int v, int place, int size, int panelSize) {
        const int lowest = std::min(0, panelSize - size);  // no gap past the far edge
        // Half the overshoot past the near edge: with place -300 and the pointer at 260, the place
        // becomes -280, capped at 0.
        if (v <= -place) return std::min(0, place - (v + place) / 2);
        // Past the far edge the view moves the other way, floored at lowest.
        if (v >= panelSize - place) return std::max(lowest, place - (v - (panelSize - place)) / 2);
        return place;
    };
    return {scroll(onView.x(), view.left(), view.width(), panel.width()),
            scroll(onView.y(), view.top(), view.height(), panel.height())};
}

}  // namespace mivo
