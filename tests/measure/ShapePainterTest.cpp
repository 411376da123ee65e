// Shapes and their labels on a layer: where labels go, what is measured, and
// that a saved picture shows the numbers of the screen.
#include "LayerPixels.h"
#include "RulerPainter.h"
#include "ShapePainter.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

using test::CountIn;

constexpr unsigned kText = 0x008000;
const MmPerPixel kScale{5.6 / 640, 4.2 / 480};

class ShapePainterTest : public ::testing::Test {
protected:
    void SetUp() override { measure.TextColor = kText; }
    void Shape(int type, QPointF a, QPointF b) {
        draw.ShapeType = type;
        draw.X1 = a.x();
        draw.Y1 = a.y();
        draw.X2 = b.x();
        draw.Y2 = b.y();
    }
    QImage layer = NewLayer({640, 480});
    DrawData draw;
    MeasureInfo measure;
};

TEST_F(ShapePainterTest, LineLabelSitsBesideTheEnd) {
    Shape(kShapeLine, {100.5, 100.5}, {164.5, 148.5});
    DrawShape(layer, draw, measure, kScale, ShapePhase::Final);
    EXPECT_GT(CountIn(layer, QRect(100, 100, 65, 49), kBlue), 60);  // the line in the pen colour
    ShowDrawInfo(layer, draw, measure, kScale);
    EXPECT_NEAR(measure.LineLength, 0.7, 1e-12);
    EXPECT_GT(CountIn(layer, QRect(166, 150, 90, 14), kText), 20);
    EXPECT_EQ(CountIn(layer, QRect(0, 0, 640, 150), kText), 0);
    EXPECT_EQ(CountIn(layer, QRect(0, 0, 166, 480), kText), 0);
}

TEST_F(ShapePainterTest, NoLabelWithoutExtentOrWithoutTheSetting) {
    Shape(kShapeLine, {100.5, 100.5}, {100.9, 100.2});
    ShowDrawInfo(layer, draw, measure, kScale);
    EXPECT_EQ(layer, NewLayer({640, 480}));
    Shape(kShapeLine, {100.5, 100.5}, {200.5, 100.5});
    measure.LineInfo = 0;
    ShowDrawInfo(layer, draw, measure, kScale);
    EXPECT_EQ(layer, NewLayer({640, 480}));
    EXPECT_NEAR(measure.LineLength, 100 * kScale.x, 1e-12);
}

TEST_F(ShapePainterTest, WhileCalibratingALineReadsTheCalibrationLength) {
    Shape(kShapeLine, {0, 0}, {200, 0});
    draw.CalibrationLength = 1.0;
    ShowDrawInfo(layer, draw, measure, kScale, true);
    EXPECT_EQ(measure.LineLength, 1.0);
}

TEST_F(ShapePainterTest, ASavedPictureShowsTheNumbersOfTheScreen) {
    Shape(kShapeRectangle, {10, 10}, {74, 58});
    ShowDrawInfo(layer, draw, measure, kScale);
    const double perimeter = measure.RectPerimeter;
    draw.SavingPicture = true;
    QImage big = NewLayer({1280, 960});
    Shape(kShapeRectangle, {20, 20}, {148, 116});
    ShowDrawInfo(big, draw, measure, {kScale.x / 2, kScale.y / 2});
    EXPECT_EQ(measure.RectPerimeter, perimeter);
    EXPECT_GT(CountIn(big, QRect(150, 118, 90, 14), kText), 20);
}

TEST_F(ShapePainterTest, FlatEllipseLiftsItsFirstAxisLabel) {
    measure.CircleInfo = 3;
    const struct {
        double height;
        bool lifted;
    } cases[] = {{10, true}, {13, true}, {20, false}};
    for (const auto& c : cases) {
        layer = NewLayer({640, 480});
        Shape(kShapeEllipse, {100, 200}, {300, 200 + c.height});
        ShowDrawInfo(layer, draw, measure, kScale);
        const int my = static_cast<int>(200 + c.height / 2);
        // The horizontal label starts at right + 2; lifted, it ends above my + 2.
        const int above = CountIn(layer, QRect(302, my + 2 - 13, 90, 13), kText);
        EXPECT_EQ(above > 0, c.lifted) << c.height;
        EXPECT_NEAR(measure.ShortRadius, c.height * kScale.y / 2, 1e-12);
        EXPECT_NEAR(measure.LongRadius, 200 * kScale.x / 2, 1e-12);
    }
}

TEST_F(ShapePainterTest, SquareMovesItsSecondCornerAndIsMeasuredAsARectangle) {
    Shape(kShapeSquare, {10, 10}, {50, 30});
    DrawShape(layer, draw, measure, kScale, ShapePhase::Final);
    EXPECT_EQ(draw.X2, 50);
    EXPECT_EQ(draw.Y2, 50);
    measure.RectInfo = 2;
    ShowDrawInfo(layer, draw, measure, kScale);
    EXPECT_NEAR(measure.RectArea, 40 * kScale.x * 40 * kScale.y, 1e-15);
}

TEST_F(ShapePainterTest, AnglesWriteTheirOwnLabel) {
    draw.ShapeType = kShapeAngle3;
    draw.X3 = 300, draw.Y3 = 100;  // first arm end
    draw.X4 = 200, draw.Y4 = 100;  // vertex
    draw.X1 = 200, draw.Y1 = 100;
    draw.X2 = 200, draw.Y2 = 200;  // second arm end
    DrawShape(layer, draw, measure, {1, 1}, ShapePhase::Final);
    EXPECT_DOUBLE_EQ(measure.Angle, 90);
    // Label at the centroid of the three points plus (4, 4).
    EXPECT_GT(CountIn(layer, QRect(237, 137, 60, 18), kText), 20);
}

TEST_F(ShapePainterTest, ThreePointCircleOnALineDrawsNothing) {
    draw.ShapeType = kShapeCircle3;
    draw.X3 = 100, draw.Y3 = 100;
    draw.X4 = 200, draw.Y4 = 100.2;
    draw.X2 = 300, draw.Y2 = 100;
    measure.CircleInfo = 4;
    ShowDrawInfo(layer, draw, measure, kScale);
    EXPECT_EQ(layer, NewLayer({640, 480}));
    // Off the line: the diameter through the third point is measured.
    draw.X4 = 200, draw.Y4 = 0;
    ShowDrawInfo(layer, draw, measure, kScale);
    EXPECT_NEAR(measure.Diameter, 200 * kScale.x, 1e-12);
}

TEST_F(ShapePainterTest, AHugeCircleIsPaintedWithoutOverflow) {
    draw.ShapeType = kShapeCircle3;
    draw.X3 = 0.5, draw.Y3 = 0.5;
    draw.X4 = 320, draw.Y4 = 1.1;
    draw.X2 = 639.5, draw.Y2 = 0.5;
    DrawShape(layer, draw, measure, kScale, ShapePhase::Final);
    // The three points lie almost on a line: the circle through them has a
    // radius of some 85,000 pixels and its centre far above the picture. What
    // shows is its arc along the top rows, from edge to edge, and nothing
    // else: no stray chord or spoke, as a radius that overflowed would draw.
    EXPECT_GT(CountIn(layer, QRect(0, 0, 640, 4), kBlue), 600);
    EXPECT_EQ(CountIn(layer, QRect(0, 4, 640, 476), kBlue), 0);
    for (const int x : {2, 320, 637})
        EXPECT_GT(CountIn(layer, QRect(x, 0, 1, 4), kBlue), 0) << "the arc reaches x = " << x;
}

}  // namespace
}  // namespace mivo
