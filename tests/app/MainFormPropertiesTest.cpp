// The video control tool bar over the simulated camera, through the main
// window's handlers and the real pipeline: the image property buttons and
// bars over cameras with different controls, writes that hang, unplugging,
// and the orientation buttons.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSlider>
#include <QToolButton>

#include "CameraProperties.h"
#include "ControlLists.h"
#include "Globalvar.h"
#include "MainForm.h"
#include "MainFormFixture.h"
#include "MessageBox.h"
#include "SimulatedCamera.h"
#include "VideoCameraDS.h"
#include "VideoSourceDlg.h"
#include "VideoWindow.h"
#include "WaitFor.h"

using namespace mivo;
using namespace mivo::test;
using test::WaitFor;

namespace {

constexpr unsigned B = kControlBrightness, C = kControlContrast, Auto = kControlExposureAuto,
                   Time = kControlExposureAbsolute;

class VideoProperties : public test::MainFormFixture {
protected:
    // The windows are created by Start, once the camera is plugged.
    void SetUp() override {
        RegisterSimulatedCameraProvider();
        UnplugAllSimulatedCameras();
    }
    void TearDown() override {
        if (MainForm) MainFormFixture::TearDown();
        UnplugAllSimulatedCameras();
    }
    // Plugs a camera with these controls, connects and enters the video
    // control mode; the log then holds what entering the mode wrote.
    void Start(const SimulatedCameraSpec& spec) {
        camera = PlugSimulatedCamera(spec);
        MainFormFixture::SetUp();
        MainForm->show();
        ASSERT_TRUE(WaitFor([] {
            Refresh();
            return MainForm->State.DevicePresent;
        }));
        MainForm->Connect_BtnClick();
        Refresh();
        ASSERT_TRUE(MainForm->State.CameraConnected);
        ClearSimulatedControlLog(camera);
        Button("ChangeModeTB_VideoCtrl")->click();
        Refresh();
    }
    void Start(const QList<CameraControl>& controls) {
        SimulatedCameraSpec spec;
        spec.controls = controls;
        Start(spec);
    }
    static QToolButton* Button(const char* name) { return MainForm->ToolButton(QLatin1String(name)); }
    static QSlider* Bar(const char* name) { return MainForm->TrackBar(QLatin1String(name)); }
    // Waits until the camera has taken `count` writes and hands them over.
    QList<ControlWrite> Writes(qsizetype count) {
        EXPECT_TRUE(WaitFor([&] { return SimulatedControlLog(camera).size() >= count; }))
            << SimulatedControlLog(camera).size();
        QCoreApplication::processEvents();  // the writes' results reach the bars
        const QList<ControlWrite> log = SimulatedControlLog(camera);
        ClearSimulatedControlLog(camera);
        return log;
    }
    // Pressing or releasing a check button, as the user does.
    static void Click(const char* name) {
        Button(name)->click();
        Refresh();
    }

    int camera = 0;
};

// What each kind of camera shows and receives on the video control tool bar.
struct ListCase {
    const char* list;
    bool brightness, contrast, exposure;  // buttons offered
    QList<ControlWrite> entering;         // brightness, contrast defaults and automatic exposure
    int brightnessPosition, exposurePosition;
    QList<ControlWrite> pressed, released;  // the exposure button
};

const ListCase kListCases[] = {
    {"uvc", true, true, true, {{B, 0}, {C, 32}, {Auto, 3}}, 0, 250, {{Auto, 1}, {Time, 250}}, {{Auto, 3}}},
    {"menu with automatic 0",
     true,
     true,
     true,
     {{B, 0}, {C, 32}, {Auto, 0}},
     0,
     250,
     {{Auto, 1}, {Time, 250}},
     {{Auto, 0}}},
    {"no amplifier", false, false, true, {{Auto, 3}}, 0, 250, {{Auto, 1}, {Time, 250}}, {{Auto, 3}}},
    // Nothing automatic to write; the time alone puts it in manual.
    {"manual only", true, true, true, {{B, 0}, {C, 32}}, 0, 250, {{Auto, 1}, {Time, 250}}, {}},
    {"time without menu", true, true, true, {{B, 0}, {C, 32}}, 0, 250, {{Time, 250}}, {}},
    {"automatic only", true, true, true, {{B, 0}, {C, 32}, {Auto, 3}}, 0, 250, {}, {{Auto, 3}}},
    {"menu without time", true, true, false, {{B, 0}, {C, 32}}, 0, 0, {}, {}},
    {"defaults out of range",
     true,
     true,
     true,
     {{B, 64}, {C, 32}, {Auto, 3}},
     64,
     2047,
     {{Auto, 1}, {Time, 2047}},
     {{Auto, 3}}},
};

class VideoPropertiesByList : public VideoProperties, public ::testing::WithParamInterface<ListCase> {};

TEST_P(VideoPropertiesByList, EnteringTheModeAndTheExposureButton) {
    const ListCase& c = GetParam();
    QList<CameraControl> controls;
    for (const auto& list : test::ControlLists())
        if (QLatin1String(list.name) == QLatin1String(c.list)) controls = list.controls;
    ASSERT_FALSE(controls.isEmpty());
    Start(controls);

    EXPECT_EQ(Button("VideoCtrlTB_Brightness")->isEnabled(), c.brightness);
    EXPECT_EQ(Button("VideoCtrlTB_Contrast")->isEnabled(), c.contrast);
    EXPECT_EQ(Button("VideoCtrlTB_Exposure")->isEnabled(), c.exposure);
    EXPECT_FALSE(Button("VideoCtrlTB_Exposure")->isChecked());
    EXPECT_EQ(Writes(c.entering.size()), c.entering);
    if (c.brightness) {
        EXPECT_EQ(Bar("VideoCtrlTB_BrightnessTKB")->minimum(), -64);
        EXPECT_EQ(Bar("VideoCtrlTB_BrightnessTKB")->maximum(), 64);
        EXPECT_EQ(Bar("VideoCtrlTB_BrightnessTKB")->value(), c.brightnessPosition);
        EXPECT_EQ(Bar("VideoCtrlTB_ContrastTKB")->maximum(), 95);  // its own range
    }
    EXPECT_FALSE(Bar("VideoCtrlTB_ExposureTKB")->isEnabled());  // until its button is down
    if (!c.exposure) return;
    EXPECT_EQ(Bar("VideoCtrlTB_ExposureTKB")->maximum(), 2047);
    EXPECT_EQ(Bar("VideoCtrlTB_ExposureTKB")->value(), c.exposurePosition);

    Click("VideoCtrlTB_Exposure");
    EXPECT_TRUE(Button("VideoCtrlTB_Exposure")->isChecked());
    EXPECT_TRUE(Bar("VideoCtrlTB_ExposureTKB")->isEnabled());
    EXPECT_EQ(Writes(c.pressed.size()), c.pressed);
    Click("VideoCtrlTB_Exposure");
    EXPECT_FALSE(Button("VideoCtrlTB_Exposure")->isChecked());
    EXPECT_EQ(Writes(c.released.size()), c.released);
    EXPECT_TRUE(Button("VideoCtrlTB_Exposure")->isEnabled());
    EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());
}

INSTANTIATE_TEST_SUITE_P(ControlLists, VideoPropertiesByList, ::testing::ValuesIn(kListCases), [](const auto& info) {
    QString name = QLatin1String(info.param.list);
    return name.replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
});

// The three buttons are independent: each stays down on its own and each
// can be released; the bars write their own property only.
TEST_F(VideoProperties, ButtonsReleaseAndBarsWriteTheirOwnPropertyOnly) {
    Start(DefaultSimulatedControls());
    Writes(3);
    for (const char* b : {"VideoCtrlTB_Brightness", "VideoCtrlTB_Contrast", "VideoCtrlTB_Exposure"}) Click(b);
    for (const char* b : {"VideoCtrlTB_Brightness", "VideoCtrlTB_Contrast", "VideoCtrlTB_Exposure"})
        EXPECT_TRUE(Button(b)->isChecked()) << b;
    Writes(4);  // brightness and contrast defaults, manual exposure at its default

    QSlider* brightness = Bar("VideoCtrlTB_BrightnessTKB");
    brightness->setValue(-20);
    EXPECT_EQ(Writes(1), (QList<ControlWrite>{{B, -20}}));  // exposure's mode left alone
    EXPECT_EQ(GetSimulatedControl(camera, Auto), 1);
    Bar("VideoCtrlTB_ExposureTKB")->setValue(400);
    EXPECT_EQ(Writes(2), (QList<ControlWrite>{{Auto, 1}, {Time, 400}}));

    for (const char* b : {"VideoCtrlTB_Brightness", "VideoCtrlTB_Contrast", "VideoCtrlTB_Exposure"}) {
        Click(b);
        EXPECT_FALSE(Button(b)->isChecked()) << b;
    }
    Refresh();
    EXPECT_FALSE(brightness->isEnabled());
    EXPECT_TRUE(WaitFor([&] { return GetSimulatedControl(camera, Auto) == 3; }));
    EXPECT_EQ(Bar("VideoCtrlTB_ExposureTKB")->value(), 250);
}

// A position between steps is written on the step; the bar then shows what
// the camera kept.
TEST_F(VideoProperties, PositionsAreSnappedToTheStep) {
    QList<CameraControl> controls = DefaultSimulatedControls();
    controls[0].step = 8;
    Start(controls);
    Writes(3);
    Click("VideoCtrlTB_Brightness");
    Writes(1);
    Bar("VideoCtrlTB_BrightnessTKB")->setValue(13);  // between 8 and 16, nearer 16
    EXPECT_EQ(Writes(1), (QList<ControlWrite>{{B, 16}}));
    EXPECT_EQ(Bar("VideoCtrlTB_BrightnessTKB")->value(), 16);
}

// A write that hangs (a stuck USB transfer) holds neither the window nor the
// live picture; the newest position is written once the camera answers.
TEST_F(VideoProperties, HeldWriteKeepsFramesComingAndTheFinalValueLands) {
    SimulatedCameraSpec spec;
    spec.holdControlWrites = true;
    Start(spec);
    Click("VideoCtrlTB_Brightness");
    QSlider* bar = Bar("VideoCtrlTB_BrightnessTKB");
    for (int v : {-10, -20, -30, -40}) bar->setValue(v);  // a drag
    const std::uint64_t frames = MainForm->VideoCameraDS1->VideoWindow->FramesShown();
    EXPECT_TRUE(WaitFor([&] { return MainForm->VideoCameraDS1->VideoWindow->FramesShown() >= frames + 5; }));
    EXPECT_TRUE(SimulatedControlLog(camera).isEmpty());

    OpenSimulatedControlGate(camera);
    EXPECT_TRUE(WaitFor([&] { return GetSimulatedControl(camera, B) == -40; }));
    EXPECT_TRUE(WaitFor([&] { return GetSimulatedControl(camera, Auto) == 3; }));
    QList<int> brightness;  // what reached the camera, in order
    for (const ControlWrite& w : SimulatedControlLog(camera))
        if (w.id == B) brightness.append(w.value);
    // Waiting positions were replaced by newer ones, never queued.
    ASSERT_FALSE(brightness.isEmpty());
    EXPECT_EQ(brightness.last(), -40);
    for (int passed : {-10, -20, -30}) EXPECT_FALSE(brightness.contains(passed)) << passed;
    EXPECT_EQ(Bar("VideoCtrlTB_BrightnessTKB")->value(), -40);
}

// Writes the camera refuses withdraw the property, without a message.
TEST_F(VideoProperties, RefusedWritesWithdrawTheProperty) {
    SimulatedCameraSpec spec;
    spec.refuseControlWrites = true;
    Start(spec);
    EXPECT_TRUE(WaitFor([] {
        Refresh();
        return !Button("VideoCtrlTB_Brightness")->isEnabled() && !Button("VideoCtrlTB_Contrast")->isEnabled();
    }));
    EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());
}

// Unplugged during a drag, with a write hanging: the writes fail quietly
// (the camera's loss is the preview's to tell) and the bars go inert.
TEST_F(VideoProperties, UnplugMidDragWritesNothingMoreAndShowsNoWriteError) {
    SimulatedCameraSpec spec;
    spec.holdControlWrites = true;
    Start(spec);
    Click("VideoCtrlTB_Brightness");
    QSlider* bar = Bar("VideoCtrlTB_BrightnessTKB");
    bar->setValue(10);
    for (int i = 0; i < 5; ++i) MainForm->Answers.Messages.Queue(1);
    UnplugSimulatedCamera(camera);  // the held write fails now
    bar->setValue(20);
    ASSERT_TRUE(WaitFor([] {
        Refresh();
        return !MainForm->State.CameraConnected;
    }));
    const auto shown = MainForm->Answers.MessagesShown.size();
    bar->setValue(30);
    for (int i = 0; i < 10; ++i) Refresh();
    EXPECT_EQ(MainForm->Answers.MessagesShown.size(), shown);
    EXPECT_FALSE(Button("VideoCtrlTB_Brightness")->isEnabled());
}

// Another program changes the camera while the Video Source dialog shows:
// the dialog and the bars follow without writing anything back; unplugging
// closes the dialog without a message.
TEST_F(VideoProperties, OutsideChangesAreFollowedWithoutWritingBack) {
    Start(DefaultSimulatedControls());
    Writes(3);
    bool shown = false;
    MainForm->VideoCameraDS1->Answers.VideoSource = [&](TVideoSourceDlg& dlg) {
        shown = true;
        auto* brightness = qobject_cast<QSlider*>(dlg.Editors().value(B));
        QWidget* time = dlg.Editors().value(Time);
        ASSERT_TRUE(brightness && time);
        EXPECT_FALSE(time->isEnabled());

        ASSERT_TRUE(SetSimulatedControl(camera, B, 30));
        EXPECT_TRUE(WaitFor([&] { return brightness->value() == 30; }));
        EXPECT_EQ(Bar("VideoCtrlTB_BrightnessTKB")->value(), 30);
        ASSERT_TRUE(SetSimulatedControl(camera, Auto, 1));  // manual: the time has effect now
        EXPECT_TRUE(WaitFor([&] { return time->isEnabled(); }));
        EXPECT_TRUE(Button("VideoCtrlTB_Exposure")->isChecked());
        EXPECT_EQ(qobject_cast<QComboBox*>(dlg.Editors().value(Auto))->currentData().toInt(), 1);
        ASSERT_TRUE(SetSimulatedControl(camera, Auto, 3));
        EXPECT_TRUE(WaitFor([&] { return !time->isEnabled(); }));
        EXPECT_FALSE(Button("VideoCtrlTB_Exposure")->isChecked());
        for (int i = 0; i < 5; ++i) Refresh();
        EXPECT_TRUE(SimulatedControlLog(camera).isEmpty());  // nothing written back

        QObject::connect(&dlg, &QDialog::finished, [&] { shown = false; });
        dlg.show();
        for (int i = 0; i < 5; ++i) MainForm->Answers.Messages.Queue(1);
        UnplugSimulatedCamera(camera);
        EXPECT_TRUE(WaitFor([&] { return !dlg.isVisible(); }));
    };
    EXPECT_TRUE(MainForm->VideoCameraDS1->VideoSourceDlg());
    MainForm->VideoCameraDS1->Answers.VideoSource = nullptr;
    EXPECT_FALSE(shown);  // closed by the unplugging
}

// The orientation buttons turn the picture, snapshots with it, and keep the
// choice for the calibration window.
TEST_F(VideoProperties, OrientationButtonsKeepFlipSettingAndTurnSnapshots) {
    Start(DefaultSimulatedControls());
    EXPECT_EQ(MainForm->FlipSetting, 3);
    const struct {
        const char* button;
        int mode;
        bool mirrored, upsideDown;
    } cases[] = {{"VideoCtrlTB_LeftSelf", 0, true, false},
                 {"VideoCtrlTB_LeftOthers", 1, true, true},
                 {"VideoCtrlTB_RightSelf", 2, false, true},
                 {"VideoCtrlTB_RightOthers", 3, false, false}};
    ASSERT_TRUE(WaitFor([] { return !MainForm->VideoCameraDS1->GetStreamImage().isNull(); }));
    for (const auto& c : cases) {
        Click(c.button);
        EXPECT_EQ(MainForm->FlipSetting, c.mode) << c.button;
        EXPECT_EQ(MainForm->VideoCameraDS1->Session().FlipMode, c.mode);
        // The stage drifts: a frame that arrives between the two reads
        // differs from the first, so the pair is read again a few times; a
        // wrong turn fails every time.
        bool turned = false;
        for (int attempt = 0; attempt < 5 && !turned; ++attempt) {
            const QImage raw = MainForm->VideoCameraDS1->GetStreamImage();
            QImage shot;
            ASSERT_TRUE(MainForm->CameraSnapShot(shot));
            turned = shot == raw.mirrored(c.mirrored, c.upsideDown);
        }
        EXPECT_TRUE(turned) << c.button;
    }
    // The player's buttons turn the playback only.
    Click("MediaLeftSelf_Btn");
    EXPECT_EQ(MainForm->FlipSetting, 3);
}

}  // namespace
