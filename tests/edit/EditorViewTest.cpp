// The editor view's zoom steps, panning range, pointer conversion, end-point
// limits and auto-scroll.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "EditorView.h"

namespace mivo {
namespace {

// Checks the editor view's helpers against a fixed 400 x 300 panel: zoom steps, pan range, the
// conversion from view to picture coordinates, end-point clamping and auto-scroll. The zoom tests
// start from the rectangle Fitted computes and pass each returned EditorZoom into the next ZoomIn
// or ZoomOut call. Points given to LimitEndPoint and AutoScroll are in view coordinates.
const QSize kPanel(400, 300);

// The picture fitted into the 400 x 300 panel, as the main window fits it.
QRect Fitted(const QSize& picture) {
    // A picture no larger than the panel keeps its own size and is only centred, so 200 x 100
    // gives (100, 100, 200, 100).
    if (picture.width() <= kPanel.width() && picture.height() <= kPanel.height())
        return {(kPanel.width() - picture.width()) / 2, (kPanel.height() - picture.height()) / 2, picture.width(),
                picture.height()};
    // The larger of the two ratios makes both sides fit, and the sizes truncate; for 4096 x 3072
    // both ratios are 10.24, giving 400 x 300 at (0, 0).
    const double scale = std::max(double(picture.width()) / kPanel.width(), double(picture.height()) / kPanel.height());
    const QSize size(int(picture.width() / scale), int(picture.height() / scale));
    return {(kPanel.width() - size.width()) / 2, (kPanel.height() - size.height()) / 2, size.width(), size.height()};
}

struct ZoomCase {
    const char* name;
    QSize picture;
    int steps;   // zoom in steps from the fitted view
    QSize size;  // the view's size after them
};

class ZoomInCases : public ::testing::TestWithParam<ZoomCase> {};

// The bounds are checked after every step, so an overshoot that a later step undoes still fails.
TEST_P(ZoomInCases, NeverPassesOwnSize) {
    const ZoomCase& c = GetParam();
    EditorZoom zoom = ZoomFitted(Fitted(c.picture));
    for (int i = 0; i < c.steps; ++i) {
        zoom = ZoomIn(zoom, c.picture, kPanel, false);
        ASSERT_GT(zoom.tenths, 0);
        ASSERT_LE(zoom.view.width(), c.picture.width()) << "step " << i;
        ASSERT_LE(zoom.view.height(), c.picture.height()) << "step " << i;
    }
    EXPECT_EQ(zoom.view.size(), c.size);
}

INSTANTIATE_TEST_SUITE_P(Steps, ZoomInCases,
                         ::testing::Values(ZoomCase{"OneStep", {4000, 3000}, 1, {444, 333}},
                                           ZoomCase{"StopsAtOwnSize", {900, 675}, 7, {900, 675}},
                                           ZoomCase{"NineStepsOnLargePicture", {4096, 3072}, 9, {4000, 3000}},
                                           ZoomCase{"ManyStepsStayAtOwnSize", {4096, 3072}, 30, {4096, 3072}},
                                           ZoomCase{"PictureInsidePanelStays", {200, 100}, 2, {200, 100}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EditorZoom, ZoomOutStopsAtFittedSize) {
    const QSize picture(4000, 3000);
    const QRect fit = Fitted(picture);
    EditorZoom zoom = ZoomFitted(fit);
    // ZoomOut is given the fitted size as its lower bound, where ZoomIn is given the picture's
    // size; from the fitted view the view stays as it is.
    EXPECT_EQ(ZoomOut(zoom, fit.size(), kPanel, false).view, fit);
    for (int i = 0; i < 3; ++i) zoom = ZoomIn(zoom, picture, kPanel, false);
    for (int i = 0; i < 10; ++i) zoom = ZoomOut(zoom, fit.size(), kPanel, false);
    EXPECT_EQ(zoom.view.size(), fit.size());
    // From the picture's own size, zoom out also comes down to the fitted size.
    zoom = ZoomOwnSize(picture, kPanel);
    for (int i = 0; i < 200; ++i) zoom = ZoomOut(zoom, fit.size(), kPanel, false);
    EXPECT_EQ(zoom.view.size(), fit.size());
}

TEST(EditorZoom, CentredOrKeepingThePanelCentre) {
    const QSize picture(4000, 3000);
    EditorZoom zoom = ZoomFitted(Fitted(picture));
    zoom = ZoomIn(zoom, picture, kPanel, false);
    // Integer halves truncate toward zero: (400 - 444) / 2 = -22 and (300 - 333) / 2 = -16.
    EXPECT_EQ(zoom.view, QRect((400 - 444) / 2, (300 - 333) / 2, 444, 333));
    // With the move tool the point under the panel's centre stays there.
    const EditorZoom panned = ZoomIn(zoom, picture, kPanel, true);
    // The panel centre's x as a fraction of the view's width; only the horizontal position is
    // compared.
    const double before = (200.0 - zoom.view.left()) / zoom.view.width();
    const double after = (200.0 - panned.view.left()) / panned.view.width();
    EXPECT_NEAR(before, after, 0.01);
}

TEST(EditorZoom, OwnSizeCentresWhereSmaller) {
    // The width fits and is centred at (400 - 200) / 2 = 100; the height overflows and is centred
    // at (300 - 600) / 2 = -150.
    EXPECT_EQ(ZoomOwnSize({200, 600}, kPanel).view, QRect(100, -150, 200, 600));
}

TEST(EditorView, PanRange) {
    // The range is for the view's offset: content wider than the panel pans from 400 - 1000 = -600
    // to 0, while narrower content is pinned at its centred offset (400 - 200) / 2 = 100.
    EXPECT_EQ(PanRangeFor(1000, 400).min, -600);
    EXPECT_EQ(PanRangeFor(1000, 400).max, 0);
    EXPECT_EQ(PanRangeFor(200, 400).min, 100);
    EXPECT_EQ(PanRangeFor(200, 400).max, 100);
}

TEST(EditorView, ViewToPictureTruncates) {
    // The point is scaled by picture size over view size: 399 * 4000 / 400 = 3990; 1 * 3 / 2
    // truncates to 1; a zero view size gives the origin.
    EXPECT_EQ(ViewToPicture({399, 299}, {4000, 3000}, {400, 300}), QPoint(3990, 2990));
    EXPECT_EQ(ViewToPicture({1, 1}, {3, 3}, {2, 2}), QPoint(1, 1));
    EXPECT_EQ(ViewToPicture({5, 5}, {3, 3}, {0, 0}), QPoint(0, 0));
}

struct LimitCase {
    const char* name;
    QPoint point;
    QRect view;
    QPoint limited;
};

class LimitCases : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimitCases, KeepsEndPointVisible) {
    EXPECT_EQ(LimitEndPoint(GetParam().point, GetParam().view, kPanel), GetParam().limited);
}

INSTANTIATE_TEST_SUITE_P(
    EndPoints, LimitCases,
    ::testing::Values(LimitCase{"Inside", {50, 60}, {0, 0, 400, 300}, {50, 60}},
                      LimitCase{"BelowOneBecomesZero", {-7, 0}, {0, 0, 400, 300}, {0, 0}},
                      LimitCase{"PastTheView", {900, 900}, {0, 0, 300, 200}, {300, 200}},
                      LimitCase{"ShiftedViewLeftOfVisible", {10, 10}, {-100, -50, 1000, 800}, {100, 50}},
                      LimitCase{"ShiftedViewRightOfVisible", {900, 700}, {-100, -50, 1000, 800}, {500, 350}}),
    [](const auto& info) { return std::string(info.param.name); });

// This view shows view x 100 to 500 and y 100 to 400; the far-edge limits -600 and -500 are the
// panel's size minus the view's.
TEST(EditorView, AutoScrollsByHalfTheOvershootWithoutGap) {
    const QRect view(-100, -100, 1000, 800);
    EXPECT_EQ(AutoScroll({200, 200}, view, kPanel), QPoint(-100, -100));    // inside: no scroll
    EXPECT_EQ(AutoScroll({60, 200}, view, kPanel), QPoint(-80, -100));      // 40 past the left
    EXPECT_EQ(AutoScroll({-300, 200}, view, kPanel), QPoint(0, -100));      // never past 0
    EXPECT_EQ(AutoScroll({540, 460}, view, kPanel), QPoint(-120, -130));    // 40 past right and bottom
    EXPECT_EQ(AutoScroll({5000, 5000}, view, kPanel), QPoint(-600, -500));  // no gap past the far edge
}

}  // namespace
}  // namespace mivo
