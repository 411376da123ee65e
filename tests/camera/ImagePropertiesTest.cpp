// The camera component's image property operations on their own: what they
// answer without a connection, for unknown property numbers and actions,
// and how a bar is set up without writing through its own signal.
#include <gtest/gtest.h>

#include <QSlider>

#include "CameraFixture.h"
#include "CameraProperties.h"
#include "SimulatedCamera.h"
#include "VideoCameraDS.h"
#include "WaitFor.h"

using namespace mivo;
using test::WaitFor;

namespace {

class ImageProperties : public test::CameraFixture {
protected:
    void Connect() {
        id = PlugSimulatedCamera();
        ASSERT_TRUE(WaitFor([&] { return camera->SearchDevicesAgain(); }));
        ASSERT_TRUE(camera->DeviceConnect());
        ClearSimulatedControlLog(id);
    }
    int id = 0;
    QSlider bar{Qt::Horizontal};
};

TEST_F(ImageProperties, AnswersWithoutAConnectionAndForUnknownRequests) {
    const struct {
        const char* what;
        bool connected;
        int property, mode, action;
        bool procAmp, answer;
    } cases[] = {
        {"brightness set-up unconnected", false, kPropertyBrightness, 0, 0, true, false},
        {"exposure set-up unconnected", false, kPropertyExposure, kModeFlagAutomatic, 0, false, false},
        {"apply before any set-up writes nothing", true, kPropertyContrast, 0, 1, true, true},
        {"amplifier property 2", true, 2, 0, 0, true, false},
        {"camera control property 0", true, 0, kModeFlagManual, 0, false, false},
        {"unknown action", true, kPropertyBrightness, 0, 3, true, false},
        {"unknown mode", true, kPropertyExposure, 3, 0, false, false},
    };
    Connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.connected) camera->DeviceDisConnect();
        const bool answer = c.procAmp ? camera->VideoProcAmp_Com(&bar, c.property, c.action)
                                      : camera->CameraControl_Com(&bar, c.property, c.mode, c.action);
        EXPECT_EQ(answer, c.answer);
        if (!c.connected) ASSERT_TRUE(camera->DeviceConnect());
    }
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(SimulatedControlLog(id).isEmpty());
}

// Setting the bar up moves it, but that is no user's move: only the
// default is written, once.
TEST_F(ImageProperties, SettingUpTheBarDoesNotWriteThroughItsSignal) {
    Connect();
    int changes = 0;
    QObject::connect(&bar, &QSlider::valueChanged, [&] {
        ++changes;
        camera->VideoProcAmp_Com(&bar, kPropertyBrightness, 1);
    });
    bar.setRange(0, 255);
    ASSERT_TRUE(camera->VideoProcAmp_Com(&bar, kPropertyBrightness, 0));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(bar.minimum(), -64);
    EXPECT_EQ(bar.value(), 0);
    ASSERT_TRUE(WaitFor([&] { return !SimulatedControlLog(id).isEmpty(); }));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(SimulatedControlLog(id), (QList<ControlWrite>{{kControlBrightness, 0}}));
}

}  // namespace
