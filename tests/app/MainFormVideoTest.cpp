// Recording and playing videos through the main window's real handlers,
// with the simulated camera and real files.
#include "MainFormFixture.h"
#include "AppTexts.h"
#include "AppWindows.h"
#include "AviHeaders.h"
#include "FileDialogs.h"
#include "Globalvar.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "SimulatedCamera.h"
#include "TestProfile.h"
#include "VideoCameraDS.h"
#include "WaitFor.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using test::WaitFor;

namespace {
// Fixture that begins every test with the simulated camera plugged in, the main window shown,
// automatic saving on and the camera connected, so each recording starts from a live preview.
class MainFormVideo : public test::MainFormFixture {
protected:
    MainFormVideo() : MainFormFixture(Camera::Plugged) {}
    void SetUp() override {
        MainFormFixture::SetUp();
        MainForm->show();
        // trigger() toggles the checkable action, so it fires only when the action is unchecked;
        // firing it unconditionally would turn automatic saving off when it was already on.
        if (!MainForm->MenuItem("AutoSave")->isChecked()) MainForm->MenuItem("AutoSave")->trigger();
        MainForm->Connect_BtnClick();
    }
    // Returns bare file names, not paths; callers join them to the AVI list folder before reading
    // headers or playing.
    static QStringList Videos() { return QDir(MainForm->CurrentListPath[kListAvi]).entryList({"*.avi"}, QDir::Files); }
    // Clicks record, then waits on a condition that never holds, so WaitFor takes the whole ms and
    // the recording runs that long before the caller goes on.
    static void RecordFor(int ms) {
        MainForm->RecordVideo_BtnClick();
        WaitFor([] { return false; }, ms);
    }
};
}  // namespace

// One button both starts and stops recording; its tooltip switches to the stop hint while
// recording and back to the record hint afterwards.
TEST_F(MainFormVideo, RecordThenStopLeavesACompleteAviInTheListFolder) {
    ASSERT_TRUE(MainForm->State.CameraConnected);
    RecordFor(1500);
    ASSERT_TRUE(MainForm->State.Recording);
    EXPECT_EQ(MainForm->RecordVideo_Btn->toolTip(), Texts().ButtonHintData["RecordStopVideo_Btn"]);
    MainForm->RecordVideo_BtnClick();
    EXPECT_FALSE(MainForm->State.Recording);
    EXPECT_TRUE(MainForm->State.CameraConnected);  // the live picture goes on
    const QStringList videos = Videos();
    ASSERT_EQ(videos.size(), 1);
    EXPECT_TRUE(videos[0].startsWith("Video_"));
    AviStreamInfo info;
    ASSERT_TRUE(ReadAviHeaders(MainForm->CurrentListPath[kListAvi] + "/" + videos[0], &info));
    EXPECT_EQ(info.Width, 640);
    EXPECT_EQ(info.Height, 480);
    // Capturing for 1.5 s must yield more than ten frames, so a header written with no frames
    // fails here.
    EXPECT_GT(info.FrameCount, 10);
    EXPECT_EQ(MainForm->RecordVideo_Btn->toolTip(), Texts().ButtonHintData["RecordVideo_Btn"]);
}

TEST_F(MainFormVideo, AFolderThatCannotTakeTheFileTellsTheUserAndThePreviewGoesOn) {
    // This folder under the profile is never created, so the recorder cannot open its file; the
    // queued Ok answers the message box that results.
    MainForm->CurrentListPath[kListAvi] = profile.Path() + "/missing";
    MainForm->Answers.Messages.Queue(kMsgOk);
    MainForm->RecordVideo_BtnClick();
    EXPECT_FALSE(MainForm->State.Recording);
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Text, Texts().MessgeBoxData["CannotRecordVideo_MsgBox"]);
    EXPECT_TRUE(MainForm->State.CameraConnected);
    // The preview's filter graph has to report state 3 again within WaitFor's default time, so the
    // refused recording must not have left the preview halted.
    EXPECT_TRUE(WaitFor([] { return MainForm->VideoCameraDS1->GetFilterGraphState() == 3; }));
}

TEST_F(MainFormVideo, UnplugWhileRecordingEndsTheRecordingWithAPlayableFile) {
    RecordFor(1000);
    ASSERT_TRUE(MainForm->State.Recording);
    // Queued before unplugging so that a message box raised by the disconnect is answered without
    // user input.
    MainForm->Answers.Messages.Queue(kMsgOk);
    UnplugSimulatedCamera(cameraId);
    // The unplug is noticed asynchronously, so the test waits for DevicePresent to drop before
    // checking that recording and connection ended with it.
    ASSERT_TRUE(WaitFor([] { return !MainForm->State.DevicePresent; }));
    EXPECT_FALSE(MainForm->State.Recording);
    EXPECT_FALSE(MainForm->State.CameraConnected);
    const QStringList videos = Videos();
    ASSERT_EQ(videos.size(), 1);
    AviStreamInfo info;
    // Headers that still parse show that the file was finished, even though the camera vanished
    // mid-recording.
    EXPECT_TRUE(ReadAviHeaders(MainForm->CurrentListPath[kListAvi] + "/" + videos[0], &info));
}

TEST_F(MainFormVideo, PlayingARecordingStopsThePreviewFirstAndExitShowsTheLogo) {
    RecordFor(1000);
    // The second click stops the recording, so the file is complete before it is played.
    MainForm->RecordVideo_BtnClick();
    ASSERT_EQ(Videos().size(), 1);
    const QString file = MainForm->CurrentListPath[kListAvi] + "/" + Videos()[0];

    MainForm->PlayerVideoCom(file);
    ASSERT_TRUE(MainForm->State.Playing);
    // Playback takes the camera's place: the live connection is dropped as playing starts, which
    // is why exiting later finds no live picture to return to.
    EXPECT_FALSE(MainForm->State.CameraConnected);
    EXPECT_TRUE(Visible(MainForm->ToolBar("MideaPlay_ToolBar")));
    EXPECT_FALSE(Visible(MainForm->LogoPanel));
    // While playing, Play is disabled; Pause then swaps the Play and Pause states, and Stop
    // disables itself.
    EXPECT_FALSE(MainForm->ToolButton("MediaPlay_Btn")->isEnabled());
    EXPECT_TRUE(MainForm->ToolButton("MediaRightOthers_Btn")->isChecked());

    MainForm->ToolButton("MediaPause_Btn")->click();
    EXPECT_TRUE(MainForm->ToolButton("MediaPlay_Btn")->isEnabled());
    EXPECT_FALSE(MainForm->ToolButton("MediaPause_Btn")->isEnabled());
    MainForm->ToolButton("MediaStop_Btn")->click();
    EXPECT_FALSE(MainForm->ToolButton("MediaStop_Btn")->isEnabled());

    MainForm->ExitMediaPlayer();
    EXPECT_FALSE(MainForm->State.Playing);
    EXPECT_FALSE(Visible(MainForm->ToolBar("MideaPlay_ToolBar")));
    EXPECT_TRUE(Visible(MainForm->LogoPanel));  // no live picture to go back to
}

// A file that cannot be played is reported, and the live picture that was
// shown before comes back.
TEST_F(MainFormVideo, AFileThatCannotBePlayedBringsTheLivePictureBack) {
    ASSERT_TRUE(MainForm->State.CameraConnected);
    // Writes plain text under an .avi name in the list folder, so the player gets a real file
    // whose content it cannot parse.
    const QString file = MainForm->CurrentListPath[kListAvi] + "/broken.avi";
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("This is no video at all.\n");
    broken.close();
    MainForm->Answers.Messages.Queue(kMsgOk);
    MainForm->PlayerVideoCom(file);
    EXPECT_FALSE(MainForm->State.Playing);
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Text, Texts().MessgeBoxData["CannotPlayVideo_MsgBox"]);
    EXPECT_TRUE(MainForm->State.CameraConnected);
    // Both the connection and the session's LiveView flag are checked: the picture coming back
    // needs the preview restarted, not just the camera marked as connected.
    EXPECT_TRUE(MainForm->VideoCameraDS1->Session().LiveView);
    EXPECT_TRUE(WaitFor([] { return MainForm->VideoCameraDS1->GetFilterGraphState() == 3; }));
    EXPECT_FALSE(Visible(MainForm->LogoPanel));
}

TEST_F(MainFormVideo, AFilePlayedToItsEndOffersPlayAgainWithoutAClick) {
    RecordFor(800);
    MainForm->RecordVideo_BtnClick();
    ASSERT_EQ(Videos().size(), 1);
    MainForm->PlayerVideoCom(MainForm->CurrentListPath[kListAvi] + "/" + Videos()[0]);
    ASSERT_TRUE(MainForm->State.Playing);
    // Checked before waiting, so the enabled state seen later can only come from the file reaching
    // its end.
    ASSERT_FALSE(MainForm->ToolButton("MediaPlay_Btn")->isEnabled());
    // Only events run here, no input: the end of the file itself refreshes.
    EXPECT_TRUE(WaitFor([] { return MainForm->ToolButton("MediaPlay_Btn")->isEnabled(); }, 10000));
    EXPECT_FALSE(MainForm->ToolButton("MediaPause_Btn")->isEnabled());
    EXPECT_FALSE(MainForm->ToolButton("MediaStop_Btn")->isEnabled());
}

TEST_F(MainFormVideo, ARecordingPlaysAsRecordedAfterTheLiveViewWasMirrored) {
    RecordFor(800);
    MainForm->RecordVideo_BtnClick();
    ASSERT_EQ(Videos().size(), 1);
    // Sets flip mode 0 on the live view just before playback. The checks below require the session
    // to read 3 and MediaRightOthers to be checked during playback, so the live setting must not
    // carry over.
    MainForm->VideoCameraDS1->SetFlipMode(0);
    MainForm->PlayerVideoCom(MainForm->CurrentListPath[kListAvi] + "/" + Videos()[0]);
    ASSERT_TRUE(MainForm->State.Playing);
    EXPECT_TRUE(MainForm->ToolButton("MediaRightOthers_Btn")->isChecked());
    EXPECT_EQ(MainForm->VideoCameraDS1->Session().FlipMode, 3);
}

// sendEvent delivers each key event synchronously to the central widget, so Recording can be
// checked right after a press without running the event loop.
TEST_F(MainFormVideo, TheVKeyStartsAndStopsARecording) {
    QWidget* target = MainForm->centralWidget();
    auto press = [&] {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_V, Qt::NoModifier, "v");
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_V, Qt::NoModifier, "v");
        QCoreApplication::sendEvent(target, &down);
        QCoreApplication::sendEvent(target, &up);
    };
    press();
    EXPECT_TRUE(MainForm->State.Recording);
    // Lets the recording run for half a second between the two presses.
    WaitFor([] { return false; }, 500);
    press();
    EXPECT_FALSE(MainForm->State.Recording);
    EXPECT_EQ(Videos().size(), 1);
}
