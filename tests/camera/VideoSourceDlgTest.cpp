// The Video Source dialog over the simulated camera's controls, and the V4L2
// back end on nodes that are not cameras.
#include "CameraControls.h"
#include "CameraState.h"
#include "SimulatedCamera.h"
#include "VideoCameraDS.h"
#include "VideoSourceDlg.h"

#include "TestProfile.h"
#include "WaitFor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>

#include <gtest/gtest.h>

using namespace mivo;

TEST(VideoSourceDialog, ShowsTheRangesAndWritesChangesAndDefaults) {
    test::TestProfile profile;
    RegisterSimulatedCameraProvider();
    UnplugAllSimulatedCameras();
    TVideoCameraDS camera(nullptr);
    const int id = PlugSimulatedCamera();
    ASSERT_TRUE(test::WaitFor([&] { return camera.ReSerachDevice(); }));
    EXPECT_FALSE(camera.VideoSourceDlg());  // not connected
    ASSERT_TRUE(camera.DeviceConnect());
    SetSimulatedControls(id, {200, 128, -3});

    bool shown = false;
    TVideoSourceDlg::QueuedAnswer() = [&](TVideoSourceDlg& dlg) {
        shown = true;
        const auto& editors = dlg.Editors();
        ASSERT_EQ(editors.size(), 4);
        auto* brightness = qobject_cast<QSlider*>(editors.value(kControlBrightness));
        auto* exposure = qobject_cast<QSlider*>(editors.value(kControlExposureAbsolute));
        auto* exposureAuto = qobject_cast<QComboBox*>(editors.value(kControlExposureAuto));
        ASSERT_TRUE(brightness && exposure && exposureAuto);
        EXPECT_EQ(brightness->minimum(), 0);
        EXPECT_EQ(brightness->maximum(), 255);
        EXPECT_EQ(brightness->value(), 200);  // the camera's current value
        EXPECT_EQ(exposure->minimum(), -13);
        EXPECT_EQ(exposure->value(), -3);
        EXPECT_EQ(exposureAuto->count(), 2);

        brightness->setValue(40);
        emit exposureAuto->activated(1);  // manual
        exposure->setValue(-10);
        EXPECT_EQ(GetSimulatedControls(id).brightness, 40);
        EXPECT_EQ(GetSimulatedControls(id).exposure, -10);

        dlg.SetDefaults();
        EXPECT_EQ(GetSimulatedControls(id).brightness, 128);
        EXPECT_EQ(GetSimulatedControls(id).exposure, -6);
        EXPECT_EQ(brightness->value(), 128);
        EXPECT_EQ(exposureAuto->currentData().toInt(), 0);  // automatic
    };
    EXPECT_TRUE(camera.VideoSourceDlg());
    TVideoSourceDlg::QueuedAnswer() = nullptr;
    EXPECT_TRUE(shown);
    UnplugAllSimulatedCameras();
}

TEST(SimulatedControls, RefuseValuesOutsideTheRangeAndUnknownControls) {
    RegisterSimulatedCameraProvider();
    const int id = PlugSimulatedCamera();
    auto controls = SimulatedCameraControls(SimulatedCameraPath(id));
    ASSERT_TRUE(controls);
    EXPECT_FALSE(controls->Set(kControlBrightness, 256));
    EXPECT_FALSE(controls->Set(kControlExposureAbsolute, 0));
    EXPECT_FALSE(controls->Set(0x12345, 1));
    EXPECT_TRUE(controls->Set(kControlContrast, 7));
    EXPECT_EQ(controls->Get(kControlContrast), 7);
    UnplugSimulatedCamera(id);
    EXPECT_FALSE(controls->Set(kControlContrast, 8));  // unplugged
    EXPECT_FALSE(SimulatedCameraControls(QStringLiteral("usb#vid_c0de&pid_0a01#x#/dev/video0")));
}

TEST(V4l2Controls, NodesThatAreNotCamerasOfferNothing) {
    EXPECT_FALSE(OpenV4l2Controls(QStringLiteral("/nonexistent/video0")));
    auto null = OpenV4l2Controls(QStringLiteral("/dev/null"));  // opens, but answers no control query
    ASSERT_TRUE(null);
    EXPECT_TRUE(null->List().isEmpty());
    EXPECT_FALSE(null->Get(kControlBrightness));
    EXPECT_FALSE(null->Set(kControlBrightness, 1));
}
