// Drawing recorded shapes on layers of any size: the shapes stay on their
// place on the picture, their values come from the points and the active
// set, and nothing of the tool state is touched.
#include <gtest/gtest.h>

#include "LayerPixels.h"
#include "MeasureRender.h"
#include "ScaleMath.h"

using namespace mivo;
using test::BgrAt;
using test::ColumnsOf;

namespace {

constexpr unsigned kPen = 0x00AA00;

RulerScaleControl Scale() {
    RulerScaleControl s;
    SetSpans(s, 640, 480);  // 0.01 mm per picture pixel of 640 x 480
    return s;
}

dsRedoUndoList Line(double x1, double y1, double x2, double y2) {
    dsRedoUndoList s;
    s.ShapeType = kShapeLine;
    s.X1 = x1, s.Y1 = y1, s.X2 = x2, s.Y2 = y2;
    s.PenColor = kPen;
    s.LineInfo = 0;
    return s;
}

}  // namespace

TEST(MeasureRender, AShapeKeepsItsPlaceOnThePictureOnEveryLayerSize) {
    LayerView view;
    view.picture = QSize(640, 480);
    view.scale = Scale();
    const dsRedoUndoList line = Line(100.5, 200.5, 500.5, 200.5);
    for (const QSize size : {QSize(320, 240), QSize(400, 300), QSize(640, 480), QSize(2592, 1944)}) {
        QImage layer = NewLayer(size);
        DrawRecordedShape(layer, line, view);
        const double f = double(size.width()) / 640;
        const int row = int(200.5 * f);
        const auto xs = ColumnsOf(layer, row, kPen);
        ASSERT_FALSE(xs.empty()) << size.width();
        // The end pixels' centres lie within half a pixel of the points.
        EXPECT_NEAR(xs.front() + 0.5, 100.5 * f, 0.5 + 1e-9) << size.width();
        EXPECT_NEAR(xs.back() + 0.5, 500.5 * f, 0.5 + 1e-9) << size.width();
        EXPECT_TRUE(ColumnsOf(layer, row - 2, kPen).empty()) << size.width();
    }
}

TEST(MeasureRender, ValuesComeFromThePointsAndTheActiveSet) {
    dsRedoUndoList line = Line(100, 100, 400, 500);  // 300 x 400 pixels: 500 pixels long
    RulerScaleControl scale = Scale();
    EXPECT_NEAR(MeasureShape(line, QSize(640, 480), scale).LineLength, 5.0, 1e-12);
    SetSpans(scale, 1280, 960);  // a new set: the same points measure twice as long
    EXPECT_NEAR(MeasureShape(line, QSize(640, 480), scale).LineLength, 10.0, 1e-12);
    dsRedoUndoList rect = line;
    rect.ShapeType = kShapeRectangle;
    const MeasureInfo r = MeasureShape(rect, QSize(640, 480), scale);
    EXPECT_NEAR(r.RectArea, 6.0 * 8.0, 1e-9);
}

TEST(MeasureRender, DrawingTouchesNoSharedRecord) {
    g_DrawData = DrawData{};
    g_DrawData.PenColor = 0x112233;
    g_DrawData.PenStyle = 4;
    g_MeasureInfo = MeasureInfo{};
    g_MeasureInfo.LineLength = 7;
    const DrawData draw = g_DrawData;
    LayerView view;
    view.picture = QSize(640, 480);
    view.scale = Scale();
    QImage layer = NewLayer(QSize(400, 300));
    const dsRedoUndoList shapes[] = {Line(1, 1, 300, 300), Line(5, 400, 600, 20)};
    DrawMeasurement(layer, shapes, view);
    EXPECT_EQ(g_DrawData.PenColor, draw.PenColor);
    EXPECT_EQ(g_DrawData.PenStyle, draw.PenStyle);
    EXPECT_EQ(g_MeasureInfo.LineLength, 7);
}

TEST(MeasureRender, ASquareIsDrawnWithTheCornerItWasPlacedWith) {
    // Shown on a layer of another aspect, the square placed on the picture
    // keeps its corner instead of being squared again on the layer.
    dsRedoUndoList square = Line(100, 100, 200, 200);
    square.ShapeType = kShapeSquare;
    LayerView view;
    view.picture = QSize(640, 480);
    view.scale = Scale();
    QImage layer = NewLayer(QSize(640, 240));  // half the height
    DrawRecordedShape(layer, square, view);
    EXPECT_EQ(BgrAt(layer, 150, 50), kPen);   // top edge at y 100 / 2
    EXPECT_EQ(BgrAt(layer, 150, 100), kPen);  // bottom edge at y 200 / 2
    EXPECT_NE(BgrAt(layer, 150, 149), kPen);  // not squared on the layer
}
