// The text box: pixel sizes, the smallest box a drag shows, growth with wide
// text, drag spots and hover zones, and burning lines into the picture.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <string>
#include <vector>

#include "BgrPixel.h"
#include "TextBox.h"

namespace mivo {
namespace {

using test::At;
using test::Bgr;

// Checks the text box helpers against worked numbers. It covers point-to-pixel sizes, the box a
// drag yields, how a box grows to fit its lines, where drag spots and hover zones fall, and how a
// pressed box moves or resizes inside the panel and the shown view. It also checks how BurnText
// draws lines into a white picture. Parameterised suites hold the drag cases, each named for the
// rule it pins. The burn tests read their results back through InkedRows and At, and the Chinese
// glyph test stops with a message when that font is missing.
const QString kLatin = QStringLiteral("DejaVu Sans");
const QString kChinese = QStringLiteral("Noto Sans CJK SC");

// Format_BGR888 so that At compares pixels as Bgr triples, where Bgr{255, 0, 0} is pure blue.
QImage White(int width = 200, int height = 100) {
    QImage picture(width, height, QImage::Format_BGR888);
    picture.fill(Qt::white);
    return picture;
}

// Rows of `picture` that hold a pixel other than white.
std::vector<int> InkedRows(const QImage& picture) {
    std::vector<int> rows;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (At(picture, x, y) != Bgr{255, 255, 255}) {
                rows.push_back(y);
                // One non-white pixel marks the row, so leaving the row here keeps each row index
                // in the list once and in ascending order.
                break;
            }
    return rows;
}

TEST(TextBox, PixelSizeFromPoints) {
    // The expected values match points times 96 / 72, rounded: 9 gives 12, 8 gives 10.67 and so
    // 11, and 72 gives 96.
    EXPECT_EQ(TextPixelSize(9), 12);
    EXPECT_EQ(TextPixelSize(8), 11);  // 10.67
    EXPECT_EQ(TextPixelSize(72), 96);
    // A 12 pixel font is expected to take 16 pixel lines, the spacing that the burn tests below
    // rely on.
    EXPECT_EQ(TextLineHeight(12), 16);
}

struct DragCase {
    const char* name;
    QPoint end;
    QRect box;  // null: no box
};

class DragCases : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragCases, ShowsBoxOnlyPastFifteen) {
    // The drag starts at (20, 20), and the first argument shifts the box. An end at (36, 36) spans
    // 16 by 16 and lands at (10, 25). An end at (35, 35) or (36, 35) yields a null rect, because
    // both sides must pass 15.
    EXPECT_EQ(TextBoxFromDrag({-10, 5}, {20, 20}, GetParam().end), GetParam().box);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragCases,
                         ::testing::Values(DragCase{"Fifteen", {35, 35}, {}},
                                           DragCase{"SixteenWideFifteenHigh", {36, 35}, {}},
                                           DragCase{"Sixteen", {36, 36}, {10, 25, 16, 16}},
                                           DragCase{"UpAndLeft", {0, 0}, {-10, 5, 20, 20}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextBox, GrowsToMeasuredWidthAndLineHeight) {
    const QFont font = TextFont(kChinese, 12);
    const QString wide = QStringLiteral("中文中文中文中文");
    const QSize grown = GrownTextBox({20, 20}, {wide}, font);
    EXPECT_GE(grown.width(), QFontMetrics(font).horizontalAdvance(wide));
    // With eight characters the bound is 11.5 * 0.5 * 8 = 46 pixels.
    EXPECT_GT(grown.width(), static_cast<int>(11.5 * 0.5 * wide.size()));
    EXPECT_EQ(grown.height(), 20);  // one line of 16 fits
    // Two lines need 2 * 16 = 32 pixels, more than the 20 the box had, so the height grows to
    // exactly that.
    EXPECT_EQ(GrownTextBox({20, 20}, {"a", "b"}, font).height(), 32);
    EXPECT_EQ(GrownTextBox({300, 50}, {"a"}, font), QSize(300, 50));  // never shrinks
}

TEST(TextBox, DragSpots) {
    // The rect spans x 10 to 50 and y 20 to 50. The expected far spots sit at 47, and the middle
    // ones sit halfway: 20 + (47 - 20) / 2 = 33 down, and 10 + (47 - 10) / 2 = 28 across, rounded
    // down.
    const auto spots = DragSpotPlaces({10, 20, 41, 31});
    EXPECT_EQ(spots[0], QPoint(10, 20));
    EXPECT_EQ(spots[1], QPoint(10, 33));
    EXPECT_EQ(spots[2], QPoint(10, 47));
    EXPECT_EQ(spots[4], QPoint(28, 47));
    EXPECT_EQ(spots[7], QPoint(47, 47));
}

TEST(TextBox, HoverZones) {
    const QSize box(100, 50);
    // The points 5 pixels in from an edge are expected to count as that edge, and only the centre
    // moves the whole box. At a corner both edge flags are set together.
    EXPECT_EQ(TextBoxHoverEdges({50, 25}, box), kMoveBox);
    EXPECT_EQ(TextBoxHoverEdges({5, 25}, box), kLeftEdge);
    EXPECT_EQ(TextBoxHoverEdges({95, 25}, box), kRightEdge);
    EXPECT_EQ(TextBoxHoverEdges({50, 5}, box), kTopEdge);
    EXPECT_EQ(TextBoxHoverEdges({50, 45}, box), kBottomEdge);
    EXPECT_EQ(TextBoxHoverEdges({0, 0}, box), kLeftEdge | kTopEdge);
    EXPECT_EQ(TextBoxHoverEdges({99, 49}, box), kRightEdge | kBottomEdge);
}

TEST(TextBox, CursorsOverEdgesAndCorners) {
    EXPECT_EQ(TextBoxCursor(kMoveBox), Qt::SizeAllCursor);
    EXPECT_EQ(TextBoxCursor(kLeftEdge), Qt::SizeHorCursor);
    EXPECT_EQ(TextBoxCursor(kRightEdge), Qt::SizeHorCursor);
    EXPECT_EQ(TextBoxCursor(kTopEdge), Qt::SizeVerCursor);
    EXPECT_EQ(TextBoxCursor(kBottomEdge), Qt::SizeVerCursor);
    // The top-left to bottom-right diagonal takes the F cursor, and the other diagonal takes the B
    // cursor.
    EXPECT_EQ(TextBoxCursor(kLeftEdge | kTopEdge), Qt::SizeFDiagCursor);
    EXPECT_EQ(TextBoxCursor(kRightEdge | kBottomEdge), Qt::SizeFDiagCursor);
    EXPECT_EQ(TextBoxCursor(kRightEdge | kTopEdge), Qt::SizeBDiagCursor);
    EXPECT_EQ(TextBoxCursor(kLeftEdge | kBottomEdge), Qt::SizeBDiagCursor);
}

// A box at (100, 50) of 80 x 40 in a 300 x 200 panel, dragged by the pointer.
struct BoxDragCase {
    const char* name;
    int edges;
    QPoint moved;
    QRect view;
    QRect expected;
};

class BoxDragCases : public ::testing::TestWithParam<BoxDragCase> {};

TEST_P(BoxDragCases, MovesOrResizesInsideTheShownView) {
    const BoxDragCase& c = GetParam();
    const TextBoxDrag drag{c.edges, {120, 60}, {100, 50, 80, 40}};
    // Every case presses at (120, 60) on the box (100, 50, 80, 40) in a 300 x 200 panel. The
    // minimum size is 30 x 16.
    EXPECT_EQ(DraggedTextBox(drag, drag.pressed + c.moved, c.view, {300, 200}, {30, 16}), c.expected);
}

// The view is clipped to the panel, so with this view only the panel's edges bound the box.
const QRect kLargeView(-50, -20, 400, 300);  // larger than the panel, shifted
// This view ends at x 250 and starts at y 30, inside the panel, so it is the tighter limit.
const QRect kSmallView(50, 30, 200, 100);    // smaller than the panel, centred

// The clamps follow from the panel and view edges. Moving to the far edges gives 300 - 80 = 220
// and 200 - 40 = 160. Pushing the left edge in by 70 would leave a width of 10, so the left stops
// at 180 - 30 = 150. The bottom cut at the panel gives 200 - 50 = 150. Dragging a side edge
// ignores the pointer's other axis.
INSTANTIATE_TEST_SUITE_P(
    Drags, BoxDragCases,
    ::testing::Values(BoxDragCase{"Move", kMoveBox, {10, 5}, kLargeView, {110, 55, 80, 40}},
                      BoxDragCase{"MoveStopsAtThePanelsTopLeft", kMoveBox, {-500, -500}, kLargeView, {0, 0, 80, 40}},
                      BoxDragCase{"MoveStopsAtThePanelsFarEdges", kMoveBox, {500, 500}, kLargeView,
                                  {220, 160, 80, 40}},
                      BoxDragCase{"MoveStopsAtTheSmallViewsEdges", kMoveBox, {500, -500}, kSmallView,
                                  {170, 30, 80, 40}},
                      BoxDragCase{"LeftEdgeOut", kLeftEdge, {-20, 7}, kLargeView, {80, 50, 100, 40}},
                      BoxDragCase{"LeftEdgeStopsAtZero", kLeftEdge, {-500, 0}, kLargeView, {0, 50, 180, 40}},
                      BoxDragCase{"LeftEdgeStopsAtTheSmallView", kLeftEdge, {-500, 0}, kSmallView,
                                  {50, 50, 130, 40}},
                      BoxDragCase{"LeftEdgeNeverPassesTheTextsWidth", kLeftEdge, {70, 0}, kLargeView,
                                  {150, 50, 30, 40}},
                      BoxDragCase{"LeftEdgeDraggedPastTheRight", kLeftEdge, {300, 0}, kLargeView,
                                  {150, 50, 30, 40}},
                      BoxDragCase{"TopLeftCornerKeepsTheBottomRight", kLeftEdge | kTopEdge, {-10, -10}, kLargeView,
                                  {90, 40, 90, 50}},
                      BoxDragCase{"RightEdgeCutAtThePanel", kRightEdge, {500, 0}, kLargeView, {100, 50, 200, 40}},
                      BoxDragCase{"RightEdgeCutAtTheSmallView", kRightEdge, {500, 0}, kSmallView,
                                  {100, 50, 150, 40}},
                      BoxDragCase{"RightEdgeNeverPassesTheTextsWidth", kRightEdge, {-200, 0}, kLargeView,
                                  {100, 50, 30, 40}},
                      BoxDragCase{"TopEdgeStopsAtTheSmallView", kTopEdge, {0, -500}, kSmallView, {100, 30, 80, 60}},
                      BoxDragCase{"BottomEdgeCutAtThePanel", kBottomEdge, {3, 500}, kLargeView, {100, 50, 80, 150}},
                      BoxDragCase{"BottomEdgeNeverPassesTheTextsHeight", kBottomEdge, {0, -100}, kLargeView,
                                  {100, 50, 80, 16}},
                      BoxDragCase{"TopRightCorner", kRightEdge | kTopEdge, {10, -10}, kLargeView, {100, 40, 90, 50}},
                      BoxDragCase{"NoDragLeavesTheBox", kNoEdge, {10, 10}, kLargeView, {100, 50, 80, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextBox, EmptyTextBurnsNothing) {
    QImage picture = White();
    const QImage before = picture.copy();
    // An empty list and a list of empty strings are both expected to report false.
    EXPECT_FALSE(BurnText(picture, {10, 10, 50, 20}, {{}, kLatin}));
    EXPECT_FALSE(BurnText(picture, {10, 10, 50, 20}, {{"", ""}, kLatin}));
    EXPECT_EQ(picture, before);
}

TEST(TextBox, LinesSitSixteenApartAtTwelvePixels) {
    std::vector<int> firstRows;
    for (int line = 0; line < 3; ++line) {
        QStringList lines = {"", "", ""};
        lines[line] = QStringLiteral("Hx");
        QImage picture = White();
        TextBurn burn{lines, kLatin, 12, Qt::black, Qt::white, true};
        // The 48 pixel tall box holds three 16 pixel lines starting at y 10. The ink of line n
        // must stay within rows 10 + 16n to 10 + 16(n + 1) - 1.
        ASSERT_TRUE(BurnText(picture, {20, 10, 100, 48}, burn));
        const std::vector<int> rows = InkedRows(picture);
        ASSERT_FALSE(rows.empty());
        EXPECT_GE(rows.front(), 10 + 16 * line);
        EXPECT_LT(rows.back(), 10 + 16 * (line + 1));
        firstRows.push_back(rows.front());
    }
    // The glyphs and font are the same in each run, so the first inked rows differ by exactly the
    // line pitch.
    EXPECT_EQ(firstRows[1] - firstRows[0], 16);
    EXPECT_EQ(firstRows[2] - firstRows[0], 32);
}

TEST(TextBox, TransparentChangesOnlyGlyphsFilledTakesBox) {
    const QRect box(10, 10, 80, 30);
    QImage clear = White();
    BurnText(clear, box, {{"i"}, kLatin, 12, Qt::black, Qt::blue, true});
    // (80, 35) lies inside the box but away from the narrow "i". It stays white when the box is
    // transparent and turns blue when the box is filled.
    EXPECT_EQ(At(clear, 80, 35), (Bgr{255, 255, 255}));
    QImage filled = White();
    BurnText(filled, box, {{"i"}, kLatin, 12, Qt::black, Qt::blue, false});
    EXPECT_EQ(At(filled, 80, 35), (Bgr{255, 0, 0}));
    EXPECT_EQ(At(filled, 5, 5), (Bgr{255, 255, 255}));  // outside the box
}

TEST(TextBox, ChineseBurnsGlyphsNotBoxes) {
    const QFont font = TextFont(kChinese, 24);
    // Without this font the test stops here, because a substitute face would make the comparisons
    // below meaningless.
    ASSERT_EQ(QFontInfo(font).family(), kChinese) << "the Chinese font is not installed";
    // A missing glyph draws the same empty box for every character; real
    // glyphs of two different characters differ.
    QImage zhong = White(60, 40), wen = White(60, 40);
    BurnText(zhong, {4, 4, 50, 30}, {{QStringLiteral("中")}, kChinese, 24, Qt::black, Qt::white, true});
    BurnText(wen, {4, 4, 50, 30}, {{QStringLiteral("文")}, kChinese, 24, Qt::black, Qt::white, true});
    EXPECT_FALSE(InkedRows(zhong).empty());
    EXPECT_NE(zhong, wen);
    // 中 has a long vertical stroke through its middle.
    const std::vector<int> rows = InkedRows(zhong);
    // The span between the first and last inked rows must exceed 16. This shows a tall drawn
    // stroke rather than a small flat mark.
    EXPECT_GT(rows.back() - rows.front(), 16);
}

}  // namespace
}  // namespace mivo
