// The quarter turns and mirror flips: where every pixel goes on sizes that
// cross the tile edges and need row padding, their compositions, other input
// formats, and pictures shared with another owner.
#include "Editorimage.h"

#include "BgrPixel.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace mivo {
namespace {

using test::At;
using test::Bgr;

// A BGR picture of random pixels; the padding bytes after each row hold junk.
QImage RandomPicture(int width, int height, unsigned seed = 7) {
    QImage picture(width, height, QImage::Format_BGR888);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        uchar* row = picture.scanLine(y);
        for (qsizetype i = 0; i < picture.bytesPerLine(); ++i) row[i] = static_cast<uchar>(random());
    }
    return picture;
}

using Operation = std::function<bool(QImage&)>;

struct Case {
    const char* name;
    Operation operation;
    bool swapsSize;
    // Where the source pixel (x, y) of a W x H picture goes.
    std::function<QPoint(int x, int y, int w, int h)> target;
};

void PrintTo(const Case& row, std::ostream* os) { *os << row.name; }

const Case kCases[] = {
    {"RotateLeft", RotateBitmapLeft, true, [](int x, int y, int w, int) { return QPoint(y, w - 1 - x); }},
    {"RotateRight", RotateBitmapRight, true, [](int x, int y, int, int h) { return QPoint(h - 1 - y, x); }},
    {"FlipVertical", FlipBitmapVertical, false, [](int x, int y, int, int h) { return QPoint(x, h - 1 - y); }},
    {"MirrorHorizontal", MirrorBitmapHorizontal, false, [](int x, int y, int w, int) { return QPoint(w - 1 - x, y); }},
};

class TurnAndFlip : public ::testing::TestWithParam<Case> {};

// Sizes: single pixels and lines, odd widths (row padding 1 to 3 bytes), and
// pictures that end part-way into a 32-pixel tile.
TEST_P(TurnAndFlip, EveryPixelGoesWhereTheRuleSays) {
    const Case& c = GetParam();
    for (const QSize size :
         {QSize(1, 1), QSize(1, 7), QSize(7, 1), QSize(5, 3), QSize(2, 2), QSize(67, 45), QSize(33, 96)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        const QImage source = RandomPicture(size.width(), size.height());
        QImage picture = source;
        ASSERT_TRUE(c.operation(picture));
        ASSERT_EQ(picture.format(), QImage::Format_BGR888);
        ASSERT_EQ(picture.size(), c.swapsSize ? size.transposed() : size);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QPoint to = c.target(x, y, size.width(), size.height());
                ASSERT_EQ(At(picture, to.x(), to.y()), At(source, x, y)) << "source pixel " << x << ", " << y;
            }
        }
    }
}

// Another owner of the same picture data must not see the change.
TEST_P(TurnAndFlip, LeavesASharedCopyAlone) {
    const QImage source = RandomPicture(9, 4);
    const QImage other = source.copy();
    QImage picture = source;  // shares data with `source`
    ASSERT_TRUE(GetParam().operation(picture));
    EXPECT_EQ(source, other);
}

// Pictures of other formats come out as BGR with their colours intact; RGB888
// holds the same bytes in the opposite order, so a copy that ignores the
// format shows up as swapped red and blue.
TEST_P(TurnAndFlip, ConvertsOtherFormatsKeepingColours) {
    for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_RGB32, QImage::Format_ARGB32}) {
        QImage picture(3, 2, format);
        picture.fill(QColor(200, 100, 10));
        picture.setPixelColor(0, 0, QColor(1, 2, 3));
        ASSERT_TRUE(GetParam().operation(picture));
        ASSERT_EQ(picture.format(), QImage::Format_BGR888) << format;
        const QPoint to = GetParam().target(0, 0, 3, 2);
        EXPECT_EQ(At(picture, to.x(), to.y()), (Bgr{3, 2, 1})) << format;
        const QPoint other = GetParam().target(2, 1, 3, 2);
        EXPECT_EQ(At(picture, other.x(), other.y()), (Bgr{10, 100, 200})) << format;
    }
}

TEST_P(TurnAndFlip, EmptyPictureStaysEmpty) {
    QImage picture;
    EXPECT_TRUE(GetParam().operation(picture));
    EXPECT_TRUE(picture.isNull());
}

INSTANTIATE_TEST_SUITE_P(Editorimage, TurnAndFlip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Editorimage, CompositionsGiveHalfTurnsAndTheOriginal) {
    const QImage source = RandomPicture(640, 480);

    QImage left = source;
    RotateBitmapLeft(left);
    ASSERT_EQ(left.size(), QSize(480, 640));
    EXPECT_EQ(At(left, 0, 639), At(source, 0, 0));

    // Mirror then flip is a half turn: (0, 0) goes to (639, 479).
    QImage half = source;
    MirrorBitmapHorizontal(half);
    FlipBitmapVertical(half);
    EXPECT_EQ(At(half, 639, 479), At(source, 0, 0));
    QImage twoLefts = source;
    RotateBitmapLeft(twoLefts);
    RotateBitmapLeft(twoLefts);
    EXPECT_EQ(twoLefts, half);

    const std::pair<const char*, std::vector<Operation>> identities[] = {
        {"flip twice", {FlipBitmapVertical, FlipBitmapVertical}},
        {"mirror twice", {MirrorBitmapHorizontal, MirrorBitmapHorizontal}},
        {"left then right", {RotateBitmapLeft, RotateBitmapRight}},
        {"four rights", {RotateBitmapRight, RotateBitmapRight, RotateBitmapRight, RotateBitmapRight}},
    };
    for (const auto& [name, steps] : identities) {
        QImage picture = source;
        for (const Operation& step : steps) step(picture);
        EXPECT_EQ(picture, source) << name;
    }
}

}  // namespace
}  // namespace mivo
