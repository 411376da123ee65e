// Rulers, their labels and the magnification label, checked on the pixels
// of the layer they are painted on.
#include "LayerPixels.h"
#include "RulerPainter.h"
#include "ScaleMath.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <set>

namespace mivo {
namespace {

using test::BgrAt;
using test::ColumnsOf;
using test::CountIn;

constexpr unsigned kColor = 0x2040C0;

RulerSpec Spec(double h_mm, double v_mm, int hPos, int vPos, int hOrigin = 0, int vOrigin = 0) {
    RulerSpec s;
    s.horizontalMM = h_mm;
    s.verticalMM = v_mm;
    s.horizontalPosition = hPos;
    s.verticalPosition = vPos;
    s.horizontalOrigin = hOrigin;
    s.verticalOrigin = vOrigin;
    s.color = kColor;
    return s;
}

QImage Draw(const RulerSpec& spec, QSize size = {640, 480}, bool* drawn = nullptr) {
    QImage layer = NewLayer(size);
    bool rulerDrawn = drawn ? *drawn : false;
    DrawScale(layer, spec, {}, false, rulerDrawn);
    if (drawn) *drawn = rulerDrawn;
    return layer;
}

TEST(RulerPainter, TicksOfEachFamilyLieAtTheirSteps) {
    const struct {
        const char* name;
        double h_mm;
        int row;  // tick families reaching this row: 38 majors only, 15 halves too, 5 all
        std::vector<int> columns;
    } cases[] = {
        {"5.60 mm majors", 5.6, 38, {0, 114, 228, 342, 457, 571}},
        {"12.00 mm majors", 12.0, 38, {0, 533}},
        {"12.00 mm halves", 12.0, 15, {0, 266, 533}},
        {"12.00 mm tenths", 12.0, 5, {0, 53, 106, 160, 213, 266, 320, 373, 426, 480, 533, 586}},
        {"1.28 mm tenths", 1.28, 5, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage layer = Draw(Spec(c.h_mm, 4.2, 1, 0));
        EXPECT_EQ(ColumnsOf(layer, c.row, kColor), c.columns);
        EXPECT_EQ(BgrAt(layer, 300, 0), kColor);  // the base line
    }
}

TEST(RulerPainter, TicksFromTheRightAndFromTheCentre) {
    EXPECT_EQ(ColumnsOf(Draw(Spec(5.6, 4.2, 1, 0, 2)), 38, kColor), (std::vector<int>{67, 181, 296, 410, 524, 639}));
    EXPECT_EQ(ColumnsOf(Draw(Spec(5.6, 4.2, 1, 0, 1)), 38, kColor), (std::vector<int>{91, 205, 320, 434, 548}));
}

TEST(RulerPainter, CentredVerticalRulerShiftsItsBaseLineForTheBottomOrigin) {
    // Row 5 holds no tick of either origin.
    const QImage bottom = Draw(Spec(5.6, 4.2, 0, 2, 0, 2));
    EXPECT_EQ(BgrAt(bottom, 319, 5), kColor);
    EXPECT_NE(BgrAt(bottom, 320, 5), kColor);
    const QImage top = Draw(Spec(5.6, 4.2, 0, 2, 0, 0));
    EXPECT_EQ(BgrAt(top, 320, 5), kColor);
    EXPECT_NE(BgrAt(top, 319, 5), kColor);
}

// The run of ruler colour from the layer's edge along a column (horizontal
// ruler at the top) or a row (vertical ruler at the left).
int RunFromEdge(const QImage& layer, bool alongColumn, int at) {
    int n = 0;
    const int end = alongColumn ? layer.height() : layer.width();
    while (n < end && BgrAt(layer, alongColumn ? at : n, alongColumn ? n : at) == kColor) ++n;
    return n;
}

// The first pixel of ruler colour past `from` in the band of rows (or
// columns) of half width `half` around `at`: where the tick's number starts.
int FirstBeyond(const QImage& layer, bool alongColumn, int at, int half, int from) {
    const int end = alongColumn ? layer.height() : layer.width();
    for (int n = from; n < end; ++n)
        for (int d = -half; d <= half; ++d)
            if (BgrAt(layer, alongColumn ? at + d : n, alongColumn ? n : at + d) == kColor) return n;
    return -1;
}

// A saved picture is shown scaled down: its ticks and the numbers under them
// grow with its text, so it looks as the screen did.
TEST(RulerPainter, TicksAndTheirNumbersGrowWithTheTextOfASavedPicture) {
    const struct {
        QSize layer;
        int scale;
    } cases[] = {{{640, 480}, 1}, {{1280, 720}, 2}, {{1920, 1080}, 3}};
    for (const auto& c : cases) {
        for (const bool horizontal : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.layer.width() << (horizontal ? " horizontal" : " vertical"));
            const ScopedTextScale textScale(TextScaleForWidth(c.layer.width()));
            const QImage layer = Draw(horizontal ? Spec(5.6, 3.15, 1, 0) : Spec(5.6, 3.15, 0, 1), c.layer);
            const double step = horizontal ? c.layer.width() / 5.6 : c.layer.height() / 3.15;
            const int major = int(step), half = int(step / 2), tenth = int(step / 10);
            EXPECT_EQ(RunFromEdge(layer, horizontal, major), 40 * c.scale - 1);  // the far end is left out
            EXPECT_EQ(RunFromEdge(layer, horizontal, half), 20 * c.scale - 1);
            EXPECT_EQ(RunFromEdge(layer, horizontal, tenth), 10 * c.scale - 1);
            // The number "1" starts a little past its tick's end, not across it.
            const int number = FirstBeyond(layer, horizontal, major, 6 * c.scale, 40 * c.scale + 1);
            EXPECT_GT(number, 40 * c.scale);
            EXPECT_LE(number, 40 * c.scale + 6 * c.scale);
        }
    }
}

TEST(RulerPainter, NothingIsDrawnWithoutPositionsOrSpans) {
    const QImage blank = NewLayer({640, 480});
    bool drawn = true;
    EXPECT_EQ(Draw(Spec(5.6, 4.2, 0, 0), {640, 480}, &drawn), blank);
    EXPECT_FALSE(drawn);  // cleared
    QImage layer = NewLayer({640, 480});
    drawn = true;
    DrawScale(layer, Spec(5.6, 4.2, 1, 1), {}, true, drawn);  // hidden
    EXPECT_EQ(layer, blank);
    EXPECT_FALSE(drawn);
    for (const RulerSpec& zero : {Spec(0, 4.2, 1, 1), Spec(5.6, 0, 1, 1)}) {
        drawn = true;
        EXPECT_EQ(Draw(zero, {640, 480}, &drawn), blank);
        EXPECT_TRUE(drawn);  // kept
    }
}

// The white key must not meet near-white text edges: every pixel is the
// key, the ruler colour, or the magnification's black and yellow.
TEST(RulerPainter, EveryRulerAndLabelPixelIsAPureColour) {
    MagnificationView view;
    view.show = true;
    view.clientWidth = 640;
    view.horizontalMM = 1.28;
    view.screenMmPerPixel = 0.25;
    for (int hPos = 1; hPos <= 3; ++hPos)
        for (int origin = 0; origin <= 2; ++origin) {
            QImage layer = NewLayer({640, 480});
            bool drawn = false;
            DrawScale(layer, Spec(1.28, 0.96, hPos, 4 - hPos, origin, 2 - origin), view, false, drawn);
            std::set<unsigned> colours;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) colours.insert(BgrAt(layer, x, y));
            EXPECT_EQ(colours, (std::set<unsigned>{0x000000, 0x00FFFF, kColor, 0xFFFFFF})) << hPos << origin;
        }
}

// With the vertical ruler on the left the "H=" label is set against the right
// edge, and with it on the right the "V=" label keeps clear of the ruler's
// numbers; either way the whole label is on the layer.
TEST(RulerPainter, SpanLabelsAgainstTheFarEdgeStayWhole) {
    const QFontMetrics fm(LayerFont(8));
    for (const QSize size : {QSize(400, 300), QSize(640, 480)}) {
        QImage layer = Draw(Spec(1.28, 0.96, 1, 1), size);
        const int labelTop = 40 + fm.height();
        const QRect label(size.width() - fm.horizontalAdvance("H=1.28mm") - 1, labelTop,
                          fm.horizontalAdvance("H=1.28mm"), fm.height());
        EXPECT_GT(CountIn(layer, label, kColor), 20) << size.width();
        EXPECT_EQ(CountIn(layer, QRect(size.width() - 1, labelTop, 1, fm.height()), kColor), 0) << size.width();
    }
}

TEST(RulerPainter, SpanLabelsAreWrittenInTheirUnits) {
    EXPECT_EQ(MeasureText(5.6, 2, 1, "H"), "H=5.60mm");
    EXPECT_EQ(MeasureText(1.2, 2, 4, "H"), "H=1.20cm");
    EXPECT_EQ(MeasureText(3, 0, 0, ""), "3");
    EXPECT_EQ(MeasureText(0.123, 3, 2, "A"), "A=0.123mm");
    EXPECT_EQ(MeasureText(0.7, 3, 3, "L"), "L=0.700mm");
    EXPECT_EQ(MeasureText(0.7, 5, 1, "L"), "L=0.70000mm");
    EXPECT_EQ(MeasureText(350, 2, 5, "H"), QString::fromUtf8("H=350.00\u00B5m"));
    EXPECT_EQ(MeasureText(1234.5, 1, 6, "A"), QString::fromUtf8("A=1234.5\u00B5m"));
}

// Below 0.5 mm across, the rulers' span labels are in micrometres (by the
// picture), and a set in mm or µm by choice keeps its unit.
TEST(RulerPainter, SpanLabelsFollowTheLengthUnit) {
    const struct {
        int span;  // hundredths of a mm
        int unit;  // LengthUnit setting
        bool micrometres;
    } cases[] = {{35, 0, true}, {128, 0, false}, {35, 1, false}, {128, 2, true}};
    for (const auto& c : cases) {
        RulerScaleControl s;
        SetSpans(s, c.span, c.span * 3 / 4);
        s.LengthUnit = c.unit;
        EXPECT_EQ(RulerSpecOf(s).micrometres, c.micrometres) << c.span << " " << c.unit;
    }
}

TEST(RulerPainter, AnAreaGetsARaisedTwo) {
    auto paint = [](int unitKind) {
        QImage layer = NewLayer({200, 60});
        QPainter p(&layer);
        p.setFont(LayerFont(8));
        p.setPen(ToQColor(kColor));
        DrawTextA(p, 10, 30, 0.123, 3, unitKind, "A");
        return layer;
    };
    const QImage length = paint(1), area = paint(2);
    const int textWidth = QFontMetrics(LayerFont(8)).horizontalAdvance("A=0.123mm");
    EXPECT_EQ(CountIn(length, QRect(10 + textWidth, 0, 40, 60), kColor), 0);
    // The "2" sits half a line higher than the text.
    EXPECT_GT(CountIn(area, QRect(10 + textWidth, 20, 40, 10), kColor), 0);
}

TEST(RulerPainter, MagnificationLabelByMode) {
    MagnificationView view;
    view.show = true;
    view.clientWidth = 800;
    view.horizontalMM = 1.25;
    view.screenMmPerPixel = 0.25;
    const int lineHeight = QFontMetrics(LayerFont(16)).height();
    const struct {
        const char* name;
        bool saving;
        int mode;
        QSize layer;
        QString caption;
        int rows;
        int right;
    } cases[] = {
        {"screen", false, 0, {800, 600}, "160.0X", 1, 800},
        {"screen, narrower layer", false, 3, {640, 480}, "160.0X", 1, 640},
        {"saved none", true, 0, {640, 480}, "", 0, 0},
        {"saved screen", true, 1, {640, 480}, "S:128.0X", 1, 640},
        {"saved printing", true, 2, {640, 480}, "", 1, 640},
        {"saved both", true, 3, {640, 480}, "S:128.0X", 2, 640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.saving = c.saving;
        view.savedMode = c.mode;
        QImage layer = NewLayer(c.layer);
        EXPECT_EQ(DrawMagnification(layer, view), c.caption);
        const int yellowRows = (CountIn(layer, QRect(0, 0, 2000, lineHeight), 0x00FFFF) > 0) +
                               (CountIn(layer, QRect(0, lineHeight, 2000, lineHeight), 0x00FFFF) > 0);
        EXPECT_EQ(yellowRows, c.rows);
        if (c.rows) {
            EXPECT_EQ(BgrAt(layer, c.right - 1, 1), 0x000000u);  // the black box ends at the right edge
            if (c.right < layer.width()) {
                EXPECT_EQ(BgrAt(layer, c.right, 1), 0xFFFFFFu);
            }
        }
    }
    // The monitor's width unknown: no screen magnification, the printing
    // one still.
    view.screenMmPerPixel = 0;
    view.saving = false;
    QImage unknown = NewLayer({640, 480});
    EXPECT_EQ(DrawMagnification(unknown, view), "");
    EXPECT_EQ(unknown, NewLayer({640, 480}));
    view.saving = true;
    view.savedMode = 3;
    EXPECT_EQ(DrawMagnification(unknown, view), "");
    EXPECT_GT(CountIn(unknown, QRect(0, 0, 640, lineHeight), 0x00FFFF), 0);
    EXPECT_EQ(CountIn(unknown, QRect(0, lineHeight, 640, lineHeight), 0x00FFFF), 0);

    view.show = false;
    QImage layer = NewLayer({640, 480});
    EXPECT_EQ(DrawMagnification(layer, view), "");
    EXPECT_EQ(layer, NewLayer({640, 480}));
}

TEST(RulerPainter, PenStyles) {
    const Qt::PenStyle expected[] = {Qt::SolidLine, Qt::SolidLine,      Qt::DashLine,  Qt::DotLine,  Qt::DashDotLine,
                                     Qt::DashDotDotLine, Qt::SolidLine, Qt::SolidLine, Qt::SolidLine};
    for (int style = 0; style <= 8; ++style) {
        QPen pen;
        SetPenStyle(pen, style);
        EXPECT_EQ(pen.style(), expected[style]) << style;
    }
    EXPECT_EQ(PointsToPixels(8), 11);
    EXPECT_EQ(PointsToPixels(16), 21);
    EXPECT_EQ(PointsToPixels(12), 16);
}

}  // namespace
}  // namespace mivo
