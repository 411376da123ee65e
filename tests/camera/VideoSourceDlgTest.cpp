// The Video Source dialog over the simulated camera's controls, and the V4L2
// back end on nodes that are not cameras.
#include "CameraControls.h"
#include "SimulatedCamera.h"
#include "VideoCameraDS.h"
#include "VideoSourceDlg.h"

#include "TestProfile.h"
#include "WaitFor.h"

#include <QCheckBox>
#include <QCoreApplication>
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
    ASSERT_TRUE(test::WaitFor([&] { return camera.SearchDevicesAgain(); }));
    EXPECT_FALSE(camera.VideoSourceDlg());  // not connected
    ASSERT_TRUE(camera.DeviceConnect());
    ASSERT_TRUE(SetSimulatedControl(id, kControlBrightness, 20));
    QCoreApplication::processEvents();

    bool shown = false;
    camera.Answers.VideoSource = [&](TVideoSourceDlg& dlg) {
        shown = true;
        const auto& editors = dlg.Editors();
        ASSERT_EQ(editors.size(), 4);
        auto* brightness = qobject_cast<QSlider*>(editors.value(kControlBrightness));
        auto* exposure = qobject_cast<QSlider*>(editors.value(kControlExposureAbsolute));
        auto* exposureAuto = qobject_cast<QComboBox*>(editors.value(kControlExposureAuto));
        ASSERT_TRUE(brightness && exposure && exposureAuto);
        EXPECT_EQ(brightness->minimum(), -64);
        EXPECT_EQ(brightness->maximum(), 64);
        EXPECT_EQ(brightness->value(), 20);  // the camera's current value
        EXPECT_EQ(exposure->minimum(), 3);
        EXPECT_EQ(exposure->value(), 250);
        EXPECT_FALSE(exposure->isEnabled());  // no effect while exposure is automatic
        EXPECT_EQ(exposureAuto->count(), 2);

        brightness->setValue(-40);
        emit exposureAuto->activated(0);  // manual
        exposure->setValue(100);
        // Written on the writer's thread: the dialog does not wait.
        EXPECT_TRUE(test::WaitFor([&] { return GetSimulatedControl(id, kControlExposureAbsolute) == 100; }));
        EXPECT_EQ(GetSimulatedControl(id, kControlBrightness), -40);
        EXPECT_EQ(GetSimulatedControl(id, kControlExposureAuto), 1);

        dlg.SetDefaults();
        EXPECT_TRUE(test::WaitFor([&] { return GetSimulatedControl(id, kControlExposureAuto) == 3; }));
        EXPECT_EQ(GetSimulatedControl(id, kControlBrightness), 0);
        EXPECT_EQ(GetSimulatedControl(id, kControlExposureAbsolute), 250);
        EXPECT_EQ(brightness->value(), 0);
        EXPECT_EQ(exposureAuto->currentData().toInt(), 3);  // aperture priority, the default
    };
    EXPECT_TRUE(camera.VideoSourceDlg());
    camera.Answers.VideoSource = nullptr;
    EXPECT_TRUE(shown);
    UnplugAllSimulatedCameras();
}

// The simulated camera takes values as the kernel does: integers clamped and
// put on the step, menu items only when listed.
TEST(SimulatedControls, RoundAndClampLikeTheDriverAndRefuseWhatIsNotOffered) {
    RegisterSimulatedCameraProvider();
    SimulatedCameraSpec spec;
    spec.controls[0].step = 4;  // brightness -64..64 in steps of 4
    const int id = PlugSimulatedCamera(spec);
    auto controls = SimulatedCameraControls(SimulatedCameraPath(id));
    ASSERT_TRUE(controls);
    const struct {
        unsigned control;
        int written;
        bool accepted;
        int kept;
    } cases[] = {
        {kControlBrightness, 1000, true, 64},   // clamped
        {kControlBrightness, -63, true, -64},   // rounded to -64 + k * 4
        {kControlBrightness, -62, true, -60},   // half way rounds up
        {kControlExposureAbsolute, 0, true, 3},
        {kControlExposureAuto, 0, false, 3},    // not offered: stays at the default
        {kControlExposureAuto, 1, true, 1},
        {0x12345, 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(controls->Set(c.control, c.written), c.accepted);
        if (c.control != 0x12345) EXPECT_EQ(controls->Get(c.control), c.kept);
    }
    EXPECT_FALSE(controls->Gone());
    UnplugSimulatedCamera(id);
    EXPECT_FALSE(controls->Set(kControlContrast, 8));  // unplugged
    EXPECT_TRUE(controls->Gone());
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
