#include "AppWindows.h"
#include "CalibrateWindow.h"
#include "MainFormFixture.h"
#include "MeasureRecords.h"
#include "RulerDialogs.h"
#include "ScaleMath.h"
#include "VideoCameraDS.h"
#include "WaitFor.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace mivo;
using namespace mivo::test;

namespace {

class CalibrateWindowFlow : public MainFormFixture {
protected:
    CalibrateWindowFlow() : MainFormFixture(Camera::Plugged) {}
    void TearDown() override {
        TCalibrateWindow::TestDriver = nullptr;
        MainFormFixture::TearDown();
    }
    // Opens the calibration from the ruler settings with the main camera
    // running; `draw` plays the user's part while the window is open.
    void Calibrate(std::function<void(TCalibrateWindow&)> draw) {
        MainForm->Connect_BtnClick();
        ASSERT_TRUE(MainForm->VideoCameraDS1->GraphConnected);
        TCalibrateWindow::TestDriver = [this, draw](TCalibrateWindow& w) {
            mainWasStopped = !MainForm->VideoCameraDS1->GraphConnected;
            windowConnected = w.VideoCameraDS1->GraphConnected && !w.CoverPanel->isVisible();
            calibratingWhileOpen = g_RulerScaleControl.Calibrating;
            draw(w);
        };
        g_RulerScaleControl.DetectedWidthCM = 52;  // no question about the monitor's width
        SetRulerDlg->show();
        SetRulerDlg->SemiAutomaticBtn->click();
    }
    bool mainWasStopped = false;
    bool windowConnected = false;
    bool calibratingWhileOpen = false;
};

// The simulated micrometer's 1 mm spans 500 of the 640 picture pixels.
void DrawLine(TCalibrateWindow& w, double pixels) {
    g_DrawData.CalibrationPixels = pixels;
    w.CalibrationLineChanged();
}

}  // namespace

TEST_F(CalibrateWindowFlow, AMeasuredLineFillsTheDialogAndTheMainPictureRunsAgain) {
    SetSpans(g_RulerScaleControl, 500, 400);  // a set calibrated for another objective
    const RulerScaleControl before = g_RulerScaleControl;
    Calibrate([](TCalibrateWindow& w) {
        DrawLine(w, 500);
        EXPECT_EQ(w.ST_Distance->text(), "500.00");
    });
    EXPECT_TRUE(mainWasStopped);  // one camera, one pipeline
    EXPECT_TRUE(windowConnected);
    EXPECT_TRUE(calibratingWhileOpen);
    EXPECT_FALSE(g_RulerScaleControl.Calibrating);
    EXPECT_EQ(SetRulerDlg->hCSpinEdit->value(), 128);
    EXPECT_EQ(SetRulerDlg->vCSpinEdit->value(), 96);
    EXPECT_TRUE(SetRulerDlg->SaveBtn->isEnabled());
    // The active set changes only when the user saves.
    EXPECT_EQ(g_RulerScaleControl.HorizontalLength, before.HorizontalLength);
    EXPECT_EQ(g_RulerScaleControl.HorizontalPosition, before.HorizontalPosition);
    EXPECT_TRUE(WaitFor([] { return MainForm->VideoCameraDS1->GraphConnected; }));
}

TEST_F(CalibrateWindowFlow, LinesAndLengthsThatGiveNoSpansAreNotTaken) {
    g_RulerScaleControl.DetectedWidthCM = 52;
    SetRulerDlg->show();
    SetRulerDlg->hCSpinEdit->setValue(333);
    Calibrate([](TCalibrateWindow& w) {
        DrawLine(w, 0);  // the fixed axis made the line zero-length
        EXPECT_FALSE(w.Result());
        w.CSpinEdit_RealLength->setValue(0);  // a length of 0
        DrawLine(w, 500);
        EXPECT_FALSE(w.Result());
        w.CSpinEdit_RealLength->setValue(9999);  // spans above 9999
        DrawLine(w, 10);
        EXPECT_FALSE(w.Result());
    });
    EXPECT_EQ(SetRulerDlg->hCSpinEdit->value(), 333);
}

TEST_F(CalibrateWindowFlow, TypedLengthsAreTakenInHundredths) {
    Calibrate([](TCalibrateWindow& w) {
        w.CSpinEdit_RealLength->setValue(20);  // marks 0 to 20
        EXPECT_EQ(w.ST_Length->text(), "0.20 mm");
        DrawLine(w, 100);
    });
    EXPECT_EQ(SetRulerDlg->hCSpinEdit->value(), 128);
    EXPECT_EQ(SetRulerDlg->vCSpinEdit->value(), 96);
}

TEST_F(CalibrateWindowFlow, EscapeStopsCalibrating) {
    Calibrate([](TCalibrateWindow& w) {
        DrawLine(w, 500);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.VideoCameraDS1->GraphConnected);
        EXPECT_FALSE(g_RulerScaleControl.Calibrating);
    });
    EXPECT_EQ(SetRulerDlg->hCSpinEdit->value(), 128);
}

TEST_F(CalibrateWindowFlow, UnpluggingClosesTheWindow) {
    Calibrate([this](TCalibrateWindow& w) {
        UnplugAllSimulatedCameras();
        EXPECT_TRUE(WaitFor([&w] { return !w.isVisible(); }));
        EXPECT_FALSE(g_RulerScaleControl.Calibrating);
    });
    EXPECT_TRUE(WaitFor([] { return !State.DevicePresent; }));
    EXPECT_FALSE(MainForm->VideoCameraDS1->GraphConnected);
}
