// Drawing recorded shapes on layers of any size: the shapes stay on their
// place on the picture, their values come from the points and the active
// set, and nothing of the tool state is touched.
#include <gtest/gtest.h>

#include "LayerPixels.h"
#include "MeasureContext.h"
#include "LabelPlaces.h"
#include "MeasureRender.h"
#include "ScaleFile.h"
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

// The default set is 1.28 mm wide: ten 0.01 mm divisions of the simulated
// micrometer are 50 pixels at 640 wide, 100 at 1280 and 150 at 1920. Pixels
// are square, so they read 0.100 mm upright on every format, not 0.107 mm on
// 1280 x 720 or 0.075 mm on 1280 x 1024; a vertical span typed by hand is
// kept as typed.
TEST(MeasureRender, UprightLinesReadTrueOnEveryFormat) {
    RulerScaleControl scale;
    ASSERT_TRUE(BuiltInScaleList().Apply(0, scale));
    const struct {
        QSize picture;
        double ten_px;
    } cases[] = {{{640, 480}, 50}, {{1280, 720}, 100}, {{1280, 1024}, 100}, {{1920, 1080}, 150}};
    for (const auto& c : cases) {
        const dsRedoUndoList upright = Line(100, 40, 100, 40 + c.ten_px);
        const dsRedoUndoList level = Line(100, 40, 100 + c.ten_px, 40);
        EXPECT_NEAR(MeasureShape(upright, c.picture, scale).LineLength, 0.1, 1e-12) << c.picture.height();
        EXPECT_NEAR(MeasureShape(level, c.picture, scale).LineLength, 0.1, 1e-12) << c.picture.height();
    }
    RulerScaleControl typed = scale;
    typed.VerticalTyped = true;  // 0.96 mm over any picture's height
    EXPECT_NEAR(MeasureShape(Line(0, 0, 0, 720), QSize(1280, 720), typed).LineLength, 0.96, 1e-12);
}

// The rulers' ticks are as far apart on both axes: 100 pixels per 0.1 mm on
// a 1280 x 720 picture shown at its own size.
TEST(MeasureRender, RulerTicksAreEquallySpacedOnBothAxes) {
    RulerScaleControl scale;
    ASSERT_TRUE(BuiltInScaleList().Apply(0, scale));
    scale.HorizontalPosition = 1;  // top
    scale.VerticalPosition = 1;    // left
    scale.HorizontalOrigin = 0;
    scale.VerticalOrigin = 0;
    scale.ShowMagnification = false;
    LayerView view;
    view.picture = QSize(1280, 720);
    view.scale = scale;
    QImage layer = NewLayer(view.picture);
    DrawRulers(layer, view);
    // Ticks of at least 10 pixels mark every 0.1 mm: along row 3 of the top
    // ruler and column 3 of the left one, past the other ruler.
    std::vector<int> across, down;
    for (int x = 15; x < layer.width(); ++x)
        if (test::BgrAt(layer, x, 3) != 0xFFFFFF && test::BgrAt(layer, x, 7) != 0xFFFFFF) across.push_back(x);
    for (int y = 15; y < layer.height(); ++y)
        if (test::BgrAt(layer, 3, y) != 0xFFFFFF && test::BgrAt(layer, 7, y) != 0xFFFFFF) down.push_back(y);
    ASSERT_GE(across.size(), 3u);
    ASSERT_GE(down.size(), 3u);
    EXPECT_EQ(across[1] - across[0], 100);
    EXPECT_EQ(down[1] - down[0], 100);
}

// While calibrating, the line's label reads the length being typed.
TEST(MeasureRender, ACalibrationLineReadsTheTypedLength) {
    RulerScaleControl scale = Scale();
    scale.Calibrating = true;
    EXPECT_DOUBLE_EQ(MeasureShape(Line(70, 100, 570, 100), QSize(640, 480), scale, 0.05).LineLength, 0.05);
    scale.Calibrating = false;
    EXPECT_NEAR(MeasureShape(Line(70, 100, 570, 100), QSize(640, 480), scale, 0.05).LineLength, 5.0, 1e-12);
}

TEST(MeasureRender, DrawingTouchesNoSharedRecord) {
    MeasureContext context;
    context.draw = DrawData{};
    context.draw.PenColor = 0x112233;
    context.draw.PenStyle = 4;
    context.info = MeasureInfo{};
    context.info.LineLength = 7;
    const DrawData draw = context.draw;
    LayerView view;
    view.picture = QSize(640, 480);
    view.scale = Scale();
    QImage layer = NewLayer(QSize(400, 300));
    const dsRedoUndoList shapes[] = {Line(1, 1, 300, 300), Line(5, 400, 600, 20)};
    DrawMeasurement(layer, shapes, view);
    EXPECT_EQ(context.draw.PenColor, draw.PenColor);
    EXPECT_EQ(context.draw.PenStyle, draw.PenStyle);
    EXPECT_EQ(context.info.LineLength, 7);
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

namespace {

constexpr unsigned kText = 0x0000C8;  // 0x00BBGGRR

dsRedoUndoList Labelled(double x1, double y1, double x2, double y2) {
    dsRedoUndoList s = Line(x1, y1, x2, y2);
    s.LineInfo = 1;
    s.TextColor = kText;
    return s;
}

QRect TextBox(const QImage& layer) {
    QRect box;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            if (BgrAt(layer, x, y) == kText) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

// A label by the picture's edge moves inside it whole ("L=0.902mm", not
// "L=0.902"), and two labels at one place are set apart.
TEST(MeasureRender, LabelsStayWholeInsideThePictureAndApart) {
    LayerView view;
    view.picture = QSize(640, 480);
    view.scale = Scale();
    view.hideRuler = true;
    QImage alone = NewLayer(view.picture);
    DrawRecordedShape(alone, Labelled(100, 200, 300, 200), view);
    const int whole = test::CountIn(alone, alone.rect(), kText);
    ASSERT_GT(whole, 20);
    for (const QPointF end : {QPointF(639, 200), QPointF(300, 479), QPointF(639, 479)}) {
        QImage edge = NewLayer(view.picture);
        DrawRecordedShape(edge, Labelled(100, 200, end.x(), end.y()), view);
        EXPECT_TRUE(edge.rect().contains(TextBox(edge))) << end.x();
        // As many text pixels as the same text drawn clear of every edge.
        QImage clear = NewLayer(view.picture);
        dsRedoUndoList moved = Labelled(100, 200, end.x(), end.y());
        moved.X1 -= 200, moved.X2 -= 200, moved.Y1 -= 100, moved.Y2 -= 100;
        DrawRecordedShape(clear, moved, view);
        EXPECT_EQ(test::CountIn(edge, edge.rect(), kText), test::CountIn(clear, clear.rect(), kText)) << end.x();
    }
    // Two lines ending at one point: two whole labels, not one over the other.
    const dsRedoUndoList two[] = {Labelled(100, 200, 300, 200), Labelled(500, 200, 300, 200)};
    QImage both = NewLayer(view.picture);
    DrawMeasurement(both, two, view);
    EXPECT_EQ(test::CountIn(both, both.rect(), kText), 2 * whole);
}

// On screen the rulers have a layer of their own under the shapes' layer: a
// shape's label keeps clear of the rulers' span labels ("H=", "V=") there
// too, as it does on a saved picture.
TEST(MeasureRender, ALabelOnTheShapeLayerKeepsClearOfTheRulersLabels) {
    LayerView view;
    view.picture = QSize(1280, 720);
    view.scale = Scale();
    view.scale.HorizontalPosition = 1;  // top
    view.scale.VerticalPosition = 1;    // left
    const QSize layer(400, 225);
    QImage rulers = NewLayer(layer);
    std::vector<QRect> taken;
    {
        LabelPlaces places;
        DrawRulers(rulers, view);
        taken = places.Taken();
    }
    // The labels, not the tick bands along the edges.
    std::vector<QRect> labels;
    for (const QRect& r : taken)
        if (r.width() < layer.width() && r.height() < layer.height() && r.x() > 40 && r.y() > 40) labels.push_back(r);
    ASSERT_GE(labels.size(), 2u);  // H= and V=
    view.reserved = taken;
    for (const QRect& label : labels) {
        // A line ending on the label, in the picture's pixels.
        const QPointF end((label.x() + 2) * 1280.0 / layer.width(), (label.y() + 2) * 720.0 / layer.height());
        QImage shapes = NewLayer(layer);
        DrawRecordedShape(shapes, Labelled(640, 360, end.x(), end.y()), view);
        const QRect text = TextBox(shapes);
        ASSERT_FALSE(text.isEmpty());
        for (const QRect& other : labels) EXPECT_FALSE(text.intersects(other)) << label.x() << "," << label.y();
    }
}

// A measured picture of 1920 x 1080 carries its labels three times as large
// as one of 640 pixels, so they read as on the screen when it is shown scaled.
TEST(MeasureRender, LabelsOfASavedPictureGrowWithItsWidth) {
    LayerView view;
    view.picture = QSize(640, 360);
    view.scale = Scale();
    view.hideRuler = true;
    view.saving = true;
    const dsRedoUndoList line[] = {Labelled(100, 100, 300, 100)};
    QImage small(QSize(640, 360), QImage::Format_BGR888);
    small.fill(Qt::white);
    QImage large(QSize(1920, 1080), QImage::Format_BGR888);
    large.fill(Qt::white);
    DrawMeasuredPicture(small, line, view);
    DrawMeasuredPicture(large, line, view);
    const QRect s = TextBox(small), l = TextBox(large);
    ASSERT_FALSE(s.isEmpty());
    EXPECT_NEAR(l.height(), 3.0 * s.height(), 3);
    EXPECT_NEAR(l.width(), 3.0 * s.width(), 12);
}
