// Conversions: the drawing surface, millimetres per pixel, magnifications,
// the vertical span on each format and the spans a calibration line gives.
#include "ScaleMath.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

TEST(ScaleMath, SurfaceIsTheClientOnlyWhenItIsNarrowerThanThePicture) {
    EXPECT_EQ(SurfaceSize({400, 300}, {640, 480}), QSize(400, 300));
    EXPECT_EQ(SurfaceSize({640, 480}, {640, 480}), QSize(640, 480));
    EXPECT_EQ(SurfaceSize({1280, 960}, {640, 480}), QSize(640, 480));
}

// Pixels are square: the vertical span follows the picture's shape unless it
// was typed. The default set (1.28 x 0.96 mm) on other formats:
TEST(ScaleMath, TheVerticalSpanFollowsThePictureUnlessTyped) {
    RulerScaleControl s;
    SetSpans(s, 128, 96);
    const struct {
        QSize picture;
        bool typed;
        double vertical_mm;
    } cases[] = {
        {{640, 480}, false, 0.96},  {{1280, 720}, false, 0.72}, {{1280, 1024}, false, 1.024},
        {{1920, 1080}, false, 0.72}, {{1280, 720}, true, 0.96},  {{}, false, 0.96},
    };
    for (const auto& c : cases) {
        s.VerticalTyped = c.typed;
        EXPECT_NEAR(VerticalSpanMM(s, c.picture), c.vertical_mm, 1e-12) << c.picture.width() << "x" << c.picture.height();
        // Both axes then give the same millimetres per picture pixel.
        if (!c.typed && !c.picture.isEmpty()) {
            const MmPerPixel m = MmPerSurfacePixel(ScaleForPicture(s, c.picture), c.picture);
            EXPECT_NEAR(m.x, m.y, 1e-15);
        }
    }
}

TEST(ScaleMath, OldSetsTellTypedVerticalSpansByTheirRatio) {
    EXPECT_FALSE(VerticalLooksTyped(128, 96));
    EXPECT_FALSE(VerticalLooksTyped(560, 420));
    EXPECT_FALSE(VerticalLooksTyped(29, 22));  // a calibration's rounding
    EXPECT_TRUE(VerticalLooksTyped(560, 300));
    EXPECT_TRUE(VerticalLooksTyped(128, 72));
}

// 500 px typed as 0.23 mm: the hundredths are 29 x 22 (which read 0.227 mm),
// the calibration itself keeps 500 / 0.23 pixels per mm.
TEST(ScaleMath, ACalibrationKeepsFullPrecisionBesideItsHundredths) {
    const struct {
        double line_px, length_mm;
        QSize picture;
        int h, v;
    } cases[] = {
        {500, 0.23, {640, 480}, 29, 22},
        {500, 0.05, {640, 480}, 6, 5},
        {1000, 1.00, {1280, 720}, 128, 72},
    };
    for (const auto& c : cases) {
        const Spans spans = SpansFromCalibration(c.line_px, c.length_mm, c.picture, c.picture.width());
        EXPECT_EQ(spans.horizontal, c.h);
        EXPECT_EQ(spans.vertical, c.v);
        EXPECT_DOUBLE_EQ(spans.pixelsPerMM, c.line_px / c.length_mm);
        EXPECT_EQ(spans.picture, c.picture);
        RulerScaleControl s;
        ASSERT_TRUE(SetCalibration(s, spans.pixelsPerMM, spans.picture));
        EXPECT_EQ(s.HorizontalLength, c.h);
        EXPECT_NEAR(s.HorizontalMM * c.line_px / c.picture.width(), c.length_mm, 1e-12);
        // Typed spans drop the calibration.
        SetSpans(s, c.h, c.v);
        EXPECT_EQ(s.PixelsPerMM, 0);
    }
    RulerScaleControl s;
    EXPECT_FALSE(SetCalibration(s, 0, {640, 480}));
    EXPECT_FALSE(SetCalibration(s, 1e9, {640, 480}));  // spans below 0.01 mm
    EXPECT_FALSE(SetCalibration(s, 500, {}));
}

TEST(ScaleMath, TheActiveSetNamesTheFormatItWasCalibratedAtOnAnother) {
    RulerScaleControl s;
    s.ScaleName = QStringLiteral("Objective 40x");
    EXPECT_EQ(ActiveSetCaption(s, {1280, 720}), "Objective 40x");
    SetCalibration(s, 500, {640, 480});
    EXPECT_EQ(ActiveSetCaption(s, {640, 480}), "Objective 40x");
    EXPECT_EQ(ActiveSetCaption(s, {1280, 720}), "Objective 40x (calibrated at 640 x 480)");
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
