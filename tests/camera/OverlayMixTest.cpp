// Turning the picture and mixing the overlay over it.
#include "OverlayMix.h"

#include <gtest/gtest.h>

using namespace mivo;

namespace {
// 2 x 2 picture: red green / blue black.
QImage Quad() {
    // RGB32 stores an opaque alpha byte with each pixel, so the checks below mask it off with
    // 0xFFFFFF.
    QImage img(2, 2, QImage::Format_RGB32);
    img.setPixel(0, 0, 0xFF0000);
    img.setPixel(1, 0, 0x00FF00);
    img.setPixel(0, 1, 0x0000FF);
    img.setPixel(1, 1, 0x000000);
    return img;
}
int Diff(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}
}  // namespace

struct FlipPixelsCase {
    int mode;
    QRgb topLeft, topRight, bottomLeft, bottomRight;
};
class Flip : public ::testing::TestWithParam<FlipPixelsCase> {};

// For every mode, flipping the image and mapping it through FlipTransform of the same size must
// give identical pictures.
TEST_P(Flip, ImageAndTransformAgree) {
    const FlipPixelsCase c = GetParam();
    const QImage out = FlipImage(Quad(), c.mode);
    EXPECT_EQ(out.pixel(0, 0) & 0xFFFFFF, c.topLeft);
    EXPECT_EQ(out.pixel(1, 0) & 0xFFFFFF, c.topRight);
    EXPECT_EQ(out.pixel(0, 1) & 0xFFFFFF, c.bottomLeft);
    EXPECT_EQ(out.pixel(1, 1) & 0xFFFFFF, c.bottomRight);
    // The transform maps the picture onto itself the same way.
    const QImage viaTransform = Quad().transformed(FlipTransform(c.mode, QSizeF(2, 2)));
    EXPECT_EQ(viaTransform.convertToFormat(QImage::Format_RGB32), out.convertToFormat(QImage::Format_RGB32));
}

// Mode 0 mirrors left and right, 1 turns the picture by 180 degrees, 2 mirrors top and bottom, and
// 3 leaves the picture as it is, as do 5 and -1.
INSTANTIATE_TEST_SUITE_P(Modes, Flip,
                         ::testing::Values(FlipPixelsCase{0, 0x00FF00, 0xFF0000, 0x000000, 0x0000FF},
                                           FlipPixelsCase{1, 0x000000, 0x0000FF, 0x00FF00, 0xFF0000},
                                           FlipPixelsCase{2, 0x0000FF, 0x000000, 0xFF0000, 0x00FF00},
                                           FlipPixelsCase{3, 0xFF0000, 0x00FF00, 0x0000FF, 0x000000},
                                           FlipPixelsCase{5, 0xFF0000, 0x00FF00, 0x0000FF, 0x000000},
                                           FlipPixelsCase{-1, 0xFF0000, 0x00FF00, 0x0000FF, 0x000000}));

TEST(Flip, ModeRange) {
    for (int m : {0, 1, 2, 3}) EXPECT_TRUE(IsFlipMode(m));
    // Only 0 to 3 count as flip modes; 5 and -1 are still taken by FlipImage above and leave the
    // picture unturned.
    for (int m : {-1, 4, 5}) EXPECT_FALSE(IsFlipMode(m));
}

struct MixCase {
    const char* what;
    QRgb overlay;
    double opacity;
    QRgb want;  // over a grey (0x808080) picture
};
class Mix : public ::testing::TestWithParam<MixCase> {};

TEST_P(Mix, WhiteIsTransparentTheRestBlendsByOpacity) {
    const MixCase c = GetParam();
    // The picture stores blue first and the overlay stores red first, so a channel mix-up shows in
    // the red rows; the picture must also keep its format.
    QImage picture(4, 4, QImage::Format_BGR888);
    picture.fill(QColor(0x80, 0x80, 0x80));
    QImage overlay(4, 4, QImage::Format_RGB888);
    overlay.fill(QColor::fromRgb(c.overlay));
    MixOverlay(picture, overlay, c.opacity);
    EXPECT_EQ(picture.format(), QImage::Format_BGR888) << c.what;
    EXPECT_LE(Diff(picture.pixel(2, 2), c.want), 1) << c.what << std::hex << " got " << picture.pixel(2, 2);
}

// Red at half opacity over grey gives 255/2 + 128/2 = 191.5 for red and 128/2 = 64 for green and
// blue, hence 0xBF4040 with a tolerance of 1. Opacity 3 acts as 1, so black replaces the grey;
// opacity 0 leaves the grey.
INSTANTIATE_TEST_SUITE_P(Cases, Mix,
                         ::testing::Values(MixCase{"white at full opacity", 0xFFFFFF, 1.0, 0x808080},
                                           MixCase{"red at full opacity", 0xFF0000, 1.0, 0xFF0000},
                                           MixCase{"red at half opacity", 0xFF0000, 0.5, 0xBF4040},
                                           MixCase{"nearly white is not the key", 0xFEFFFF, 1.0, 0xFEFFFF},
                                           MixCase{"zero opacity", 0x000000, 0.0, 0x808080},
                                           MixCase{"opacity above one clamps", 0x000000, 3.0, 0x000000}));

TEST(Mix, SmallOverlayIsStretchedOverThePicture) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QImage overlay(2, 2, QImage::Format_RGB32);
    overlay.fill(Qt::white);
    // The 2 x 2 overlay covers the 8 x 8 picture in 4 x 4 blocks. Its green pixel owns 4..7 in
    // both directions, so (4, 4) and (7, 7) turn green, while (3, 3) and (0, 7) fall in white
    // blocks and stay black.
    overlay.setPixel(1, 1, 0x00FF00);  // bottom-right quarter
    MixOverlay(picture, overlay, 1.0);
    EXPECT_EQ(picture.pixel(7, 7) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(picture.pixel(4, 4) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(picture.pixel(3, 3) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(picture.pixel(0, 7) & 0xFFFFFF, 0x000000u);
}

TEST(Mix, LayerKeysWhiteBeforeAnyScaling) {
    QImage overlay(2, 1, QImage::Format_RGB32);
    overlay.setPixel(0, 0, 0xFFFFFF);
    overlay.setPixel(1, 0, 0x0000FF);
    // White becomes alpha 0, and other pixels get 0.25 x 255 = 63.75, rounded to 64; a null
    // overlay gives a null layer.
    const QImage layer = OverlayLayer(overlay, 0.25);
    EXPECT_EQ(qAlpha(layer.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(layer.pixel(1, 0)), 64);
    EXPECT_TRUE(OverlayLayer(QImage(), 1.0).isNull());
}
