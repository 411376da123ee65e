// Conversions: the drawing surface, millimetres per pixel, magnifications,
// the window mapping and the spans a calibration line gives.
#include "ScaleMath.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

TEST(ScaleMath, SurfaceIsTheClientOnlyWhenItIsNarrowerThanThePicture) {
    EXPECT_EQ(SurfaceSize({400, 300}, {640, 480}), QSize(400, 300));
    EXPECT_EQ(SurfaceSize({640, 480}, {640, 480}), QSize(640, 480));
    EXPECT_EQ(SurfaceSize({1280, 960}, {640, 480}), QSize(640, 480));
}

TEST(ScaleMath, WindowPixelsMapToTheirCentresOnTheSurface) {
    const struct {
        QPoint window;
        QSize client, surface;
        QPointF expected;
    } cases[] = {
        {{640, 0}, {1280, 960}, {640, 480}, {320.25, 0.25}},
        {{0, 0}, {400, 300}, {400, 300}, {0.5, 0.5}},
        {{399, 299}, {400, 300}, {400, 300}, {399.5, 299.5}},
        {{1919, 1079}, {1920, 1080}, {640, 480}, {639.8333333333334, 479.7777777777778}},
    };
    for (const auto& c : cases) {
        const QPointF p = WindowToSurface(c.window, c.client, c.surface);
        EXPECT_DOUBLE_EQ(p.x(), c.expected.x());
        EXPECT_DOUBLE_EQ(p.y(), c.expected.y());
    }
}

TEST(ScaleMath, CalibrationSpansAreRoundedToTheNearestHundredthOfThePicture) {
    const struct {
        double line_px, length_mm;
        QSize picture;
        int surfaceWidth;
        int h, v;
    } cases[] = {
        {200, 1.00, {640, 480}, 640, 320, 240},      // not 319 x 239
        {500, 1.00, {640, 480}, 640, 128, 96},       // the simulated micrometer
        {1500, 1.00, {1920, 1080}, 1920, 128, 72},   // the vertical span from the picture, not 4:3
        {312.5, 1.00, {640, 480}, 400, 128, 96},     // measured on a smaller window
        {10, 99.99, {640, 480}, 640, 0, 0},          // above 9999: not taken
        {15, 1.00, {640, 480}, 640, 4267, 3200},
        {2000, 0.01, {640, 480}, 640, 0, 0},         // a span of 0: not taken
        {0, 1.00, {640, 480}, 640, 0, 0},            // a line the fixed axis made zero-length
        {200, 0, {640, 480}, 640, 0, 0},
    };
    for (const auto& c : cases) {
        const Spans s = SpansFromCalibration(c.line_px, c.length_mm, c.picture, c.surfaceWidth);
        EXPECT_EQ(s.horizontal, c.h) << c.line_px;
        EXPECT_EQ(s.vertical, c.v) << c.line_px;
    }
}

TEST(ScaleMath, MagnificationsAndScreenPixels) {
    EXPECT_NEAR(ScreenMmPerPixel(52, 1920), 520.0 / 1920, 1e-15);
    EXPECT_NEAR(ScreenMmPerPixel(52.09, 1920), 520.0 / 1920, 1e-15);  // whole millimetres
    EXPECT_EQ(ScreenMmPerPixel(0, 1920), 0);
    EXPECT_NEAR(ScreenMagnification(640, 5.6, 0.25), 28.571428571, 1e-9);
    EXPECT_NEAR(PrintingMagnification(640, 5.6), 640 / 5.6 * 25.4 / 96, 1e-12);
    EXPECT_EQ(ScreenMagnification(640, 0, 0.25), 0);
}

TEST(ScaleMath, SmallRules) {
    EXPECT_EQ(StoredColor(0xFFFFFF), 16777214u);
    EXPECT_EQ(StoredColor(0x123456), 0x123456u);
    EXPECT_EQ(FixedRatioVertical(560), 420);
    EXPECT_EQ(FixedRatioHorizontal(420), 559);
    RulerScaleControl s;
    SetSpans(s, 560, 420);
    EXPECT_EQ(ScaleFileTag(s), "v420h560_");
}

}  // namespace
}  // namespace mivo
