// The measured picture drawn tile by tile must equal, pixel for pixel, the
// picture converted whole to 32 bits, drawn on and converted back: a tile the
// first pass misses would drop part of a shape from a saved picture.
#include <gtest/gtest.h>

#include <QPainter>
#include <ostream>
#include <vector>

#include "MeasureRender.h"
#include "PaintedTiles.h"
#include "ScaleMath.h"

using namespace mivo;

namespace {

// A picture whose every pixel differs from its neighbours, so a tile left
// unconverted or not copied back shows.
QImage Noise(const QSize& size) {
    QImage picture(size, QImage::Format_BGR888);
    for (int y = 0; y < size.height(); ++y) {
        uchar* row = picture.scanLine(y);
        for (int i = 0; i < 3 * size.width(); ++i) row[i] = uchar((i * 37 + y * 101 + (i * y) % 251) & 0xFF);
    }
    return picture;
}

// Converting the whole picture: the reference.
QImage Plain(const QImage& picture, std::span<const dsRedoUndoList> shapes, LayerView view) {
    QImage canvas = picture.convertToFormat(QImage::Format_RGB32);
    const QImage layer = NewLayer(QSize(1, 1));
    canvas.setDotsPerMeterX(layer.dotsPerMeterX());
    canvas.setDotsPerMeterY(layer.dotsPerMeterY());
    if (view.picture.isEmpty()) view.picture = canvas.size();
    const ScopedTextScale textScale(TextScaleForWidth(canvas.width()));  // text grows with the picture
    DrawMeasurement(canvas, shapes, view);
    return canvas.convertToFormat(QImage::Format_BGR888);
}

dsRedoUndoList Shape(int type, QPointF a, QPointF b, QPointF c = {}, QPointF d = {}) {
    dsRedoUndoList s;
    s.ShapeType = type;
    s.X1 = a.x(), s.Y1 = a.y(), s.X2 = b.x(), s.Y2 = b.y();
    s.X3 = c.x(), s.Y3 = c.y(), s.X4 = d.x(), s.Y4 = d.y();
    s.PenColor = 0x0000FF;
    s.TextColor = 0x00FF00;
    return s;
}

// Every style with each of its labels, pen style and width, spread over a
// 640 x 480 picture.
std::vector<dsRedoUndoList> EveryStyle() {
    std::vector<dsRedoUndoList> shapes;
    const int types[] = {kShapeLine,   kShapeCircle2, kShapeEllipse, kShapeSquare, kShapeRectangle,
                         kShapeAngle3, kShapeAngle4,  kShapeCircle3, kShapeFillet3};
    int i = 0;
    for (const int type : types) {
        for (int info = 1; info <= 4; ++info, ++i) {
            const double x = 30 + (i * 83) % 520, y = 30 + (i * 47) % 380;
            dsRedoUndoList s = Shape(type, {x, y}, {x + 70.5, y + 45.25}, {x + 10, y + 60}, {x + 50, y + 5});
            s.LineInfo = info % 2;
            s.CircleInfo = info;
            s.RectInfo = info % 3;
            s.PenStyle = 1 + i % 5;
            s.PenWidth = 1 + i % 3;
            s.ShowUnit = i % 2 == 0;
            shapes.push_back(s);
        }
    }
    return shapes;
}

// Lines along and across the picture's edges, shapes running off it, labels
// cut by the right and bottom edges, thick pens.
std::vector<dsRedoUndoList> AtTheEdges() {
    const double w = 640, h = 480;
    std::vector<dsRedoUndoList> shapes = {
        Shape(kShapeLine, {0, 0}, {w, 0}),
        Shape(kShapeLine, {0, 0}, {0, h}),
        Shape(kShapeLine, {w - 0.5, 0}, {w - 0.5, h}),
        Shape(kShapeLine, {0, h - 0.5}, {w, h - 0.5}),
        Shape(kShapeLine, {0, 0}, {w, h}),
        Shape(kShapeLine, {w - 20, h - 10}, {w - 1, h - 1}),
        Shape(kShapeCircle2, {w - 40, h - 40}, {w + 40, h + 40}),
        Shape(kShapeEllipse, {-30, -20}, {60, 50}),
        Shape(kShapeRectangle, {w - 100, 5}, {w, 100}),
        Shape(kShapeAngle3, {w - 5, 200}, {w - 2, 100}, {w - 60, 120}, {w - 3, 150}),
    };
    for (dsRedoUndoList& s : shapes) s.PenWidth = 3;
    return shapes;
}

struct Case {
    const char* name;
    QSize picture;   // the picture drawn on
    QSize placedOn;  // the picture the points are in (empty: the same)
    int horizontal;  // ruler places: 0 none, 1..3
    int vertical;
    int origin;         // both rulers' origin
    int magnification;  // SavedImageMagMode, -1: not shown
    bool edges;         // the edge shapes instead of every style
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MeasuredPicture : public ::testing::TestWithParam<Case> {};

TEST_P(MeasuredPicture, TilesEqualThePictureConvertedWhole) {
    const Case& c = GetParam();
    LayerView view;
    view.picture = c.placedOn;
    SetSpans(view.scale, 640, 480);
    view.scale.HorizontalPosition = c.horizontal;
    view.scale.VerticalPosition = c.vertical;
    view.scale.HorizontalOrigin = c.origin;
    view.scale.VerticalOrigin = c.origin;
    view.scale.RulerColor = 0xFF00FF;
    view.scale.ShowMagnification = c.magnification >= 0;
    view.scale.SavedImageMagMode = std::max(0, c.magnification);
    view.scale.ScreenMMPerPixel = 0.25;
    view.saving = true;
    view.clientWidth = 640;
    const std::vector<dsRedoUndoList> shapes = c.edges ? AtTheEdges() : EveryStyle();
    const QImage picture = Noise(c.picture);
    const QImage expected = Plain(picture, shapes, view);
    QImage tiled = picture;
    ASSERT_TRUE(DrawMeasuredTiles(tiled, shapes, view, 1.0));
    ASSERT_EQ(tiled.format(), expected.format());
    EXPECT_EQ(tiled.dotsPerMeterX(), expected.dotsPerMeterX());
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) differing += tiled.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_NE(tiled, picture);  // something was drawn
    // The public path gives the same picture, whichever way it goes.
    QImage saved = picture;
    DrawMeasuredPicture(saved, shapes, view);
    EXPECT_EQ(saved, expected);
}

const Case kCases[] = {
    {"EveryStyleOnTheFrame", {2592, 1944}, {640, 480}, 1, 1, 0, -1, false},
    {"EveryStyleOnItsOwnPicture", {640, 480}, {}, 3, 3, 2, 3, false},
    {"PictureSmallerThanTheLayer", {320, 240}, {640, 480}, 2, 2, 1, 1, false},
    {"OddSizeNotAWholeNumberOfTiles", {333, 217}, {640, 480}, 3, 1, 1, 2, false},
    {"RulersTopRightCentredOrigin", {1280, 960}, {640, 480}, 1, 3, 1, 3, true},
    {"RulersBottomLeftFarOrigin", {1280, 960}, {640, 480}, 3, 1, 2, 2, true},
    {"RulersCentred", {800, 600}, {640, 480}, 2, 2, 0, 1, true},
    {"EdgesWithoutRulers", {641, 481}, {640, 480}, 0, 0, 0, -1, true},
    {"EdgesOnATinyPicture", {37, 29}, {640, 480}, 1, 1, 0, 3, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, MeasuredPicture, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaintedTiles, MarksOnlyWhatAStrokeCrosses) {
    // A thin diagonal across a 10 x 10 grid touches the diagonal tiles and
    // their neighbours, never the far corners.
    PaintedTiles tiles(QSize(320, 320), 32);
    {
        QPainter p(&tiles);
        p.drawLine(QPointF(16, 16), QPointF(304, 304));
    }
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(tiles.Touched(i, i)) << i;
    EXPECT_FALSE(tiles.Touched(9, 0));
    EXPECT_FALSE(tiles.Touched(0, 9));
    EXPECT_LE(tiles.TouchedCount(), 30);
}

TEST(PaintedTiles, DrawingThatBlendsWithThePictureIsReported) {
    // Such a drawing cannot be made apart from the picture and laid over it.
    struct Blend {
        const char* name;
        void (*paint)(QPainter&);
        bool opaque;
    };
    const Blend blends[] = {
        {"solid", [](QPainter& p) { p.drawLine(0, 0, 50, 50); }, true},
        {"antialiased",
         [](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing);
             p.drawLine(0, 0, 50, 50);
         },
         false},
        {"translucent pen",
         [](QPainter& p) {
             p.setPen(QColor(255, 0, 0, 128));
             p.drawLine(0, 0, 50, 50);
         },
         false},
        {"translucent fill", [](QPainter& p) { p.fillRect(0, 0, 9, 9, QColor(0, 0, 0, 10)); }, false},
        {"half opacity",
         [](QPainter& p) {
             p.setOpacity(0.5);
             p.drawLine(0, 0, 50, 50);
         },
         false},
        {"antialiased text",
         [](QPainter& p) {
             p.setRenderHint(QPainter::TextAntialiasing);
             p.drawText(10, 20, QStringLiteral("L=1.000mm"));
         },
         false},
    };
    for (const Blend& b : blends) {
        PaintedTiles tiles(QSize(64, 64), 32);
        {
            QPainter p(&tiles);
            p.setRenderHint(QPainter::TextAntialiasing, false);
            b.paint(p);
        }
        EXPECT_EQ(tiles.Opaque(), b.opaque) << b.name;
    }
}

TEST(MeasuredPicture, OtherFormatsAndCrowdedPicturesTakeTheWholeConversion) {
    LayerView view;
    SetSpans(view.scale, 640, 480);
    view.scale.HorizontalPosition = 1;
    view.scale.VerticalPosition = 1;
    const std::vector<dsRedoUndoList> shapes = EveryStyle();
    QImage rgb32 = Noise(QSize(640, 480)).convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(DrawMeasuredTiles(rgb32, shapes, view, 1.0));
    QImage crowded = Noise(QSize(640, 480));
    const QImage before = crowded;
    EXPECT_FALSE(DrawMeasuredTiles(crowded, shapes, view, 0.01));
    EXPECT_EQ(crowded, before);  // left alone for the caller's other way
    QImage saved = rgb32;
    DrawMeasuredPicture(saved, shapes, view);
    EXPECT_EQ(saved.format(), QImage::Format_BGR888);
    EXPECT_EQ(saved, Plain(rgb32.convertToFormat(QImage::Format_BGR888), shapes, view));
}

}  // namespace
