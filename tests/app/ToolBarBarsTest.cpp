// The bars of the tool bars as a hand uses them: a visible handle that a drag
// moves in proportion, a few wheel turns across the range, a grey look when
// disabled, and the value with the hint.
#include "MainFormFixture.h"
#include "ToolBarBars.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QSlider>
#include <QLayout>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

using namespace mivo;
using namespace mivo::test;

namespace {

class ToolBarBars : public test::MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        MainForm->show();
    }
    // The bar on its shown tool bar, enabled over minimum..maximum at the minimum.
    static QAbstractSlider* Ready(const char* toolBar, const char* name, int minimum, int maximum) {
        // The refresh a previous case's clicks asked for hides the bars of
        // other modes: it runs first.
        QTest::qWait(20);
        QToolBar* tools = MainForm->ToolBar(QLatin1String(toolBar));
        tools->show();
        if (tools->layout()) tools->layout()->activate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* bar = qobject_cast<QAbstractSlider*>(MainForm->ToolControls.value(QLatin1String(name)));
        EXPECT_NE(bar, nullptr) << name;
        if (!bar) return nullptr;
        bar->setEnabled(true);
        bar->setRange(minimum, maximum);
        bar->setValue(minimum);
        return bar;
    }
    // Where the handle is, as the user sees it: the columns of the bar's
    // picture that hold the selection colour.
    static QRect Handle(QAbstractSlider* bar) {
        const QImage shot = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb highlight = bar->palette().color(QPalette::Active, QPalette::Highlight).rgb();
        int left = -1, right = -1;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 0; y < shot.height(); ++y)
                if (shot.pixel(x, y) == highlight) {
                    if (left < 0) left = x;
                    right = x;
                }
        if (left < 0) return {};
        return QRect(left, 0, right - left + 1, bar->height());
    }
    // How many pixels of the bar's picture have the selection colour.
    static int HighlightPixels(QWidget* bar) {
        const QImage shot = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb highlight = bar->palette().color(QPalette::Active, QPalette::Highlight).rgb();
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) n += shot.pixel(x, y) == highlight;
        return n;
    }
};

struct BarCase {
    const char* toolBar;
    const char* name;
    int width;
    int minimum, maximum;
};
const BarCase kBars[] = {
    {"ToolBar_ImageProcess", "ScrollBar_ImageProcess", 48, 0, 255},
    {"Cross_ToolBar", "CrossTB_CrossSB", 48, 0, 200},
    {"Cross_ToolBar", "CrossTB_CircleSB", 48, 0, 300},
    {"Compare_ToolBar", "CompareTB_SideRatioSB", 48, 0, 640},
    {"Compare_ToolBar", "CompareTB_TransparentSB", 48, 0, 10},
    {"VideoCtrl_ToolBar", "VideoCtrlTB_BrightnessTKB", 72, -64, 64},
    {"VideoCtrl_ToolBar", "VideoCtrlTB_ExposureTKB", 72, 1, 5000},
};

TEST_F(ToolBarBars, EveryBarKeepsItsWidthAndItsHandleDragsInProportion) {
    for (const BarCase& c : kBars) {
        SCOPED_TRACE(c.name);
        QAbstractSlider* bar = Ready(c.toolBar, c.name, c.minimum, c.maximum);
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->width(), c.width);
        const QRect handle = Handle(bar);
        // A handle that leaves room to move in.
        ASSERT_TRUE(handle.isValid());
        EXPECT_LE(handle.width(), bar->width() / 4);
        const int travel = bar->width() - handle.width();
        ASSERT_GT(travel, 0);
        // Dragged half of its travel: about half of the range.
        const QPoint from = handle.center();
        const QPoint to = from + QPoint(travel / 2, 0);
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(bar, to);
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, to);
        const double half = c.minimum + (c.maximum - c.minimum) / 2.0;
        EXPECT_NEAR(bar->value(), half, (c.maximum - c.minimum) * 0.15 + 1);
    }
}

// The filter strength reaches the middle of its range in a few wheel notches.
TEST_F(ToolBarBars, AFewWheelNotchesCrossTheRange) {
    const struct {
        const char* toolBar;
        const char* name;
        int maximum;
    } cases[] = {{"ToolBar_ImageProcess", "ScrollBar_ImageProcess", 255},
                 {"Compare_ToolBar", "CompareTB_SideRatioSB", 1920}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QAbstractSlider* bar = Ready(c.toolBar, c.name, 0, c.maximum);
        ASSERT_NE(bar, nullptr);
        int notches = 0;
        while (bar->value() < c.maximum / 2 && notches < 100) {
            const QPointF at(bar->width() / 2.0, bar->height() / 2.0);
            QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(bar, &wheel);
            ++notches;
        }
        EXPECT_LE(notches, 10);
    }
}

// A bar that does nothing is grey: no selection colour on it.
TEST_F(ToolBarBars, ADisabledBarLosesItsColour) {
    for (const BarCase& c : kBars) {
        SCOPED_TRACE(c.name);
        QAbstractSlider* bar = Ready(c.toolBar, c.name, c.minimum, c.maximum);
        ASSERT_NE(bar, nullptr);
        bar->setValue((c.minimum + c.maximum) / 2);
        EXPECT_GT(HighlightPixels(bar), 10);
        bar->setEnabled(false);
        EXPECT_EQ(HighlightPixels(bar), 0);
    }
}

// The property track bars follow their buttons: up, the bar is disabled.
TEST_F(ToolBarBars, APropertyBarIsDisabledWhileItsButtonIsUp) {
    for (const char* b : {"VideoCtrlTB_Brightness", "VideoCtrlTB_Contrast", "VideoCtrlTB_Exposure"}) {
        SCOPED_TRACE(b);
        QWidget* bar = MainForm->ToolControls.value(QLatin1String(b) + QStringLiteral("TKB"));
        MainForm->ToolButton(QLatin1String(b))->setChecked(false);
        Refresh();
        EXPECT_FALSE(bar->isEnabled());
        MainForm->ToolButton(QLatin1String(b))->setChecked(true);
        Refresh();
        EXPECT_TRUE(bar->isEnabled());
    }
}

TEST_F(ToolBarBars, PointingAtABarShowsItsHintAndValue) {
    QAbstractSlider* bar = Ready("ToolBar_ImageProcess", "ScrollBar_ImageProcess", 0, 255);
    ASSERT_NE(bar, nullptr);
    bar->setValue(127);
    const QString hint = bar->toolTip();
    const QPoint at(bar->width() / 2, bar->height() / 2);
    QHelpEvent help(QEvent::ToolTip, at, bar->mapToGlobal(at));
    QApplication::sendEvent(bar, &help);
    EXPECT_EQ(QToolTip::text(), BarValueText(hint, 127));
    EXPECT_TRUE(QToolTip::text().endsWith(QStringLiteral(": 127")) || hint.isEmpty());
    QToolTip::hideText();
}

TEST(ToolBarBarSteps, FollowTheRange) {
    const struct {
        int minimum, maximum, single, page;
    } cases[] = {{0, 255, 5, 25}, {0, 10, 1, 1}, {0, 1920, 38, 192}, {-64, 64, 2, 12}, {0, 0, 1, 1}, {5, 1, 1, 1}};
    for (const auto& c : cases) {
        const BarSteps s = ProportionalSteps(c.minimum, c.maximum);
        EXPECT_EQ(s.single, c.single) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(s.page, c.page) << c.minimum << ".." << c.maximum;
    }
}

}  // namespace
