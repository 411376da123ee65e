// A time-lapse through the main window on the simulated camera: started from
// the Tools menu with the dialog's answer, it goes on while the window is
// minimised, pauses when the camera is unplugged and resumes when it is
// plugged in again (saying so on the panel), stops before a full disk with a
// message, and Stop ends it at once. Every picture taken stays readable.
#include "MainFormFixture.h"

#include "AppTexts.h"
#include "AviHeaders.h"
#include "DiskSpaceWatch.h"
#include "Globalvar.h"
#include "PictureFiles.h"
#include "TimeLapseDialog.h"
#include "VideoCameraDS.h"
#include "WaitFor.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using test::WaitFor;

namespace {

// The fixture starts with a simulated camera plugged in, and SetUp waits until CameraSnapShot
// returns a frame, so a series started in a test can take its first picture at once.
class MainFormTimeLapse : public test::MainFormFixture {
protected:
    MainFormTimeLapse() : MainFormFixture(Camera::Plugged) {}
    void SetUp() override {
        MainFormFixture::SetUp();
        ShowConnected();
        ASSERT_TRUE(MainForm->State.CameraConnected);
        ASSERT_TRUE(WaitFor([] {
            QImage frame;
            return MainForm->CameraSnapShot(frame);
        }));
    }
    void TearDown() override {
        MainFormFixture::TearDown();
    }
    // Only the interval and count are set; MakeVideo and VideoRate keep their defaults unless a
    // test changes them.
    static TimeLapsePlan Plan(qint64 interval_ms, int count) {
        TimeLapsePlan plan;
        plan.Interval_ms = interval_ms;
        plan.Count = count;
        return plan;
    }
    // The plan is queued before the menu item is triggered because the time-lapse dialog takes its
    // answer from the queue when it opens; a queued std::nullopt stands for a cancelled dialog.
    static void StartFromMenu(const TimeLapsePlan& plan) {
        MainForm->Answers.TimeLapses.Queue(plan);
        MainForm->MenuItem(QStringLiteral("TimeLapse"))->trigger();
    }
    // Full paths of the Jpg_*.jpg files in the JPEG list folder, sorted by name; other files there
    // are not counted.
    static QStringList Pictures() {
        QDir folder(MainForm->CurrentListPath[kListJpg]);
        QStringList files;
        for (const QString& name : folder.entryList({QStringLiteral("Jpg_*.jpg")}, QDir::Files, QDir::Name))
            files << folder.filePath(name);
        return files;
    }
    static QString PanelText() { return MainForm->LapseLabel->text(); }
};

// Four pictures at 500 ms; while the series runs the menu item is disabled, and minimising the
// window must not stop the taking.
TEST_F(MainFormTimeLapse, RunsWhileMinimisedPausesOnUnplugAndResumesOnReplug) {
    StartFromMenu(Plan(500, 4));
    ASSERT_TRUE(MainForm->TimeLapseActive());
    EXPECT_TRUE(MainForm->LapsePanel->isVisible());
    EXPECT_FALSE(MainForm->MenuItem(QStringLiteral("TimeLapse"))->isEnabled()) << "one series at a time";
    MainForm->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(WaitFor([] { return MainForm->Lapse->Taken() >= 2; }));
    MainForm->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(PanelText().startsWith(QStringLiteral("Time-lapse: "))) << PanelText().toStdString();

    // After the unplug the series must reach Paused; the count is noted and a never-true wait of
    // 1200 ms, more than two intervals, serves as a pause during which Taken must not grow.
    UnplugAllSimulatedCameras();
    ASSERT_TRUE(WaitFor([] { return MainForm->Lapse->Current() == TimeLapse::State::Paused; }));
    const int before = MainForm->Lapse->Taken();
    EXPECT_TRUE(PanelText().contains(QStringLiteral("paused"))) << PanelText().toStdString();
    test::WaitFor([] { return false; }, 1200);  // longer than two intervals
    EXPECT_EQ(MainForm->Lapse->Taken(), before) << "nothing is taken while the camera is away";

    // Plugging back in must take the series out of Paused, reconnect the camera and show
    // "resumed"; the waits allow up to 15 s because reconnecting takes longer than one interval.
    PlugSimulatedCamera();
    ASSERT_TRUE(WaitFor([] { return MainForm->Lapse->Current() != TimeLapse::State::Paused; }, 15000));
    EXPECT_TRUE(MainForm->State.CameraConnected) << "the camera plugged in again is connected";
    ASSERT_TRUE(WaitFor([] { return MainForm->Lapse->Taken() > 0 && PanelText().contains(QStringLiteral("resumed")); },
                        15000))
        << PanelText().toStdString();
    ASSERT_TRUE(WaitFor([] { return !MainForm->TimeLapseActive(); }, 15000));
    EXPECT_EQ(MainForm->Lapse->Current(), TimeLapse::State::Finished);
    const QStringList files = Pictures();
    // All four pictures must exist and load as JPEG, so none was lost or left half written across
    // the unplug.
    ASSERT_EQ(files.size(), 4) << "every picture asked for, none lost across the unplug";
    for (const QString& file : files) {
        QImage picture;
        EXPECT_TRUE(LoadJpgFile(file, &picture, nullptr)) << file.toStdString();
    }
    // The whole series, unplug included, shows no message, and the menu item is enabled again once
    // it has ended.
    EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());
    EXPECT_TRUE(MainForm->MenuItem(QStringLiteral("TimeLapse"))->isEnabled());
}

// Free space is reported through FreeSpaceSource: 1 << 40 bytes while the first two pictures are
// taken, then only 1024 * 1024, which must end the series as DiskFull.
TEST_F(MainFormTimeLapse, FullDiskStopsTheSeriesWithAMessage) {
    MainForm->VideoCameraDS1->Session().FreeSpaceSource = [](const QString&) { return std::int64_t{1} << 40; };
    TimeLapsePlan plan = Plan(500, 100);
    plan.MakeVideo = true;
    StartFromMenu(plan);
    ASSERT_TRUE(WaitFor([] { return MainForm->Lapse->Taken() >= 2; }));
    MainForm->VideoCameraDS1->Session().FreeSpaceSource = [](const QString&) { return std::int64_t{1024} * 1024; };
    // The disk-full message takes this queued answer; its text carries the number of pictures
    // taken through arg.
    MainForm->Answers.Messages.Queue(1);
    ASSERT_TRUE(WaitFor([] { return !MainForm->TimeLapseActive(); }));
    EXPECT_EQ(MainForm->Lapse->Current(), TimeLapse::State::DiskFull);
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    const int taken = MainForm->Lapse->Taken();
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Text,
              CurrentLanguage().Text(QStringLiteral("TimeLapseDiskFull_MsgBox")).arg(taken));
    // The pictures already taken stay on disk, but no AVI is written even though MakeVideo was
    // asked for.
    EXPECT_EQ(Pictures().size(), taken) << "what was taken is kept";
    EXPECT_TRUE(QDir(MainForm->CurrentListPath[kListAvi]).entryList({QStringLiteral("*.avi")}, QDir::Files).isEmpty());
}

// With a 60 s interval only the first picture, taken at once when the series starts, exists when
// Stop is clicked.
TEST_F(MainFormTimeLapse, StopEndsAtOnceAndAssemblesTheVideo) {
    TimeLapsePlan plan = Plan(60'000, 10);
    plan.MakeVideo = true;
    plan.VideoRate = 2;
    StartFromMenu(plan);
    ASSERT_EQ(MainForm->Lapse->Taken(), 1) << "the first picture is taken at once";
    // Stop acts synchronously: right after the click the series is Stopped, and a video of that
    // one frame is already written at the given rate.
    MainForm->LapseStopBtn->click();
    EXPECT_FALSE(MainForm->TimeLapseActive());
    EXPECT_EQ(MainForm->Lapse->Current(), TimeLapse::State::Stopped);
    const QStringList videos =
        QDir(MainForm->CurrentListPath[kListAvi]).entryList({QStringLiteral("Video_*.avi")}, QDir::Files);
    ASSERT_EQ(videos.size(), 1);
    AviStreamInfo info;
    ASSERT_TRUE(ReadAviHeaders(QDir(MainForm->CurrentListPath[kListAvi]).filePath(videos[0]), &info));
    EXPECT_EQ(info.FrameCount, 1);
    EXPECT_TRUE(PanelText().contains(QStringLiteral("finished")));
}

// A cancelled dialog leaves no series and no picture.
TEST_F(MainFormTimeLapse, CancelledDialogStartsNothingAndNoCameraIsTold) {
    MainForm->Answers.TimeLapses.Queue(std::nullopt);
    MainForm->MenuItem(QStringLiteral("TimeLapse"))->trigger();
    EXPECT_FALSE(MainForm->TimeLapseActive());
    EXPECT_TRUE(Pictures().isEmpty());

    // With the camera disconnected, triggering the menu shows the no-camera message, answered from
    // the queue, and no series starts.
    MainForm->Connect_BtnClick();  // disconnects
    Refresh();
    ASSERT_FALSE(MainForm->State.CameraConnected);
    MainForm->Answers.Messages.Queue(1);
    MainForm->MenuItem(QStringLiteral("TimeLapse"))->trigger();
    EXPECT_FALSE(MainForm->TimeLapseActive());
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Text, CurrentLanguage().Text(QStringLiteral("TimeLapseNoCamera_MsgBox")));
}

}  // namespace
