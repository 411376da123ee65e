// The main window with the simulated microscope camera: connecting,
// unplugging and the renderer check, through the real handlers.
#include "MainFormFixture.h"
#include "AppTexts.h"
#include "AppWindows.h"
#include "Globalvar.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "SimulatedCamera.h"
#include "TestProfile.h"
#include "VideoCameraDS.h"
#include "WaitFor.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using test::WaitFor;

namespace {
// Drives the main window with a simulated camera already plugged in before each test, through the
// real connect handler, and checks the state flags, the visible widgets, toolbars, menus and
// message boxes that follow. Connect presses the connect button and refreshes; the same press
// disconnects a connected camera. Plugging and unplugging reach the window asynchronously, so
// tests poll with WaitFor until DevicePresent changes before refreshing and checking. Message
// boxes are answered from answers queued beforehand, and each one shown is recorded with its text,
// caption and icon. A parameterised suite repeats two plug-and-connect cycles to count the
// snapshot-button access message.
class MainFormCamera : public test::MainFormFixture {
protected:
    // Camera::Plugged makes the fixture start with a device present, which every test here relies
    // on or first unplugs.
    MainFormCamera() : MainFormFixture(Camera::Plugged) {}
    void SetUp() override {
        MainFormFixture::SetUp();
        MainForm->show();
        // The refresh lets the window apply its device state to the widgets before the first
        // check.
        Refresh();
    }
    // Connect_BtnClick toggles, so a second call on a connected camera disconnects it; the tests
    // use this instead of a separate disconnect.
    void Connect() {
        MainForm->Connect_BtnClick();
        Refresh();
    }
};
}  // namespace

TEST_F(MainFormCamera, PresentCameraOffersConnectAndTheDevicesMenu) {
    EXPECT_TRUE(MainForm->State.DevicePresent);
    EXPECT_TRUE(Visible(MainForm->Connect_Btn));
    EXPECT_FALSE(Visible(MainForm->RecordVideo_Btn));
    EXPECT_EQ(MainForm->DeviceStateLabel->text(), Texts().LabelCaptionData["DeviceToFound_Lab"]);
    QMenu* devices = MainForm->MenuItem("DevicesEnum")->menu();
    ASSERT_EQ(devices->actions().size(), 1);
    // With one camera the menu holds one checked entry, whose text ends in " # 0".
    EXPECT_TRUE(devices->actions()[0]->text().endsWith(" # 0"));
    EXPECT_TRUE(devices->actions()[0]->isChecked());
}

TEST_F(MainFormCamera, ConnectedShowsLiveVideoRecordAndTheModeToolBar) {
    Connect();
    ASSERT_TRUE(MainForm->State.CameraConnected);
    EXPECT_FALSE(Visible(MainForm->LogoPanel));
    EXPECT_TRUE(Visible(MainForm->RecordVideo_Btn));
    EXPECT_TRUE(BarShown("ChangeMode_ToolBar"));
    EXPECT_TRUE(BarShown("Compare_ToolBar"));  // the mode the window starts in
    EXPECT_TRUE(MainForm->MenuItem("VideoFormat")->isEnabled());
    EXPECT_EQ(MainForm->Connect_Btn->toolTip(), Texts().ButtonHintData["DisConnect_Btn"]);

    MainForm->ToolButton("ChangeModeTB_VideoCtrl")->click();
    Refresh();
    EXPECT_TRUE(BarShown("VideoCtrl_ToolBar"));
    EXPECT_FALSE(BarShown("Compare_ToolBar"));

    Connect();  // disconnects
    EXPECT_FALSE(MainForm->State.CameraConnected);
    EXPECT_TRUE(Visible(MainForm->LogoPanel));
    EXPECT_FALSE(BarShown("ChangeMode_ToolBar"));
    EXPECT_FALSE(BarShown("VideoCtrl_ToolBar"));
}

TEST_F(MainFormCamera, WithoutMixingRendererVideoControlIsForced) {
    // Set before connecting so the connect handler sees no mixing renderer: the overlay modes stay
    // disabled, video control is forced and the flip buttons are disabled.
    MainForm->OverlayMixingSupported = false;
    Connect();
    ASSERT_TRUE(MainForm->State.CameraConnected);
    for (const char* mode : {"ChangeModeTB_Compare", "ChangeModeTB_Cross", "ChangeModeTB_Draw"})
        EXPECT_FALSE(MainForm->ToolButton(mode)->isEnabled()) << mode;
    EXPECT_TRUE(MainForm->ToolButton("ChangeModeTB_VideoCtrl")->isChecked());
    EXPECT_TRUE(BarShown("VideoCtrl_ToolBar"));
    for (const char* flip : {"VideoCtrlTB_RightOthers", "VideoCtrlTB_RightSelf", "VideoCtrlTB_LeftOthers",
                             "VideoCtrlTB_LeftSelf"})
        EXPECT_FALSE(MainForm->ToolButton(flip)->isEnabled()) << flip;
}

TEST_F(MainFormCamera, UnplugWhilePreviewingReturnsToTheLogo) {
    Connect();
    ASSERT_TRUE(MainForm->State.CameraConnected);
    UnplugSimulatedCamera(cameraId);
    // Removal arrives asynchronously, so poll until the window has seen it; only the refresh after
    // that hides the Connect button.
    ASSERT_TRUE(WaitFor([] { return !MainForm->State.DevicePresent; }));
    Refresh();
    EXPECT_FALSE(MainForm->State.CameraConnected);
    EXPECT_TRUE(Visible(MainForm->LogoPanel));
    EXPECT_EQ(MainForm->DeviceStateLabel->text(), Texts().LabelCaptionData["DeviceNotToFound_Lab"]);
    EXPECT_FALSE(Visible(MainForm->Connect_Btn));  // hidden at the next refresh
    EXPECT_FALSE(MainForm->MenuItem("DevicesEnum")->isEnabled());
}

TEST_F(MainFormCamera, PluggingInShowsConnectAfterArrivalAndNodesChanged) {
    // Starting with no device makes the plug below a fresh arrival that the window must notice.
    UnplugAllSimulatedCameras();
    ASSERT_TRUE(WaitFor([] { return !MainForm->State.DevicePresent; }));
    PlugSimulatedCamera();
    ASSERT_TRUE(WaitFor([] { return MainForm->State.DevicePresent; }));
    Refresh();
    EXPECT_TRUE(Visible(MainForm->Connect_Btn));
    EXPECT_EQ(MainForm->DeviceStateLabel->text(), Texts().LabelCaptionData["DeviceToFound_Lab"]);
}

TEST_F(MainFormCamera, ABusyCameraFailsToConnectWithTheMessage) {
    UnplugAllSimulatedCameras();
    ASSERT_TRUE(WaitFor([] { return !MainForm->State.DevicePresent; }));
    SimulatedCameraSpec busy;
    busy.busy = true;
    PlugSimulatedCamera(busy);
    ASSERT_TRUE(WaitFor([] { return MainForm->State.DevicePresent; }));
    // The answer is queued before connecting so the failure message returns at once instead of
    // waiting for a click.
    MainForm->Answers.Messages.Queue(kMsgOk);
    Connect();
    EXPECT_FALSE(MainForm->State.CameraConnected);
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Text, Texts().MessgeBoxData["ConnectFailed_MsgBox"]);
    EXPECT_TRUE(Visible(MainForm->LogoPanel));
}

// A camera whose snapshot button this user may not read (no access rule):
// the live view runs and the user is told once, not at every connection or
// plug-in. A readable button says nothing.
struct ButtonNodeCase {
    // Device path handed to the simulated camera as its snapshot button.
    const char* node;
    // Messages expected over the whole test, both plug cycles included.
    size_t messages;
};
// Lets gtest name each instance by its node path in the output.
void PrintTo(const ButtonNodeCase& c, std::ostream* out) { *out << c.node; }
class MainFormButtonAccess : public MainFormCamera, public ::testing::WithParamInterface<ButtonNodeCase> {};

TEST_P(MainFormButtonAccess, AnUnreadableSnapshotButtonIsToldOnce) {
    UnplugAllSimulatedCameras();
    ASSERT_TRUE(WaitFor([] { return !MainForm->State.DevicePresent; }));
    SimulatedCameraSpec spec;
    spec.buttonNode = QString::fromLatin1(GetParam().node);
    // Two full cycles of plug, connect, disconnect and unplug: a message per connection or per
    // plug would give 2, not 1.
    for (int plug = 0; plug < 2; ++plug) {
        PlugSimulatedCamera(spec);
        ASSERT_TRUE(WaitFor([] { return MainForm->State.DevicePresent; }));
        MainForm->Answers.Messages.Queue(kMsgOk);  // also answers a message that should not come
        Connect();
        EXPECT_TRUE(MainForm->State.CameraConnected);
        Connect();  // disconnects
        UnplugAllSimulatedCameras();
        ASSERT_TRUE(WaitFor([] { return !MainForm->State.DevicePresent; }));
    }
    // An unopenable path gives 1 after both cycles, and /dev/null gives 0.
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), GetParam().messages);
    for (const auto& shown : MainForm->Answers.MessagesShown) {
        EXPECT_EQ(shown.Text, Texts().MessgeBoxData["SnapshotButtonNoAccess_MsgBox"]);
        // Guards against the comparison above passing only because both texts are empty.
        EXPECT_FALSE(shown.Text.isEmpty());
        EXPECT_EQ(shown.Caption, Texts().MessgeBoxData["AttentionTitle_MsgBox"]);
        EXPECT_EQ(shown.Icon, kIconAttention);
    }
}

INSTANTIATE_TEST_SUITE_P(Nodes, MainFormButtonAccess,
                         ::testing::Values(ButtonNodeCase{"/nonexistent/input/event0", 1},  // cannot be opened
                                           ButtonNodeCase{"/dev/null", 0}));  // opens: a button never pressed
