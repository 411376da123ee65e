// camtray's Linux back ends on the emulated camera: the camera found in sysfs
// and capturing while a program streams from it, and the property window's
// controls written to the device (read back by v4l2-ctl).
#include "CameraDevice.h"
#include "V4l2Properties.h"
#include "WaitFor.h"

#include <QProcess>

#include <gtest/gtest.h>
#include <linux/videodev2.h>

namespace camtray {
namespace {

QString ReadBack(const char* control) {
    QProcess p;
    p.start(QStringLiteral("v4l2-ctl"), {QStringLiteral("-d"), QStringLiteral("/dev/video0"), QStringLiteral("-C"),
                                        QString::fromLatin1(control)});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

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
    EXPECT_TRUE(properties.Effects().empty());  // the camera has no colour effects
    ASSERT_TRUE(properties.SetControl(V4L2_CID_BRIGHTNESS, 0));
}

}  // namespace
}  // namespace camtray
