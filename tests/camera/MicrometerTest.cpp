// The simulated camera's stage micrometer: a scale with known pixels per mm.
#include "Micrometer.h"

#include <gtest/gtest.h>

using namespace mivo;

class Micrometer : public ::testing::TestWithParam<int> {};

// Dark columns in the row just above the base line are the marks.
TEST_P(Micrometer, MarksLieAtTheKnownPixelsPerMillimetre) {
    const int width = GetParam();
    const QSize size(width, width * 3 / 4);
    const QImage img = RenderMicrometer(size, width);
    ASSERT_EQ(img.size(), size);
    const int row = size.height() / 2 - 1;
    const uchar* line = img.constScanLine(row);
    for (int k : {0, 1, 5, 10, 50, 99, 100}) {
        const int x = MicrometerMarkColumn(width, width, k);
        EXPECT_EQ(line[x], kMicrometerLine) << "mark " << k;
    }
    // Between two neighbouring marks lies bright field.
    const int mid = (MicrometerMarkColumn(width, width, 10) + MicrometerMarkColumn(width, width, 11)) / 2;
    EXPECT_EQ(line[mid], kMicrometerBackground);
    // The whole 1 mm scale spans pixels_per_mm.
    const double span = MicrometerMarkColumn(width, width, 100) - MicrometerMarkColumn(width, width, 0);
    EXPECT_NEAR(span, MicrometerPixelsPerMm(width), 1.0);
    EXPECT_NEAR(MicrometerPixelsPerMm(width), width / 1.28, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Widths, Micrometer, ::testing::Values(640, 1280, 1920));

TEST(MicrometerDrift, StaysWithinItsAmplitudeAndMovesInEvenColumns) {
    bool moved = false;
    for (double t = 0; t < 60; t += 0.25) {
        const Drift d = MicrometerDrift(t);
        EXPECT_LE(std::abs(d.dx_px), kDriftAmplitude_px);
        EXPECT_LE(std::abs(d.dy_px), kDriftAmplitude_px);
        EXPECT_EQ(d.dx_px % 2, 0);
        if (d.dx_px != 0 || d.dy_px != 0) moved = true;
    }
    EXPECT_TRUE(moved);
}
