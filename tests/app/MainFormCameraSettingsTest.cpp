// Settings kept per camera, through the main window on simulated cameras
// with serial numbers: the format, the brightness and the orientation come
// back after a restart and after a replug, two cameras keep their own, and
// with "Remember Camera Settings" off a camera starts from its defaults. The
// key a camera is known by, and the file the settings live in.
#include "MainFormFixture.h"

#include "CameraProperties.h"
#include "CameraSettings.h"
#include "Globalvar.h"
#include "SimulatedCamera.h"
#include "VideoCameraDS.h"
#include "WaitFor.h"

#include <QAction>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using test::WaitFor;

namespace {

TEST(CameraSettingsKey, VendorProductAndSerialOrTheWholePath) {
    const struct {
        const char* path;
        const char* key;
    } cases[] = {
        {"usb#vid_c0de&pid_0a01#A1#/dev/video0", "vid_c0de&pid_0a01#A1"},
        {"usb#vid_c0de&pid_0a01#A1#/dev/video4", "vid_c0de&pid_0a01#A1"},  // another port, the same camera
        {"usb#VID_C0DE&PID_0A01#Ab#/dev/video0", "vid_c0de&pid_0a01#Ab"},  // the serial's case counts
        {"usb#vid_c0de&pid_0a01##/dev/video0", "usb#vid_c0de&pid_0a01##/dev/video0"},  // no serial: the path
        {"/dev/video2", "/dev/video2"},
    };
    for (const auto& c : cases) EXPECT_EQ(CameraSettingsKey(QLatin1String(c.path)), QLatin1String(c.key)) << c.path;
}

TEST(CameraSettingsStore, WritesAndReadsEveryField) {
    QTemporaryDir dir;
    const QString file = dir.filePath(kCameraSettingsFileName);
    CameraSettingsRecord a;
    a.Width = 1280;
    a.Height = 720;
    a.MediaType = QStringLiteral("image/jpeg");
    a.FpsNum = 30;
    a.Properties = {{kPropertyBrightness, -12}, {kPropertyExposure, 300}};
    a.ExposureManual = true;
    a.Flip = 1;
    a.ScaleSet = QStringLiteral("10X objective");
    CameraSettingsRecord b;  // nothing but the orientation
    b.Flip = 0;
    CameraSettingsStore store;
    store.Put(QStringLiteral("vid_c0de&pid_0a01#A1"), a);
    store.Put(QStringLiteral("/dev/video2"), b);
    ASSERT_TRUE(store.Save(file));
    CameraSettingsStore back;
    back.Load(file);
    EXPECT_EQ(back.Size(), 2);
    EXPECT_EQ(back.Find(QStringLiteral("vid_c0de&pid_0a01#A1")), a);
    EXPECT_EQ(back.Find(QStringLiteral("/dev/video2")), b);
    EXPECT_FALSE(back.Find(QStringLiteral("vid_c0de&pid_0a01#B2")));
}

class MainFormCameraSettings : public test::MainFormFixture {
protected:
    void SetUp() override {
        RegisterSimulatedCameraProvider();
        UnplugAllSimulatedCameras();
        cameraA = Plug(QStringLiteral("A1"));
        Open();
    }
    void TearDown() override {
        if (MainForm) MainFormFixture::TearDown();
        UnplugAllSimulatedCameras();
    }
    static int Plug(const QString& serial) {
        SimulatedCameraSpec spec;
        spec.serial = serial;
        return PlugSimulatedCamera(spec);
    }
    // The program started (again) on the same profile, the camera found.
    void Open() {
        MainFormFixture::SetUp();
        MainForm->show();
        ASSERT_TRUE(WaitFor([] {
            Refresh();
            return MainForm->State.DevicePresent;
        }));
    }
    // The window closed as at the end of the program, then opened again.
    void Restart() {
        ASSERT_TRUE(MainForm->close());
        DestroyTestWindows();
        CreateTestWindows();
        MainForm->show();
        ASSERT_TRUE(WaitFor([] {
            Refresh();
            return MainForm->State.DevicePresent;
        }));
    }
    // Connects the camera of this serial (from the Devices menu when there are two).
    static void Connect(const QString& serial) {
        if (MainForm->State.CameraConnected) MainForm->Connect_BtnClick();
        const auto& tables = MainForm->VideoCameraDS1->Session().Tables;
        for (int i = 0; i < tables.DeviceCount; ++i)
            if (tables.DevicePathList[i].contains(QLatin1Char('#') + serial + QLatin1Char('#')))
                MainForm->VideoCameraDS1->SetDeviceIndex(i);
        MainForm->Connect_BtnClick();
        Refresh();
        ASSERT_TRUE(MainForm->State.CameraConnected);
    }
    static VideoFormat Offered(int width, int height, const char* mediaType) {
        for (const VideoFormat& f : MainForm->VideoCameraDS1->GetVideoFormats())
            if (f.width == width && f.height == height && f.mediaType == QLatin1String(mediaType)) return f;
        ADD_FAILURE() << "not offered: " << width << "x" << height;
        return {};
    }
    static QSize Format() { return MainForm->VideoCameraDS1->CurrentVideoFormat().value_or(VideoFormat{}).Size(); }
    static void EnterVideoControl() {
        QToolButton* mode = MainForm->ToolButton(QStringLiteral("ChangeModeTB_VideoCtrl"));
        if (!mode->isChecked()) mode->click();
        Refresh();
    }
    static QSlider* Brightness() { return MainForm->TrackBar(QStringLiteral("VideoCtrlTB_BrightnessTKB")); }
    // The user's choices on the connected camera: a format, a brightness, an orientation.
    static void Choose(VideoFormat format, int brightness, int flip) {
        ASSERT_TRUE(MainForm->VideoCameraDS1->ApplyVideoFormat(format));
        EnterVideoControl();
        Brightness()->setValue(brightness);
        Refresh();
        MainForm->VideoCameraDS1->SetFlipMode(flip);
    }
    bool BrightnessWritten(int camera, int value) {
        return WaitFor([&] {
            for (const ControlWrite& w : SimulatedControlLog(camera))
                if (w.id == kControlBrightness && w.value == value) return true;
            return false;
        });
    }
    int cameraA = 0;
};

TEST_F(MainFormCameraSettings, ComeBackAfterARestartAndAReplug) {
    Connect(QStringLiteral("A1"));
    Choose(Offered(1280, 720, "image/jpeg"), 20, 2);
    Restart();
    ClearSimulatedControlLog(cameraA);
    Connect(QStringLiteral("A1"));
    EXPECT_EQ(Format(), QSize(1280, 720));
    EXPECT_EQ(MainForm->VideoCameraDS1->Session().FlipMode, 2);
    EXPECT_TRUE(MainForm->ToolButton(QStringLiteral("VideoCtrlTB_RightSelf"))->isChecked());
    EXPECT_TRUE(BrightnessWritten(cameraA, 20)) << "the brightness is written to the camera again";
    // Entering the mode shows the value in force, not the camera's default.
    ClearSimulatedControlLog(cameraA);
    EnterVideoControl();
    EXPECT_EQ(Brightness()->value(), 20);

    UnplugAllSimulatedCameras();
    ASSERT_TRUE(WaitFor([] { return !MainForm->State.DevicePresent; }));
    cameraA = Plug(QStringLiteral("A1"));
    ASSERT_TRUE(WaitFor([] {
        Refresh();
        return MainForm->State.DevicePresent;
    }));
    Connect(QStringLiteral("A1"));
    EXPECT_EQ(Format(), QSize(1280, 720)) << "kept across the unplug";
    EXPECT_EQ(MainForm->VideoCameraDS1->Session().FlipMode, 2);
}

TEST_F(MainFormCameraSettings, TwoCamerasKeepTheirOwn) {
    const int cameraB = Plug(QStringLiteral("B2"));
    ASSERT_TRUE(WaitFor([] {
        Refresh();
        return MainForm->VideoCameraDS1->Session().Tables.Accepted().size() == 2;
    }));
    ASSERT_GE(MainForm->ScaleSets.SetCount(), 2);
    const QString setA = MainForm->ScaleSets.Name(1), setB = MainForm->ScaleSets.Name(0);
    Connect(QStringLiteral("A1"));
    Choose(Offered(1280, 720, "image/jpeg"), 20, 2);
    ASSERT_TRUE(MainForm->ScaleSets.Apply(1, MainForm->Measure().scale));
    Connect(QStringLiteral("B2"));
    EXPECT_EQ(Format(), QSize(640, 480)) << "B starts from its own defaults";
    Choose(Offered(1920, 1080, "video/x-raw"), -30, 0);
    ASSERT_TRUE(MainForm->ScaleSets.Apply(0, MainForm->Measure().scale));
    ClearSimulatedControlLog(cameraA);
    Connect(QStringLiteral("A1"));
    EXPECT_EQ(Format(), QSize(1280, 720));
    EXPECT_EQ(MainForm->VideoCameraDS1->Session().FlipMode, 2);
    EXPECT_EQ(MainForm->Measure().scale.ScaleName, setA);
    EXPECT_TRUE(BrightnessWritten(cameraA, 20));
    ClearSimulatedControlLog(cameraB);
    Connect(QStringLiteral("B2"));
    EXPECT_EQ(Format(), QSize(1920, 1080));
    EXPECT_EQ(MainForm->VideoCameraDS1->Session().FlipMode, 0);
    EXPECT_EQ(MainForm->Measure().scale.ScaleName, setB);
    EXPECT_TRUE(BrightnessWritten(cameraB, -30));
}

TEST_F(MainFormCameraSettings, OffStartsEachConnectionFromTheDefaults) {
    QAction* remember = MainForm->MenuItem(QStringLiteral("RememberCameraSettings"));
    EXPECT_TRUE(remember->isChecked()) << "on by default";
    remember->trigger();
    ASSERT_FALSE(MainForm->DefaultData.RememberCameras);
    Connect(QStringLiteral("A1"));
    Choose(Offered(1280, 720, "image/jpeg"), 20, 2);
    MainForm->Connect_BtnClick();  // disconnects: nothing is kept while off
    remember->trigger();
    ASSERT_TRUE(MainForm->DefaultData.RememberCameras);
    Connect(QStringLiteral("A1"));
    EXPECT_EQ(Format(), QSize(640, 480)) << "nothing was kept while the setting was off";

    // Off: each entry into the video control mode starts from the camera's defaults.
    remember->trigger();
    EnterVideoControl();
    Brightness()->setValue(25);
    Refresh();
    MainForm->ToolButton(QStringLiteral("ChangeModeTB_VideoCtrl"))->click();  // leaves the mode
    Refresh();
    EnterVideoControl();
    EXPECT_EQ(Brightness()->value(), 0);
}

}  // namespace
