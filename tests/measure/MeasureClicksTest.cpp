// The click machine: every style through its clicks, the inputs that must
// leave nothing behind, and the mapping of the mouse to picture pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MeasureClicks.h"
#include "MeasureRender.h"
#include "ScaleMath.h"

using namespace mivo;

namespace {

// A 640 x 480 picture shown in a 400 x 300 window.
ClickView View() {
    ClickView v;
    v.picture = QSizeF(640, 480);
    v.windowPixel = QSizeF(1.6, 1.6);
    v.coarsestPixel = QSizeF(1.6, 1.6);
    return v;
}

enum Kind { P, M, R, PR /* press and release */ };
struct Input {
    Kind kind;
    double x, y;
};

struct Clicks {
    ClickStep last = ClickStep::Ignored;
    int clickCount = 0;
    DrawData draw;
};

Clicks Play(int shapeType, const std::vector<Input>& inputs) {
    Clicks r;
    r.draw.NoStyle = false;
    r.draw.ShapeType = shapeType;
    for (const Input& in : inputs) {
        const QPointF at(in.x, in.y);
        if (in.kind == P || in.kind == PR) r.last = PressAt(r.draw, r.clickCount, at, true);
        if (in.kind == M) r.last = MoveTo(r.draw, r.clickCount, at, false, View());
        if (in.kind == R || in.kind == PR) r.last = ReleaseAt(r.draw, r.clickCount, at, false, View());
    }
    return r;
}

const int kAllStyles[] = {kShapeLine,   kShapeCircle2, kShapeEllipse, kShapeSquare, kShapeRectangle,
                          kShapeAngle3, kShapeAngle4,  kShapeCircle3, kShapeFillet3};

}  // namespace

TEST(MeasureClicks, EveryStyleFinishesWithItsClicks) {
    struct Case {
        int type;
        std::vector<Input> inputs;
    };
    const Case cases[] = {
        {kShapeLine, {{P, 10, 10}, {M, 50, 40}, {R, 100, 10}}},
        {kShapeCircle2, {{P, 10, 10}, {R, 100, 10}}},
        {kShapeEllipse, {{P, 10, 10}, {R, 100, 60}}},
        {kShapeSquare, {{P, 10, 10}, {R, 50, 30}}},
        {kShapeRectangle, {{P, 10, 10}, {R, 100, 60}}},
        {kShapeAngle3, {{P, 10, 10}, {R, 100, 10}, {M, 150, 80}, {PR, 100, 100}}},
        {kShapeFillet3, {{P, 10, 10}, {R, 100, 10}, {PR, 150, 100}}},
        {kShapeCircle3, {{P, 10, 10}, {R, 100, 10}, {PR, 60, 100}}},
        {kShapeAngle4, {{P, 10, 10}, {R, 100, 10}, {P, 10, 50}, {R, 100, 100}}},
    };
    for (const Case& c : cases) {
        const Clicks r = Play(c.type, c.inputs);
        EXPECT_EQ(r.last, ClickStep::Finished) << c.type;
        EXPECT_EQ(r.clickCount, 0) << c.type;
        EXPECT_FALSE(r.draw.Dragging) << c.type;
    }
    // The multi-point shapes keep their points where they were placed.
    const Clicks angle = Play(kShapeAngle3, cases[5].inputs);
    EXPECT_EQ(QPointF(angle.draw.X3, angle.draw.Y3), QPointF(10, 10));
    EXPECT_EQ(QPointF(angle.draw.X4, angle.draw.Y4), QPointF(100, 10));
    EXPECT_EQ(QPointF(angle.draw.X2, angle.draw.Y2), QPointF(100, 100));
    const Clicks four = Play(kShapeAngle4, cases[8].inputs);
    EXPECT_EQ(QPointF(four.draw.X1, four.draw.Y1), QPointF(10, 50));  // the second line starts where pressed
    // A square is placed with its corner: (10, 10)-(50, 30) is the 40-pixel square.
    const Clicks square = Play(kShapeSquare, cases[3].inputs);
    EXPECT_EQ(QPointF(square.draw.X2, square.draw.Y2), QPointF(50, 50));
}

TEST(MeasureClicks, InputsThatMakeNoShapeLeaveItOpenOrEmpty) {
    struct Case {
        const char* what;
        int type;
        std::vector<Input> inputs;
        ClickStep last;
        int clickCount;
    };
    std::vector<Case> cases;
    for (int type : kAllStyles)  // one pixel: nothing drawn, nothing recorded
        cases.push_back({"one pixel", type, {{P, 20, 20}, {R, 21.2, 20.5}}, ClickStep::NoExtent, 0});
    cases.push_back({"4-point angle, zero-length second line",
                     kShapeAngle4,
                     {{P, 10, 10}, {R, 100, 10}, {PR, 50, 50}},
                     ClickStep::NoExtent,
                     1});
    cases.push_back({"3-point circle, third point 0.4 pixel off the line",
                     kShapeCircle3,
                     {{P, 10, 10}, {R, 100, 10}, {PR, 300, 10 + 0.4 * 1.6}},
                     ClickStep::Open,
                     1});
    cases.push_back({"3-point angle, third point on the vertex",
                     kShapeAngle3,
                     {{P, 10, 10}, {R, 100, 10}, {PR, 100, 10}},
                     ClickStep::NoExtent,
                     1});
    for (const Case& c : cases) {
        const Clicks r = Play(c.type, c.inputs);
        EXPECT_EQ(r.last, c.last) << c.what << " " << c.type;
        EXPECT_EQ(r.clickCount, c.clickCount) << c.what << " " << c.type;
        EXPECT_FALSE(r.draw.Dragging) << c.what << " " << c.type;
    }
    // The open circle goes on with the next press and a point off the line.
    Clicks r = Play(kShapeCircle3, {{P, 10, 10}, {R, 100, 10}, {PR, 300, 10 + 0.4 * 1.6}, {PR, 60, 100}});
    EXPECT_EQ(r.last, ClickStep::Finished);
}

TEST(MeasureClicks, AThirdPointOnTheFirstArmsEndIsZeroDegreesNotNaN) {
    for (int type : {kShapeAngle3, kShapeFillet3}) {
        const Clicks r = Play(type, {{P, 10, 10}, {R, 100, 10}, {PR, 10, 10}});
        ASSERT_EQ(r.last, ClickStep::Finished) << type;
        RulerScaleControl scale;
        SetSpans(scale, 560, 420);
        const MeasureInfo m = MeasureShape(ShapeOf(r.draw, MeasureInfo{}), QSize(640, 480), scale);
        EXPECT_FALSE(std::isnan(m.Angle)) << type;
        EXPECT_FALSE(std::signbit(m.Angle)) << type;
        if (type == kShapeAngle3) EXPECT_EQ(m.Angle, 0.0);
    }
}

TEST(MeasureClicks, APressWhoseReleaseNeverCameStartsAfresh) {
    const Clicks line = Play(kShapeLine, {{P, 10, 10}, {M, 60, 60}, {P, 200, 200}, {R, 300, 200}});
    EXPECT_EQ(line.last, ClickStep::Finished);
    EXPECT_EQ(QPointF(line.draw.X1, line.draw.Y1), QPointF(200, 200));
    // A three-point shape waiting for its third point is continued, not restarted.
    const Clicks angle = Play(kShapeAngle3, {{P, 10, 10}, {R, 100, 10}, {P, 100, 100}, {R, 100, 100}});
    EXPECT_EQ(angle.last, ClickStep::Finished);
    EXPECT_EQ(QPointF(angle.draw.X3, angle.draw.Y3), QPointF(10, 10));
}

TEST(MeasureClicks, OnlyTheLeftButtonWithAStyleStartsAShape) {
    DrawData d;
    int clicks = 0;
    d.NoStyle = false;
    d.ShapeType = kShapeLine;
    EXPECT_EQ(PressAt(d, clicks, QPointF(5, 5), false), ClickStep::Ignored);
    EXPECT_FALSE(d.Dragging);
    d.NoStyle = true;
    EXPECT_EQ(PressAt(d, clicks, QPointF(5, 5), true), ClickStep::Ignored);
    EXPECT_EQ(MoveTo(d, clicks, QPointF(50, 5), false, View()), ClickStep::Ignored);
}

TEST(MeasureClicks, TheMouseMapsToThePixelCentreOnThePictureAndStopsAtItsEdges) {
    struct Case {
        QPointF at;
        QPointF expected;
    };
    const QSize client(400, 300), picture(640, 480);
    const Case cases[] = {
        {{0, 0}, {0.8, 0.8}},           {{10.25, 20}, {10.75 * 1.6, 20.5 * 1.6}},  // sub-pixel positions stay sub-pixel
        {{-30, 150}, {0, 150.5 * 1.6}}, {{450, -1e9}, {640, 0}},
        {{399.5, 299.5}, {640, 480}},   {{std::nan(""), 10}, {0, 10.5 * 1.6}},
    };
    for (const Case& c : cases) {
        const QPointF p = ComponentToPicture(c.at, client, picture);
        EXPECT_NEAR(p.x(), c.expected.x(), 1e-9) << c.at.x();
        EXPECT_NEAR(p.y(), c.expected.y(), 1e-9) << c.at.y();
    }
    // A component twice as wide as the picture: a press at 640 is picture x 320.25.
    EXPECT_DOUBLE_EQ(ComponentToPicture({640, 0}, {1280, 960}, picture).x(), 320.25);
}

TEST(MeasureClicks, ASquaresSideStopsAtThePicturesEdgeAndShiftSnapsALine) {
    const Clicks square = Play(kShapeSquare, {{P, 600, 100}, {R, 700, 300}});  // 200 down, but only 40 to the right
    EXPECT_EQ(QPointF(square.draw.X2, square.draw.Y2), QPointF(640, 140));
    const Clicks up = Play(kShapeSquare, {{P, 10, 100}, {R, 200, -50}});
    EXPECT_EQ(QPointF(up.draw.X2, up.draw.Y2), QPointF(110, 0));

    DrawData d;
    d.NoStyle = false;
    d.ShapeType = kShapeLine;
    int clicks = 0;
    PressAt(d, clicks, QPointF(10, 10), true);
    ReleaseAt(d, clicks, QPointF(110, 40), true, View());
    EXPECT_EQ(QPointF(d.X2, d.Y2), QPointF(110, 10));
    PressAt(d, clicks, QPointF(10, 10), true);
    ReleaseAt(d, clicks, QPointF(40, 110), true, View());
    EXPECT_EQ(QPointF(d.X2, d.Y2), QPointF(10, 110));
}

// While calibrating, a line is held on its fixed axis unless Shift snaps it,
// and its length is given in pixels of the surface it is drawn on.
TEST(MeasureClicks, TheCalibrationLineKeepsItsFixedAxisAndIsMeasuredOnTheSurface) {
    struct Case {
        int axis;
        bool shift;
        QPointF end;
    };
    const Case cases[] = {
        {0, false, {110, 40}},  // free
        {1, false, {110, 10}},  // horizontal fixed keeps Y
        {2, false, {10, 40}},   // vertical fixed keeps X
        {2, true, {110, 10}},   // Shift wins over the fixed axis
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis * 10 + c.shift);
        ClickView view = View();
        view.fixedAxis = c.axis;
        DrawData d;
        d.NoStyle = false;
        d.ShapeType = kShapeLine;
        int clicks = 0;
        PressAt(d, clicks, QPointF(10, 10), true);
        MoveTo(d, clicks, QPointF(110, 40), c.shift, view);
        EXPECT_EQ(QPointF(d.X2, d.Y2), c.end);
        ReleaseAt(d, clicks, QPointF(110, 40), c.shift, view);
        EXPECT_EQ(QPointF(d.X2, d.Y2), c.end);
    }
    // 1000 pixels of a 1280 wide picture are 500 on a 640 wide surface.
    DrawData d;
    d.X1 = 100, d.Y1 = 50, d.X2 = 700, d.Y2 = 850;
    EXPECT_DOUBLE_EQ(CalibrationLinePixels(d, QSizeF(1280, 960), 640), 500);
    EXPECT_EQ(CalibrationLinePixels(d, QSizeF(), 640), 0);
    EXPECT_EQ(CalibrationLinePixels(d, QSizeF(1280, 960), 0), 0);
}
