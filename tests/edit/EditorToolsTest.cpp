// The editor's tools: what a press starts and a release records, Shift lines,
// shapes, rubber-band restores, selections of no size, and clipboard pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "BgrPixel.h"
#include "EditorTools.h"

namespace mivo {
namespace {

using test::At;
using test::Bgr;

// Bgr lists blue first, so red is {0, 0, 255}.
const Bgr kWhite{255, 255, 255};
const Bgr kRed{0, 0, 255};

// Pictures are Format_BGR888 so that At can read three bytes a pixel straight from the scan line.
QImage White(int width = 40, int height = 30) {
    QImage picture(width, height, QImage::Format_BGR888);
    picture.fill(Qt::white);
    return picture;
}

// Each tool's press starts its own drag. Sketch and Ellipse share Drawing, and None stays Idle.
TEST(EditorTools, PressStartsItsDrag) {
    EXPECT_EQ(DragForPress(EditorTool::None), EditorDrag::Idle);
    EXPECT_EQ(DragForPress(EditorTool::Select), EditorDrag::Selecting);
    EXPECT_EQ(DragForPress(EditorTool::Sketch), EditorDrag::Drawing);
    EXPECT_EQ(DragForPress(EditorTool::Ellipse), EditorDrag::Drawing);
    EXPECT_EQ(DragForPress(EditorTool::Paste), EditorDrag::PlacingPaste);
    EXPECT_EQ(DragForPress(EditorTool::Text), EditorDrag::SizingTextBox);
    EXPECT_EQ(DragForPress(EditorTool::Move), EditorDrag::Panning);
}

// name becomes the test's name through the lambda at the instantiation. end is the expected end
// from the anchor (10, 10).
struct ShiftCase {
    const char* name;
    QPoint point;
    QPoint end;
};

class ShiftLineCases : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftLineCases, StraightensFromAnchor) {
    EXPECT_EQ(ShiftLineEnd({10, 10}, GetParam().point), GetParam().end);
}

// From the anchor (10, 10), (30, 14) is 20 across and 4 down, so y keeps 10. (13, 40) is 3 across
// and 30 down, so x keeps 10. At (20, 20) the two are equal and the line goes across.
INSTANTIATE_TEST_SUITE_P(Lines, ShiftLineCases,
                         ::testing::Values(ShiftCase{"MostlyAcross", {30, 14}, {30, 10}},
                                           ShiftCase{"MostlyDown", {13, 40}, {10, 40}},
                                           ShiftCase{"MostlyUp", {7, -20}, {10, -20}},
                                           ShiftCase{"DiagonalIsHorizontal", {20, 20}, {20, 10}},
                                           ShiftCase{"OnAnchor", {10, 10}, {10, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the last argument true, the line from (5, 5) towards (30, 9) is laid flat at y 5. So (20,
// 5) turns red and (30, 9) stays white.
TEST(EditorTools, ShiftLineIsDrawnStraight) {
    QImage picture = White();
    DrawShape(picture, EditorTool::Line, {5, 5}, {30, 9}, QPen(Qt::red, 1), true);
    EXPECT_EQ(At(picture, 20, 5), kRed);
    EXPECT_EQ(At(picture, 30, 9), kWhite);
}

// records is whether ReleaseRecords reports a change for a release at end after a press at (10,
// 10).
struct ReleaseCase {
    const char* name;
    EditorDrag drag;
    QPoint end;
    bool textPending;
    bool records;
};

class ReleaseCases : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseCases, RecordsOnlyAChange) {
    const ReleaseCase& c = GetParam();
    EXPECT_EQ(ReleaseRecords(c.drag, {10, 10}, c.end, c.textPending), c.records);
}

// Drawing and placing a paste record only when the release point differs from the press. Selecting
// and panning never record. A pending text box records even on a click that does not move.
INSTANTIATE_TEST_SUITE_P(
    Releases, ReleaseCases,
    ::testing::Values(ReleaseCase{"DrawnShape", EditorDrag::Drawing, {20, 10}, false, true},
                      ReleaseCase{"ClickWithoutMove", EditorDrag::Drawing, {10, 10}, false, false},
                      ReleaseCase{"PlacedPaste", EditorDrag::PlacingPaste, {11, 10}, false, true},
                      ReleaseCase{"PasteLeftInPlace", EditorDrag::PlacingPaste, {10, 10}, false, false},
                      ReleaseCase{"Selection", EditorDrag::Selecting, {20, 20}, false, false},
                      ReleaseCase{"Panning", EditorDrag::Panning, {20, 20}, false, false},
                      ReleaseCase{"TextBurntByPress", EditorDrag::SizingTextBox, {10, 10}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// PenWithLineStyle takes width and style from the row but keeps the colour: a blue 7 dotted pen
// becomes blue 2 solid. Indexes 8 and -1 give the pen back unchanged.
TEST(EditorTools, LineDialogRowsGiveTheirPenAndStartAtThePenInForce) {
    const QPen start = DefaultEditorPen();
    EXPECT_EQ(PenWithLineStyle(QPen(Qt::blue, 7, Qt::DotLine), kStartLineRow), QPen(Qt::blue, 2, Qt::SolidLine));
    EXPECT_EQ(kLineStyleRows[kStartLineRow].width, start.width());
    EXPECT_EQ(kLineStyleRows[kStartLineRow].style, start.style());
    const QPen eight = PenWithLineStyle(start, 7);
    EXPECT_EQ(eight.width(), 8);
    EXPECT_EQ(eight.color(), start.color());  // the colour is kept
    EXPECT_EQ(PenWithLineStyle(start, 8), start);
    EXPECT_EQ(PenWithLineStyle(start, -1), start);
    // Each row's sample is a black line from x 5 to 100 at its height.
    const QImage samples = LineStyleSamples();
    // The samples picture is 113 x 201. Each row's line is black at x 5 and has ended by x 105.
    ASSERT_EQ(samples.size(), QSize(113, 201));
    for (const LineStyleRow& row : kLineStyleRows) {
        EXPECT_EQ(At(samples, 5, row.sampleY), (Bgr{0, 0, 0})) << row.sampleY;
        EXPECT_EQ(At(samples, 105, row.sampleY), (Bgr{255, 255, 255})) << row.sampleY;
    }
}

// The centre (20, 15) stays white, while the top edge at y 5 is painted.
TEST(EditorTools, RectangleAndEllipseAreHollow) {
    for (EditorTool tool : {EditorTool::Rectangle, EditorTool::Ellipse}) {
        QImage picture = White();
        DrawShape(picture, tool, {5, 5}, {35, 25}, DefaultEditorPen(), false);
        EXPECT_EQ(At(picture, 20, 15), kWhite);
        EXPECT_NE(At(picture, 20, 5), kWhite);
    }
}

// detach gives picture its own buffer, so drawing leaves work white. The margin 4 equals the pen
// width, so the stroke spreading past the band's edges is copied back too. Comparing constBits
// shows the restore wrote into the same buffer.
TEST(EditorTools, RestoreRectUndoesTheLastBandInPlace) {
    const QImage work = White();
    QImage picture = work;
    picture.detach();
    const uchar* buffer = picture.constBits();
    const QRect band = SelectionBox({5, 5}, {30, 20});
    DrawShape(picture, EditorTool::Rectangle, {5, 5}, {30, 20}, QPen(Qt::red, 4), false);
    RestoreRect(picture, work, band, 4);
    EXPECT_EQ(picture, work);
    EXPECT_EQ(picture.constBits(), buffer);
}

// Corners in either order give the same box. Its size is the plain difference, with no +1, so (10,
// 5) to (10, 9) is 0 wide and 4 high.
TEST(EditorTools, SelectionBoxFromAnyCorner) {
    EXPECT_EQ(SelectionBox({30, 20}, {10, 5}), QRect(10, 5, 20, 15));
    EXPECT_EQ(SelectionBox({10, 5}, {10, 9}), QRect(10, 5, 0, 4));
}

struct CutCase {
    const char* name;
    QRect box;
    QSize copied;  // 0 x 0: nothing to offer
};

class CutCases : public ::testing::TestWithParam<CutCase> {};

// The box's top-left pixel is made blue, so a cut shows up as white there. A box of no size copies
// a null picture, and CutSelection returns false and leaves the picture as it was.
TEST_P(CutCases, CopyAndCutOfBox) {
    const CutCase& c = GetParam();
    QImage picture = White();
    picture.setPixelColor(c.box.topLeft(), Qt::blue);
    const QImage copied = CopySelection(picture, c.box);
    EXPECT_EQ(copied.size(), c.copied);
    const QImage before = picture.copy();
    EXPECT_EQ(CutSelection(picture, c.box), !c.copied.isEmpty());
    if (c.copied.isEmpty()) {
        EXPECT_TRUE(copied.isNull());
        EXPECT_EQ(picture, before);
    } else {
        EXPECT_EQ(copied.format(), QImage::Format_BGR888);
        EXPECT_EQ(At(picture, c.box.left(), c.box.top()), kWhite);
    }
}

// PastTheEdge starts at (35, 25) in the 40 x 30 picture, so only 5 x 5 lies inside.
INSTANTIATE_TEST_SUITE_P(Boxes, CutCases,
                         ::testing::Values(CutCase{"Box", {10, 10, 5, 5}, {5, 5}},
                                           CutCase{"SinglePoint", {10, 10, 0, 0}, {0, 0}},
                                           CutCase{"NoWidth", {10, 10, 0, 8}, {0, 0}},
                                           CutCase{"NoHeight", {10, 10, 8, 0}, {0, 0}},
                                           CutCase{"PastTheEdge", {35, 25, 20, 20}, {5, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty picture is refused as Empty. Anything else comes back as Format_BGR888: QColor(10, 20,
// 30) reads as B30 G20 R10.
TEST(EditorTools, ClipboardPictures) {
    EXPECT_EQ(PictureForPaste(QImage()).refusal, PasteRefusal::Empty);

    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(QColor(10, 20, 30));
    PastePicture onePaste = PictureForPaste(one);
    ASSERT_EQ(onePaste.refusal, PasteRefusal::None);
    EXPECT_EQ(onePaste.picture.format(), QImage::Format_BGR888);
    EXPECT_EQ(At(onePaste.picture, 0, 0), (Bgr{30, 20, 10}));

    // Transparency is flattened on white: clear shows white, half blends.
    QImage alpha(2, 1, QImage::Format_ARGB32);
    alpha.setPixelColor(0, 0, QColor(0, 0, 0, 0));
    alpha.setPixelColor(1, 0, QColor(0, 0, 0, 255));
    PastePicture flat = PictureForPaste(alpha);
    ASSERT_EQ(flat.refusal, PasteRefusal::None);
    EXPECT_EQ(At(flat.picture, 0, 0), kWhite);
    EXPECT_EQ(At(flat.picture, 1, 0), (Bgr{0, 0, 0}));
}

TEST(EditorTools, RefusesHugeClipboardPicture) {
    // A header-only picture is enough to see the size check; 10001 x 10000 is
    // just over the limit.
    QImage huge(10001, 10000, QImage::Format_Mono);
    if (huge.isNull()) GTEST_SKIP() << "no memory for the test picture";
    EXPECT_EQ(PictureForPaste(huge).refusal, PasteRefusal::TooLarge);
}

// InitialPastePlace gives the picture point at the panel's top-left, clamped at 0: a view at
// (-100, -50) gives (100, 50). FollowPaste moves from (100, 50) by (30, 40) to (130, 90), but
// stays within the visible area less the 50 x 50 paste. The lowest it can go is (100, 50), and the
// highest is 100 + 400 - 50 = 450 across and 50 + 300 - 50 = 300 down.
TEST(EditorTools, PastePlacement) {
    const QSize panel(400, 300);
    EXPECT_EQ(InitialPastePlace({0, 0, 300, 200}, panel), QPoint(0, 0));
    EXPECT_EQ(InitialPastePlace({-100, -50, 1000, 800}, panel), QPoint(100, 50));
    const QRect view(-100, -50, 1000, 800);
    EXPECT_EQ(FollowPaste({100, 50}, {30, 40}, {50, 50}, view, panel), QPoint(130, 90));
    EXPECT_EQ(FollowPaste({100, 50}, {-500, -500}, {50, 50}, view, panel), QPoint(100, 50));
    EXPECT_EQ(FollowPaste({100, 50}, {900, 900}, {50, 50}, view, panel), QPoint(450, 300));
}

}  // namespace
}  // namespace mivo
