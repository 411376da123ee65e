/*
 * Checks that the monitor width read from the display connectors sets the screen's millimetres per
 * pixel used for the magnification. Each test points MonitorFolder at a folder, calls
 * EnumMonitorDevices, sets MonitorWidthMode to 0 and then connects the camera, since the width is
 * turned into millimetres per pixel when connecting.
 */
#include "EdidFixture.h"
#include "MainFormFixture.h"
#include "MeasureRecords.h"
#include "VideoCameraDS.h"

#include <QScreen>

using namespace mivo;
using namespace mivo::test;

namespace {
// Starts with the camera plugged, so that Connect_BtnClick can connect.
class MainFormMonitor : public MainFormFixture {
protected:
    MainFormMonitor() : MainFormFixture(Camera::Plugged) {}
};
}  // namespace

// Connecting works out the screen's millimetres per pixel from the monitor
// the connectors report, so the magnification beside the rulers is real.
TEST_F(MainFormMonitor, ConnectingUsesTheDetectedMonitorWidth) {
    DrmFolder drm;
    drm.Add("card0-HDMI-A-1", "connected", MakeEdid({52, 29, "OFFICE 24", {}, 0}));
    MainForm->MonitorFolder = drm.Path();
    MainForm->EnumMonitorDevices();
    EXPECT_EQ(MainForm->Measure().scale.DetectedWidthCM, 52);
    MainForm->Measure().scale.MonitorWidthMode = 0;
    MainForm->Connect_BtnClick();
    ASSERT_TRUE(MainForm->VideoCameraDS1->Session().GraphConnected);
    const int screenWidth = MainForm->VideoCameraDS1->screen()->geometry().width();
    // 52 cm is 520 mm across the screen's pixel width; a 1920-pixel screen, for example, gives
    // about 0.27 mm per pixel.
    EXPECT_DOUBLE_EQ(MainForm->Measure().scale.ScreenMMPerPixel, 520.0 / screenWidth);
}

TEST_F(MainFormMonitor, WithoutConnectorsTheWidthIsNotKnown) {
    MainForm->MonitorFolder = QStringLiteral("/nonexistent/drm");
    MainForm->EnumMonitorDevices();
    EXPECT_EQ(MainForm->Measure().scale.DetectedWidthCM, 0);
    MainForm->Measure().scale.MonitorWidthMode = 0;
    MainForm->Connect_BtnClick();
    // With no width detected, the value stays 0.
    EXPECT_EQ(MainForm->Measure().scale.ScreenMMPerPixel, 0);
}
