// Where the live marks and the comparison's split fall, to the pixel, and the
// nearest-pixel scaling that keeps both sides of a split.
#include <gtest/gtest.h>

#include "OverlayGeometry.h"

using namespace mivo;

namespace {
// Shared by every MarkBoxes case and by most segment cases; the expected coordinates below are
// offsets from its centre.
const QSize kPanel(640, 480);  // centre (320, 240)
using Segments = std::vector<MarkSegment>;
// Endpoints go in the order given, and EXPECT_EQ compares whole vectors element by element, so
// both the order of the segments and which end comes first are part of what is tested.
MarkSegment Seg(int x1, int y1, int x2, int y2) {
    return {{x1, y1}, {x2, y2}};
}
}  // namespace

// One table row: area picks AreaSegments or CrossSegments, and want is the exact, ordered list of
// segments that function must return for panel and size.
struct SegmentCase {
    const char* what;
    bool area;  // AreaSegments, else CrossSegments
    QSize panel;
    int size;
    Segments want;
};
class MarkSegments : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(MarkSegments, EndPointsExactly) {
    const SegmentCase& c = GetParam();
    // The what text is streamed into the failure message, so a failing row is named by its
    // description and not only by its parameter index.
    EXPECT_EQ(c.area ? AreaSegments(c.panel, c.size) : CrossSegments(c.panel, c.size), c.want) << c.what;
}

// Worked rows: a cross of size 12 spans 320±12 = 308..332 across and 240±12 = 228..252 down, and a
// 641 x 481 panel halves to 320, 240. On a 200-high panel the centre row is 100, so half length
// 200 gives a vertical arm of -100..300, while 201 drops it and leaves 119..521. Area strokes are
// 4 + size/8 long: 6 for both 16 and 23 (23/8 = 2), and 4 for 0. For area 16 the top strokes lie
// on row 225 and the left ones on column 305, one pixel inside 240-16 and 320-16.
INSTANTIATE_TEST_SUITE_P(
    Table, MarkSegments,
    ::testing::Values(
        SegmentCase{"cross", false, kPanel, 12, {Seg(308, 240, 332, 240), Seg(320, 228, 320, 252)}},
        SegmentCase{
            "cross of size 0 has no length", false, kPanel, 0, {Seg(320, 240, 320, 240), Seg(320, 240, 320, 240)}},
        SegmentCase{
            "odd panel halves truncate", false, QSize(641, 481), 2, {Seg(318, 240, 322, 240), Seg(320, 238, 320, 242)}},
        SegmentCase{"half length equal to the height keeps both arms",
                    false,
                    QSize(640, 200),
                    200,
                    {Seg(120, 100, 520, 100), Seg(320, -100, 320, 300)}},
        SegmentCase{"half length above the height: horizontal arm only",
                    false,
                    QSize(640, 200),
                    201,
                    {Seg(119, 100, 521, 100)}},
        SegmentCase{
            "area: left and top strokes one pixel inside",
            true,
            kPanel,
            16,
            {Seg(304, 225, 310, 225), Seg(304, 256, 310, 256), Seg(330, 225, 336, 225), Seg(330, 256, 336, 256),
             Seg(305, 224, 305, 230), Seg(336, 224, 336, 230), Seg(305, 250, 305, 256), Seg(336, 250, 336, 256)}},
        SegmentCase{
            "area 0 still draws strokes of length 4",
            true,
            kPanel,
            0,
            {Seg(320, 241, 324, 241), Seg(320, 240, 324, 240), Seg(316, 241, 320, 241), Seg(316, 240, 320, 240),
             Seg(321, 240, 321, 244), Seg(320, 240, 320, 244), Seg(321, 236, 321, 240), Seg(320, 236, 320, 240)}},
        SegmentCase{
            "area arm grows by an eighth, rounded down",
            true,
            kPanel,
            23,
            {Seg(297, 218, 303, 218), Seg(297, 263, 303, 263), Seg(337, 218, 343, 218), Seg(337, 263, 343, 263),
             Seg(298, 217, 298, 223), Seg(343, 217, 343, 223), Seg(298, 257, 298, 263), Seg(343, 257, 343, 263)}}));

// aspect is read only for rectangles; the circle rows pass 0 for it.
struct BoxCase {
    const char* what;
    bool circle;  // CircleBox, else RectangleBox
    int size, aspect;
    MarkBox want;
};
class MarkBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MarkBoxes, CornersTruncateTowardZero) {
    const BoxCase& c = GetParam();
    EXPECT_EQ(c.circle ? CircleBox(kPanel, c.size) : RectangleBox(kPanel, c.size, c.aspect), c.want) << c.what;
}

// Circle 32 has a half of 16, so left and top sit at 320-16+1 = 305 and 240-16+1 = 225, and the
// far corners at 336 and 256. Circle 33 has a half of 16.5, which gives 304.5, 224.5, 336.5 and
// 256.5, all truncated. Size 0 and aspect 7 give a box whose left lies beyond its right, the empty
// box the row names. In the rectangle rows a half of 7.5 likewise turns 327.5 and 247.5 into 327
// and 247.
INSTANTIATE_TEST_SUITE_P(Table, MarkBoxes,
                         ::testing::Values(BoxCase{"circle 32", true, 32, 0, {305, 225, 336, 256}},
                                           BoxCase{"circle 33 spans 304 to 336", true, 33, 0, {304, 224, 336, 256}},
                                           BoxCase{"circle 0", true, 0, 0, {321, 241, 320, 240}},
                                           BoxCase{"rectangle 4:3 of unit 16", false, 16, 1, {290, 218, 352, 264}},
                                           BoxCase{"rectangle 4:3 of odd unit 5", false, 5, 1, {312, 234, 330, 247}},
                                           BoxCase{"square of 3 units", false, 5, 0, {314, 234, 327, 247}},
                                           BoxCase{"other aspect: empty box", false, 16, 7, {322, 242, 320, 240}}));

TEST(MarkBoxes, FarCornersTruncateTowardZeroNotDown) {
    // A box wider than the panel has negative corners: -0.5 becomes 0, not -1.
    const MarkBox box = CircleBox(QSize(10, 10), 13);  // 5 - 6.5 + 1 = -0.5
    EXPECT_EQ(box.Left, 0);
    EXPECT_EQ(box.Right, 11);
}

TEST(LineTypePen, WidthsAndStyles) {
    // Line types 0 and 6 and the out-of-range -1 all give the same two-pixel solid pen; types 1 to
    // 5 give one-pixel pens that are solid, dashed, dotted, dash-dot and dash-dot-dot.
    const std::pair<int, MarkPen> table[] = {
        {0, {2, Qt::SolidLine}},   {1, {1, Qt::SolidLine}},      {2, {1, Qt::DashLine}},  {3, {1, Qt::DotLine}},
        {4, {1, Qt::DashDotLine}}, {5, {1, Qt::DashDotDotLine}}, {6, {2, Qt::SolidLine}}, {-1, {2, Qt::SolidLine}}};
    // Each row reports its type on failure, so a wrong entry can be found inside the loop.
    for (const auto& [type, pen] : table) EXPECT_EQ(LineTypePen(type), pen) << "line type " << type;
}

struct SplitCase {
    int layout;
    QRect want;  // on a 640 x 480 reference split at 320 (240 for 3 and 4)
};
class SplitRect : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitRect, LiveVideoSide) {
    const SplitCase& c = GetParam();
    // The split sits at half the dimension being divided: 320 of the width for side-by-side
    // layouts, 240 of the height for layouts 3 and 4.
    const int ratio = c.layout >= 3 ? 240 : 320;
    EXPECT_EQ(LiveVideoRect(c.layout, QSize(640, 480), ratio), c.want) << "layout " << c.layout;
}

// Layout 1 puts the live side left of the ratio, 2 right of it, 3 above it and 4 below it; layout
// 0 and the unknown 9 return a null rectangle, meaning there is no live side.
INSTANTIATE_TEST_SUITE_P(Layouts, SplitRect,
                         ::testing::Values(SplitCase{0, QRect()}, SplitCase{1, QRect(0, 0, 320, 480)},
                                           SplitCase{2, QRect(320, 0, 320, 480)}, SplitCase{3, QRect(0, 0, 640, 240)},
                                           SplitCase{4, QRect(0, 240, 640, 240)}, SplitCase{9, QRect()}));

// The ratio is in panel pixels. At 0, layout 1 has no live side, and at 640 it covers the whole
// panel; layout 2 takes the opposite side, so it is empty at 640.
TEST(SplitRect, EndsOfTheRatioBar) {
    EXPECT_TRUE(LiveVideoRect(1, QSize(640, 480), 0).isEmpty());               // all reference
    EXPECT_EQ(LiveVideoRect(1, QSize(640, 480), 640), QRect(0, 0, 640, 480));  // all live
    EXPECT_TRUE(LiveVideoRect(2, QSize(640, 480), 640).isEmpty());
}

TEST(ScaleNearest, EachSideOfASplitKeepsItsPixels) {
    // A reference whose column x holds the value x: after scaling, every
    // target column left of the scaled edge came from a source column left
    // of the split, and every column from the edge on from the right.
    for (const auto& [source, target] : {std::pair{2592, 960}, std::pair{640, 1920}, std::pair{641, 640}}) {
        // Only columns are tested, so one row of pixels is enough. The three pairs shrink by a
        // non-integer factor, enlarge by three, and shrink by one column.
        QImage ref(source, 1, QImage::Format_RGB32);
        // Writing x as the RGB value lets each scaled pixel be read back as its source column;
        // every width here stays below 2^24, so the value fits the three colour bytes.
        for (int x = 0; x < source; ++x) ref.setPixel(x, 0, static_cast<QRgb>(x));
        const QImage scaled = ScaleNearest(ref, QSize(target, 1));
        ASSERT_EQ(scaled.size(), QSize(target, 1));
        // At the ends of the range one side of the split may have no target columns, and the
        // guards below skip that side.
        for (int split : {0, 1, source / 3, source / 2, source - 1, source}) {
            const int edge = ScaledEdge(split, source, target);
            if (edge > 0) {
                // Alpha is masked off because RGB32 pixels read back with 0xFF in the top byte.
                EXPECT_LT(int(scaled.pixel(edge - 1, 0) & 0xFFFFFF), split) << source << "->" << target;
            }
            if (edge < target) {
                EXPECT_GE(int(scaled.pixel(edge, 0) & 0xFFFFFF), split) << source << "->" << target;
            }
        }
    }
}

TEST(ScaleNearest, KeepsColoursOfBgrPictures) {
    // The left half is red and the right half blue, in a format that stores blue first, so a swap
    // of the red and blue bytes during scaling shows at once.
    QImage bgr(4, 2, QImage::Format_BGR888);
    bgr.fill(QColor(255, 0, 0));
    for (int x = 2; x < 4; ++x)
        for (int y = 0; y < 2; ++y) bgr.setPixelColor(x, y, QColor(0, 0, 255));
    const QImage out = ScaleNearest(bgr, QSize(8, 4));
    EXPECT_EQ(out.pixel(0, 0), 0xFFFF0000u);  // red stays red
    EXPECT_EQ(out.pixel(7, 3), 0xFF0000FFu);  // blue stays blue
    // A zero-width target yields a null image.
    EXPECT_TRUE(ScaleNearest(bgr, QSize(0, 4)).isNull());
}

// ColorRefToRgb takes red from the low byte and blue from the third byte, and adds an opaque
// alpha. For example, 0xFFFFFE has red 0xFE, which gives 0xFFFEFFFF.
TEST(ColorRef, ByteOrder) {
    EXPECT_EQ(ColorRefToRgb(0x0000FF), 0xFFFF0000u);  // 0x00BBGGRR red
    EXPECT_EQ(ColorRefToRgb(0xFF0000), 0xFF0000FFu);  // blue
    EXPECT_EQ(ColorRefToRgb(0xFFFFFE), 0xFFFEFFFFu);  // near white: red one less
}
