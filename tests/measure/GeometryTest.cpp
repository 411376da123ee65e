// Shape geometry: every value in real units, including pixels that are not
// square in millimetres, flat ellipses, and angles and circles at their
// degenerate ends.
#include "Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace mivo {
namespace {

constexpr double kPi = std::numbers::pi;
const MmPerPixel kSquare{5.6 / 640, 4.2 / 480};
// 1920 x 1080 under a 4:3 set of 12.80 x 9.60 mm: pixels 1.33 times as tall as wide.
const MmPerPixel kTall{12.8 / 1920, 9.6 / 1080};

TEST(Geometry, LineLengthUsesEachAxisScale) {
    EXPECT_NEAR(LineLength_mm({100, 100}, {164, 148}, kSquare), 0.7, 1e-12);
    EXPECT_NEAR(LineLength_mm({0, 0}, {0, 108}, kTall), 0.96, 1e-12);
}

TEST(Geometry, CircleDiameterIsMeasuredLikeALineInEveryDirection) {
    // A vertical diameter of 108 pixels is 0.96 mm under the tall pixels
    // (taking the horizontal scale alone would give 0.72 mm).
    const CircleValues c = CircleFromDiameter({500, 100}, {500, 208}, kTall);
    EXPECT_NEAR(c.diameter, 0.96, 1e-12);
    EXPECT_NEAR(c.radius, 0.48, 1e-12);
    EXPECT_NEAR(c.circumference, kPi * 0.96, 1e-12);
    EXPECT_NEAR(c.area, kPi * 0.48 * 0.48, 1e-12);
    const CircleValues square = CircleFromDiameter({0, 0}, {64, 48}, kSquare);
    EXPECT_NEAR(square.diameter, 0.7, 1e-12);
}

TEST(Geometry, EllipseAxesAreDecidedInMillimetres) {
    // 150 x 120 pixels: wider in pixels, but 1.0 x 1.0667 mm.
    const EllipseValues e = EllipseInBox({0, 0}, {150, 120}, kTall);
    EXPECT_TRUE(e.horizontalIsShort);
    EXPECT_NEAR(e.shortDiameter, 1.0, 1e-12);
    EXPECT_NEAR(e.longDiameter, 120 * 9.6 / 1080, 1e-12);
}

// Perimeter by summing many short chords: independent of the closed form.
double NumericCircumference(double a, double b) {
    const int n = 200000;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const double t0 = 2 * kPi * i / n, t1 = 2 * kPi * (i + 1) / n;
        sum += std::hypot(a * (std::cos(t1) - std::cos(t0)), b * (std::sin(t1) - std::sin(t0)));
    }
    return sum;
}

TEST(Geometry, EllipseCircumferenceHoldsFromRoundToFlat) {
    const struct {
        double a, b;
    } cases[] = {{1, 1}, {2, 1}, {5, 1}, {20, 1}, {1, 0}, {0, 0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(EllipseCircumference(c.a, c.b), NumericCircumference(c.a, c.b), 1e-6) << c.a << " x " << c.b;
        EXPECT_DOUBLE_EQ(EllipseCircumference(c.b, c.a), EllipseCircumference(c.a, c.b));
    }
    // 5:1: the rougher formula reads 7.8 % high.
    EXPECT_GT(kPi * std::sqrt(2 * (25 + 1)) / EllipseCircumference(5, 1), 1.07);
}

TEST(Geometry, AnglesAreStableAtEveryEndOfTheirRange) {
    const struct {
        const char* name;
        QPointF u, v;
        double degrees;
    } cases[] = {
        {"right", {1, 0}, {0, 1}, 90},
        {"same", {100, 37}, {100, 37}, 0},
        {"same, long", {1e6, 1}, {2e6, 2}, 0},
        {"opposite", {3, 4}, {-3, -4}, 180},
        {"nearly opposite", {1, 0}, {-1, 1e-9}, 180 - 1e-9 * 180 / kPi},
        {"empty arm", {0, 0}, {1, 0}, 0},
    };
    for (const auto& c : cases) {
        const double a = AngleBetween_deg(c.u, c.v);
        EXPECT_FALSE(std::isnan(a)) << c.name;
        EXPECT_NEAR(a, c.degrees, 1e-9) << c.name;
        EXPECT_FALSE(std::signbit(a)) << c.name;
    }
}

TEST(Geometry, AnglesAreTakenOnTheRealVectors) {
    // A 45° line in millimetres is not 45° in tall pixels.
    const MmPerPixel s = kTall;
    const QPointF vertex(100, 100), alongX(200, 100);
    const QPointF diagonal(100 + 1 / s.x, 100 + 1 / s.y);  // 1 mm right, 1 mm down
    EXPECT_NEAR(ThreePointAngle(alongX, vertex, diagonal, s).degrees, 45, 1e-9);
}

TEST(Geometry, AngleFigures) {
    const MmPerPixel one{1, 1};
    // Arms along +x and +y.
    const AngleFigure right = ThreePointAngle({200, 100}, {100, 100}, {100, 200}, one);
    EXPECT_DOUBLE_EQ(right.degrees, 90);
    EXPECT_EQ(right.mark, QPointF(112.5, 112.5));
    EXPECT_EQ(right.label, QPointF(400 / 3.0 + 4, 400 / 3.0 + 4));
    // The third point on the first arm's end.
    EXPECT_DOUBLE_EQ(ThreePointAngle({200, 100}, {100, 100}, {200, 100}, one).degrees, 0);
    // Lines crossing at 120° read 60°.
    const QPointF dir(std::cos(120 * kPi / 180), std::sin(120 * kPi / 180));
    EXPECT_NEAR(FourPointAngle({0, 0}, {100, 0}, QPointF(50, 50), QPointF(50, 50) + 80 * dir, one).degrees, 60, 1e-9);
    // A straight fillet turns by 0 (not -0, not NaN), its reflection lies behind the turn.
    const AngleFigure straight = ThreePointFillet({0, 0}, {100, 50}, {300, 150}, one);
    EXPECT_EQ(AngleText(straight.degrees), "θ=0°");
    EXPECT_EQ(straight.reflected, QPointF(-100, -50));
    EXPECT_NEAR(ThreePointFillet({0, 0}, {100, 0}, {100, 100}, one).degrees, 90, 1e-12);
}

TEST(Geometry, AngleTextRoundsHalfToEvenInTheShortestForm) {
    const struct {
        double v;
        const char* text;
    } cases[] = {{45.5, "θ=45.5°"}, {90, "θ=90°"}, {33.333, "θ=33.3°"}, {0.25, "θ=0.2°"},
                 {0.75, "θ=0.8°"},  {179.94, "θ=179.9°"}, {-0.0, "θ=0°"}};
    for (const auto& c : cases) EXPECT_EQ(AngleText(c.v), QString::fromUtf8(c.text)) << c.v;
}

TEST(Geometry, ThreePointCircles) {
    const auto circle = CircleThroughPoints({0, 100}, {100, 0}, {200, 100});
    ASSERT_TRUE(circle);
    EXPECT_NEAR(circle->centre.x(), 100, 1e-9);
    EXPECT_NEAR(circle->centre.y(), 100, 1e-9);
    EXPECT_NEAR(circle->radius_px, 100, 1e-9);
    const struct {
        const char* name;
        QPointF a, b, c;
    } flat[] = {
        {"on a line", {0, 0}, {100, 100}, {200, 200}},
        {"sub-pixel off a line", {100.5, 100.5}, {300.5, 100.75}, {500.5, 100.5}},
        {"two the same", {10, 10}, {10, 10}, {50, 70}},
        {"end on the middle", {100, 100}, {300, 300}, {100.2, 100.3}},
    };
    for (const auto& c : flat) {
        EXPECT_FALSE(CircleThroughPoints(c.a, c.b, c.c)) << c.name;
    }
    // A point a whole pixel off the line is a (very large) circle: finite,
    // and clamped when painted.
    const auto far = CircleThroughPoints({100, 100}, {300, 101}, {500, 100});
    ASSERT_TRUE(far);
    EXPECT_NEAR(far->radius_px, 20000.5, 1);
}

TEST(Geometry, ThreePointCircleIsRoundInMillimetres) {
    // Three points of a 0.5 mm circle around (1 mm, 1 mm), under tall pixels.
    auto px = [](double x_mm, double y_mm) { return QPointF(x_mm / kTall.x, y_mm / kTall.y); };
    const auto c = RealCircleThroughPoints(px(1.5, 1), px(1, 0.5), px(0.5, 1), kTall);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->radius_mm, 0.5, 1e-12);
    EXPECT_NEAR(c->centre.x(), 1 / kTall.x, 1e-9);
    EXPECT_NEAR(c->radiusX_px, 0.5 / kTall.x, 1e-9);
    EXPECT_NEAR(c->radiusY_px, 0.5 / kTall.y, 1e-9);
    EXPECT_NEAR(RealCircleOnDiameter(px(1, 0.5), px(1, 1.5), kTall).radius_mm, 0.5, 1e-12);
}

TEST(Geometry, SquaresSnapsAndCanvasCoordinates) {
    EXPECT_EQ(SquareCorner({10, 10}, {50, 30}), QPointF(50, 50));
    EXPECT_EQ(SquareCorner({10, 10}, {-30, 30}), QPointF(-30, 50));
    EXPECT_EQ(SnapToAxis({0, 0}, {100, 30}), QPointF(100, 0));
    EXPECT_EQ(SnapToAxis({0, 0}, {30, 100}), QPointF(0, 100));
    EXPECT_EQ(ToCanvas(12.9), 12);
    EXPECT_EQ(ToCanvas(-12.9), -12);
    EXPECT_EQ(ToCanvas(1e300), 1 << 24);
    EXPECT_EQ(ToCanvas(std::nan("")), 0);
    const RectValues r = RectangleValues({0, 0}, {64, -48}, kSquare);
    EXPECT_NEAR(r.perimeter, 2 * 0.56 + 2 * 0.42, 1e-12);
    EXPECT_NEAR(r.area, 0.56 * 0.42, 1e-12);
}

}  // namespace
}  // namespace mivo
