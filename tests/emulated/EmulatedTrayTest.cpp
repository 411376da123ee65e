// camtray's Linux back ends on the emulated camera: the camera found in sysfs
// and capturing while a program streams from it, and the property window's
// controls, the zoom window's zoom and pan and the effects written to the
// device (read back by v4l2-ctl).
#include "CameraDevice.h"
#include "V4l2Properties.h"
#include "WaitFor.h"

#include <QProcess>

#include <gtest/gtest.h>

#include "EmulatedDevice.h"
#include <linux/videodev2.h>

namespace camtray {
namespace {

using mivo::test::ReadBack;

const QString kName = QStringLiteral("Mivo-CAM: Mivo-CAM");

TEST(EmulatedTray, CameraIsPresentAndCapturesOnlyWhileStreaming) {
    SysfsCameraDevice device;
    DeviceState idle = device.Find(kName);
    EXPECT_TRUE(idle.Present);
    EXPECT_EQ(idle.Node, QStringLiteral("/dev/video0"));
    EXPECT_FALSE(idle.Capturing);

    QProcess stream;
    stream.start(QStringLiteral("gst-launch-1.0"),
                 {QStringLiteral("-q"), QStringLiteral("v4l2src"), QStringLiteral("num-buffers=45"),
                  QStringLiteral("!"), QStringLiteral("video/x-raw,width=640,height=480"), QStringLiteral("!"),
                  QStringLiteral("fakesink")});
    EXPECT_TRUE(mivo::test::WaitFor([&] { return device.Find(kName).Capturing; }));
    EXPECT_TRUE(stream.waitForFinished(20000));
    EXPECT_FALSE(device.Find(kName).Capturing);
}

TEST(EmulatedTray, PropertyWindowControlsReachTheDevice) {
    V4l2Properties properties;
    properties.SetNode(QStringLiteral("/dev/video0"));
    bool listed = false;
    for (const ControlInfo& c : properties.Controls())
        if (c.Id == V4L2_CID_BRIGHTNESS) listed = c.Minimum == -64 && c.Maximum == 64;
    EXPECT_TRUE(listed);
    ASSERT_TRUE(properties.SetControl(V4L2_CID_BRIGHTNESS, 12));
    EXPECT_EQ(ReadBack("brightness"), QStringLiteral("brightness: 12"));
    ASSERT_TRUE(properties.SetControl(V4L2_CID_POWER_LINE_FREQUENCY, 2));
    EXPECT_EQ(ReadBack("power_line_frequency"), QStringLiteral("power_line_frequency: 2"));
    ASSERT_TRUE(properties.SetControl(V4L2_CID_BRIGHTNESS, 0));
}

// The zoom window's level and pan buttons and the effects menu, against the
// zoom, the pan/tilt stage (absolute positions only, as a UVC camera reports
// them) and the colour effects menu of the camera.
TEST(EmulatedTray, ZoomPanAndEffectsReachTheDevice) {
    V4l2Properties properties;
    properties.SetNode(QStringLiteral("/dev/video0"));
    EXPECT_EQ(properties.Get(PropSet::A, prop::kCapabilities),
              prop::kCapPropertyPages | prop::kCapEffects | prop::kCapZoom);
    EXPECT_EQ(properties.Effects(), (std::vector<int>{0, 1, 3, 5}));

    // Applied in order, each read back from the device by another process.
    const struct {
        PropSet set;
        int id, value;
        const char* control;
        const char* readBack;
    } steps[] = {
        {PropSet::B, prop::kZoomLevel, prop::kMaxZoomLevel, "zoom_absolute", "zoom_absolute: 400"},
        {PropSet::B, prop::kZoomLevel, prop::kMaxZoomLevel / 2, "zoom_absolute", "zoom_absolute: 250"},
        {PropSet::B, prop::kZoomMode, 0, "zoom_absolute", "zoom_absolute: 100"},  // zoom off: all the way out
        {PropSet::B, prop::kPanRight, 1, "pan_absolute", "pan_absolute: 3600"},
        {PropSet::B, prop::kPanLeft, 3, "pan_absolute", "pan_absolute: -7200"},
        {PropSet::B, prop::kPanLeft, 100, "pan_absolute", "pan_absolute: -36000"},  // stops at the end
        {PropSet::B, prop::kPanUp, 2, "tilt_absolute", "tilt_absolute: 7200"},
        {PropSet::B, prop::kPanDown, 1, "tilt_absolute", "tilt_absolute: 3600"},
        {PropSet::A, prop::kEffect, 1, "color_effects", "color_effects: 2"},  // sepia
        {PropSet::A, prop::kEffect, 5, "color_effects", "color_effects: 3"},  // negative
        {PropSet::A, prop::kEffect, 2, "color_effects", "color_effects: 3"},  // not offered: unchanged
        {PropSet::A, prop::kEffect, 0, "color_effects", "color_effects: 0"},
    };
    for (const auto& step : steps) {
        properties.Set(step.set, step.id, step.value);
        EXPECT_EQ(ReadBack(step.control), QString::fromLatin1(step.readBack)) << step.id << ' ' << step.value;
    }
    properties.Set(PropSet::A, prop::kEffect, 3);
    EXPECT_EQ(properties.Get(PropSet::A, prop::kEffect), 3);  // emboss, as the device holds it
    properties.Set(PropSet::A, prop::kEffect, 0);
    properties.Set(PropSet::B, prop::kZoomLevel, 43);
    EXPECT_EQ(properties.Get(PropSet::B, prop::kZoomLevel), 43);
}

}  // namespace
}  // namespace camtray
