// The player of the camera component on real recordings of the simulated
// camera: playing to the end with and without repeating, pause, stop on
// frame 8, the menu and the position bar, closing, and files it must refuse.
#include "CameraFixture.h"
#include "AviFrameReader.h"
#include "RecordedClip.h"
#include "SimulatedCamera.h"
#include "VideoCameraDS.h"
#include "VideoWindow.h"

#include "TestProfile.h"
#include "WaitFor.h"

#include <QCoreApplication>
#include <QFile>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <glib.h>

#include <string>

using namespace mivo;
using test::WaitFor;

namespace {

// One recording of about 1.5 seconds for the whole suite.
class Player : public test::WithRecordedClip<test::CameraFixture> {
protected:
    // The enabled state of the first three actions; the menu test shows that action 0 plays, 1
    // pauses and 2 stops.
    QList<bool> MenuEnabled() const {
        const auto items = camera->PlayerMenu->actions();
        return {items[0]->isEnabled(), items[1]->isEnabled(), items[2]->isEnabled()};
    }
    // Counts as playing when more than three further frames are taken within 3 seconds.
    bool PlaysOn() {
        const std::uint64_t shown = camera->Engine().Frames().Taken();
        return WaitFor([&] { return camera->Engine().Frames().Taken() > shown + 3; }, 3000);
    }
};

TEST_F(Player, OpensAndPlaysThroughTheVideoWidgetWithMenuAndPositionBar) {
    ASSERT_TRUE(camera->OpenPlayer(clip_));
    // Opening switches the session from live view to the player graph and records the file name.
    EXPECT_TRUE(session->PlayerOpen);
    EXPECT_EQ(session->Graph, GraphKind::Player);
    EXPECT_FALSE(session->LiveView);
    EXPECT_TRUE(session->RecordingOrPlaying);
    EXPECT_EQ(session->PlayerFileName, clip_);
    // While playing, play is disabled and pause and stop are enabled.
    EXPECT_EQ(MenuEnabled(), (QList<bool>{false, true, true}));
    EXPECT_EQ(camera->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_TRUE(camera->PlayerTrackBar->isVisible());
    // The position bar sits at the bottom edge of the camera widget.
    EXPECT_EQ(camera->PlayerTrackBar->geometry().bottom(), camera->rect().bottom());
    ASSERT_TRUE(PlaysOn());
    // Played frames come out at the widget's size.
    EXPECT_EQ(camera->VideoWindow->CurrentFrame().size(), camera->size());
    // The position bar follows the file.
    ASSERT_TRUE(WaitFor([&] { return camera->PlayerTrackBar->value() > 200; }));
    // The bar's maximum is the clip length in milliseconds at 30 frames per second, within 100 ms.
    EXPECT_NEAR(camera->PlayerTrackBar->maximum(), clipFrames_ * 1000 / 30, 100);
    // A second file while one is open is refused.
    EXPECT_FALSE(camera->OpenPlayer(clip_));
}

TEST_F(Player, WithoutRepeatTheEndStopsOnFrame8UntilPlayedAgain) {
    ASSERT_TRUE(camera->OpenPlayer(clip_));
    // Without repeat, the file plays to its end by itself.
    ASSERT_TRUE(WaitFor([&] { return camera->GetPlayerEndState(); }));
    EXPECT_TRUE(camera->StillImage->isVisible());
    // At the end, the still image shows the eighth frame, only play is enabled, and the position
    // is back at 0.
    EXPECT_EQ(camera->StillImage->Picture(), Frame8());
    EXPECT_EQ(MenuEnabled(), (QList<bool>{true, false, false}));
    EXPECT_EQ(camera->Engine().Position_ms(), 0);
    // Used as a fixed 300 ms wait, so the end state is seen to last.
    WaitFor([] { return false; }, 300);
    EXPECT_TRUE(camera->GetPlayerEndState());  // stays at the end
    // Playing again leaves the end state and hides the still image; the file then reaches its end
    // once more.
    ASSERT_TRUE(camera->VideoPlay());
    EXPECT_FALSE(camera->GetPlayerEndState());
    EXPECT_FALSE(camera->StillImage->isVisible());
    ASSERT_TRUE(PlaysOn());
    ASSERT_TRUE(WaitFor([&] { return camera->GetPlayerEndState(); }));
}

// Counts GStreamer's critical warnings (failed assertions) while it lives.
class GstCriticals {
public:
    // Registers Count for critical messages of the GStreamer log domain, passing this object as
    // user data.
    GstCriticals() {
        id_ = g_log_set_handler("GStreamer", GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_FLAG_FATAL),
                                &GstCriticals::Count, this);
    }
    // Removed in the destructor, because the handler holds a pointer to this object and must not
    // outlive it.
    ~GstCriticals() { g_log_remove_handler("GStreamer", id_); }
    int count = 0;
    std::string last;

private:
    // A static function, because GLib calls a plain C callback; the object comes back through the
    // user-data pointer.
    static void Count(const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
        ++static_cast<GstCriticals*>(self)->count;
        static_cast<GstCriticals*>(self)->last = message;
    }
    guint id_ = 0;
};

TEST_F(Player, WithRepeatPlaybackStartsOverAtTheEnd) {
    GstCriticals criticals;
    ASSERT_TRUE(camera->OpenPlayer(clip_));
    // ReVideoPlay toggles repeat, and the fourth menu action shows its checked state.
    ASSERT_TRUE(camera->ReVideoPlay());
    EXPECT_TRUE(session->RepeatPlay);
    EXPECT_TRUE(camera->PlayerMenu->actions()[3]->isChecked());
    // The position runs past most of the file, then starts over.
    ASSERT_TRUE(WaitFor([&] { return camera->Engine().Position_ms() > clipFrames_ * 1000 / 30 - 300; }));
    ASSERT_TRUE(WaitFor([&] { return camera->Engine().Position_ms() >= 0 && camera->Engine().Position_ms() < 500; }));
    EXPECT_FALSE(camera->GetPlayerEndState());
    ASSERT_TRUE(PlaysOn());
    // The second call turns repeat off, so the file now reaches its end.
    ASSERT_TRUE(camera->ReVideoPlay());
    EXPECT_FALSE(camera->PlayerMenu->actions()[3]->isChecked());
    ASSERT_TRUE(WaitFor([&] { return camera->GetPlayerEndState(); }));
    // Starting over re-prerolls the sink without tripping over a frame
    // still shown.
    EXPECT_EQ(criticals.count, 0) << criticals.last;
}

// Dragging the position bar while the file plays lands where the handle was
// let go, and the file plays on from there.
TEST_F(Player, ADragWhilePlayingLandsWhereTheHandleWasLetGo) {
    ASSERT_TRUE(camera->OpenPlayer(clip_));
    ASSERT_TRUE(WaitFor([&] { return camera->PlayerTrackBar->maximum() > 1000; }));
    QSlider* bar = camera->PlayerTrackBar;
    ASSERT_TRUE(PlaysOn());
    // Holding the slider down makes the position changes arrive as a drag, and events run after
    // each step.
    bar->setSliderDown(true);
    for (int at = 100; at <= 1200; at += 100) {
        bar->setSliderPosition(at);
        QCoreApplication::processEvents();
    }
    WaitFor([] { return false; }, 200);  // held still a moment before letting go
    bar->setSliderDown(false);
    // Read right after release: the seek to 1200 must already have happened, within 40 ms before
    // or 150 ms after.
    const qint64 landed = camera->Engine().Position_ms();
    EXPECT_GE(landed, 1200 - 40);
    EXPECT_LT(landed, 1200 + 150);
    // State 3 is the one reported after play in the menu test, so the file plays on after the
    // drag.
    EXPECT_EQ(camera->GetFilterGraphState(), 3);
    ASSERT_TRUE(PlaysOn());
    // Keys move the handle and seek as well.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_LT(camera->Engine().Position_ms(), 150);
}

TEST_F(Player, PauseHoldsThePictureStopCuesTheStartAndShowsFrame8) {
    ASSERT_TRUE(camera->OpenPlayer(clip_));
    ASSERT_TRUE(PlaysOn());
    ASSERT_TRUE(camera->VideoPause());
    // State 2 is paused: the still image then holds the 640 x 480 picture, and play and stop are
    // enabled.
    EXPECT_EQ(camera->GetFilterGraphState(), 2);
    EXPECT_EQ(MenuEnabled(), (QList<bool>{true, false, true}));
    EXPECT_TRUE(camera->StillImage->isVisible());
    EXPECT_EQ(camera->StillImage->Picture().size(), QSize(640, 480));
    const qint64 at = camera->Engine().Position_ms();
    WaitFor([] { return false; }, 300);
    // The position stays where it was over the 300 ms wait.
    EXPECT_EQ(camera->Engine().Position_ms(), at);
    // Dragging the position bar seeks.
    camera->PlayerTrackBar->setSliderDown(true);
    // Seeking while paused lands within 40 ms of 900.
    camera->PlayerTrackBar->setSliderPosition(900);
    camera->PlayerTrackBar->setSliderDown(false);
    EXPECT_NEAR(double(camera->Engine().Position_ms()), 900, 40);
    ASSERT_TRUE(camera->VideoStop());
    // Stop cues the start and shows the eighth frame with only play enabled, but it is not the end
    // state.
    EXPECT_EQ(camera->Engine().Position_ms(), 0);
    EXPECT_EQ(camera->StillImage->Picture(), Frame8());
    EXPECT_EQ(MenuEnabled(), (QList<bool>{true, false, false}));
    EXPECT_FALSE(camera->GetPlayerEndState());
    ASSERT_TRUE(camera->VideoPlay());
    ASSERT_TRUE(PlaysOn());
}

TEST_F(Player, MenuItemsRunTheTransportAndExitAsksTheMainWindow) {
    ASSERT_TRUE(camera->OpenPlayer(clip_));
    bool exitAsked = false;
    QObject::connect(camera, &TVideoCameraDS::PlayerExitRequested, [&] { exitAsked = true; });
    // Actions 1, 0, 3 and 2 pause, play, toggle repeat and stop; action 5 asks the main window to
    // exit through PlayerExitRequested and clears the still picture.
    const auto items = camera->PlayerMenu->actions();
    items[1]->trigger();
    EXPECT_EQ(camera->GetFilterGraphState(), 2);
    items[0]->trigger();
    EXPECT_EQ(camera->GetFilterGraphState(), 3);
    items[3]->trigger();
    EXPECT_TRUE(session->RepeatPlay);
    items[2]->trigger();
    EXPECT_EQ(camera->StillImage->Picture(), Frame8());
    items[5]->trigger();
    EXPECT_TRUE(exitAsked);
    EXPECT_TRUE(camera->StillImage->Picture().isNull());
}

TEST_F(Player, CloseReturnsWhetherTheLivePreviewRunsAgain) {
    // ClosePlayer returns whether live preview runs again: false with no player open, and false
    // below because no camera is connected.
    EXPECT_FALSE(camera->ClosePlayer());  // none open
    ASSERT_TRUE(camera->OpenPlayer(clip_));
    ASSERT_TRUE(camera->ReVideoPlay());
    EXPECT_FALSE(camera->ClosePlayer());  // no camera connected
    EXPECT_FALSE(session->PlayerOpen);
    EXPECT_FALSE(session->RepeatPlay);
    EXPECT_TRUE(session->LiveView);
    EXPECT_FALSE(session->RecordingOrPlaying);
    EXPECT_FALSE(camera->PlayerTrackBar->isVisible());
    EXPECT_FALSE(camera->StillImage->isVisible());
    EXPECT_EQ(camera->contextMenuPolicy(), Qt::DefaultContextMenu);
    // Back in live view the state is 1, and every transport call is refused.
    EXPECT_EQ(camera->GetFilterGraphState(), 1);
    EXPECT_FALSE(camera->VideoPlay());
    EXPECT_FALSE(camera->VideoPause());
    EXPECT_FALSE(camera->VideoStop());
    EXPECT_FALSE(camera->ReVideoPlay());

    PlugSimulatedCamera();
    ASSERT_TRUE(WaitFor([&] { return camera->SearchDevicesAgain(); }));
    ASSERT_TRUE(camera->DeviceConnect());
    ASSERT_TRUE(camera->OpenPlayer(clip_));
    // Opening the player stops the camera's preview; closing brings the preview graph back
    // playing, and ClosePlayer then returns true.
    EXPECT_FALSE(session->PreviewRunning);
    ASSERT_TRUE(camera->ClosePlayer());
    EXPECT_EQ(camera->GetFilterGraphState(), 3);
    EXPECT_EQ(session->Graph, GraphKind::Preview);
}

TEST_F(Player, FilesWithoutAPlayablePictureAreRefusedQuickly) {
    QTemporaryDir bad;
    QFile original(clip_);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray avi = original.readAll();
    // The garbage-after-riff case: a short fixed prefix followed by 5000 filler bytes.
    const QByteArray random = QByteArray::fromHex("52494646ffffff7f41564920") + QByteArray(5000, '\x5a');
    // Broken copies of the recording: empty, text, the first 300 bytes only, and the whole file
    // with its first 2048 bytes zeroed.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty.avi", {}},
        {"text.avi", "This is no video at all.\n"},
        {"header-cut.avi", avi.left(300)},
        {"garbage-after-riff.avi", random},
        {"zeroed-header.avi", QByteArray(2048, '\0') + avi.mid(2048)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = bad.filePath(QString::fromLatin1(c.name));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        // Closed before opening, so all bytes are on disk.
        f.close();
        EXPECT_FALSE(camera->OpenPlayer(file));
        EXPECT_FALSE(session->PlayerOpen);
        EXPECT_TRUE(session->LiveView);  // back to the live view, here without a camera
        // After each refusal, the camera component is back in live view with state 1 and its
        // default context menu.
        EXPECT_EQ(camera->GetFilterGraphState(), 1);
        EXPECT_EQ(camera->contextMenuPolicy(), Qt::DefaultContextMenu);
    }
    // A missing file is refused as well.
    EXPECT_FALSE(camera->OpenPlayer(bad.filePath(QStringLiteral("missing.avi"))));
    // A recording cut off half-way still holds frames: it plays up to the cut.
    const QString half = bad.filePath(QStringLiteral("half.avi"));
    QFile h(half);
    ASSERT_TRUE(h.open(QIODevice::WriteOnly));
    h.write(avi.left(avi.size() / 2));
    h.close();
    // Half of the recording still opens and plays until it reaches its end state.
    ASSERT_TRUE(camera->OpenPlayer(half));
    ASSERT_TRUE(WaitFor([&] { return camera->GetPlayerEndState(); }));
}

}  // namespace
