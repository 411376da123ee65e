// The camera session's player without any widget, on a real recording of the
// simulated camera: the transport (play, pause, stop on frame 8, repeat), the
// end of the file, closing back to the live picture, and files it refuses.
// The widget's part (menu, position bar, still picture) is in PlayerTest.
#include "SessionFixture.h"

#include "AviFrameReader.h"
#include "RecordedClip.h"
#include "WaitFor.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace mivo;
using test::WaitFor;

namespace {

// One recording of about 1.5 seconds for the whole suite, made by a session.
class SessionPlayer : public test::WithRecordedClip<test::SessionFixture> {
protected:
    bool PlaysOn() {
        const std::uint64_t taken = session->Engine().Frames().Taken();
        return WaitFor([&] { return session->Engine().Frames().Taken() > taken + 3; }, 3000);
    }
    // The transport items the session last offered: play, pause, stop.
    static QList<bool> LastMenu(const QSignalSpy& spy) {
        const QList<QVariant> last = spy.last();
        return {last[0].toBool(), last[1].toBool(), last[2].toBool()};
    }
};

TEST_F(SessionPlayer, PlaysToTheEndAndStopsOnFrame8) {
    QSignalSpy menu(session, &CameraSession::PlayerMenuChanged);
    QSignalSpy still(session, &CameraSession::PlayerStill);
    ASSERT_TRUE(session->OpenPlayer(clip_));
    EXPECT_EQ(session->Graph, GraphKind::Player);
    EXPECT_FALSE(session->LiveView);
    EXPECT_TRUE(session->RecordingOrPlaying);
    EXPECT_EQ(session->PlayerFileName, clip_);
    EXPECT_EQ(LastMenu(menu), (QList<bool>{false, true, true}));
    ASSERT_TRUE(PlaysOn());
    EXPECT_FALSE(session->OpenPlayer(clip_));  // one file at a time

    ASSERT_TRUE(WaitFor([&] { return session->PlayerAtEnd; }));
    EXPECT_EQ(session->Engine().Position_ms(), 0);
    EXPECT_EQ(LastMenu(menu), (QList<bool>{true, false, false}));
    ASSERT_FALSE(still.isEmpty());
    EXPECT_EQ(still.last()[0].value<QImage>(), Frame8());

    // Played again from the start, to the end once more.
    ASSERT_TRUE(session->VideoPlay());
    EXPECT_FALSE(session->PlayerAtEnd);
    ASSERT_TRUE(PlaysOn());
    ASSERT_TRUE(WaitFor([&] { return session->PlayerAtEnd; }));
}

TEST_F(SessionPlayer, RepeatingStartsOverAtTheEndUntilTurnedOff) {
    ASSERT_TRUE(session->OpenPlayer(clip_));
    ASSERT_TRUE(session->ReVideoPlay());
    EXPECT_TRUE(session->RepeatPlay);
    const qint64 length_ms = qint64(clipFrames_) * 1000 / 30;
    ASSERT_TRUE(WaitFor([&] { return session->Engine().Position_ms() > length_ms - 300; }));
    ASSERT_TRUE(WaitFor([&] { return session->Engine().Position_ms() >= 0 && session->Engine().Position_ms() < 500; }));
    EXPECT_FALSE(session->PlayerAtEnd);
    ASSERT_TRUE(PlaysOn());
    ASSERT_TRUE(session->ReVideoPlay());
    EXPECT_FALSE(session->RepeatPlay);
    ASSERT_TRUE(WaitFor([&] { return session->PlayerAtEnd; }));
}

TEST_F(SessionPlayer, PauseHoldsThePositionSeeksLandAndStopCuesTheStart) {
    QSignalSpy menu(session, &CameraSession::PlayerMenuChanged);
    QSignalSpy still(session, &CameraSession::PlayerStill);
    ASSERT_TRUE(session->OpenPlayer(clip_));
    ASSERT_TRUE(PlaysOn());
    ASSERT_TRUE(session->VideoPause());
    EXPECT_EQ(session->GetFilterGraphState(), 2);
    EXPECT_EQ(LastMenu(menu), (QList<bool>{true, false, true}));
    const qint64 at = session->Engine().Position_ms();
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(session->Engine().Position_ms(), at);

    // The position bar's drag, paused: lands on the frame asked for.
    session->BeginSeekDrag();
    session->SeekTo(500);
    session->EndSeekDrag(900);
    EXPECT_NEAR(double(session->Engine().Position_ms()), 900, 40);
    EXPECT_EQ(session->GetFilterGraphState(), 2);  // stays paused

    ASSERT_TRUE(session->VideoStop());
    EXPECT_EQ(session->Engine().Position_ms(), 0);
    EXPECT_EQ(LastMenu(menu), (QList<bool>{true, false, false}));
    EXPECT_EQ(still.last()[0].value<QImage>(), Frame8());
    ASSERT_TRUE(session->VideoPlay());
    ASSERT_TRUE(PlaysOn());

    // Dragged while playing: it plays on from where the handle was let go.
    session->BeginSeekDrag();
    session->SeekTo(600);
    session->EndSeekDrag(1200);
    EXPECT_GE(session->Engine().Position_ms(), 1200 - 40);
    EXPECT_EQ(session->GetFilterGraphState(), 3);
    ASSERT_TRUE(PlaysOn());
}

TEST_F(SessionPlayer, CloseSaysWhetherTheLivePictureRunsAgain) {
    EXPECT_FALSE(session->ClosePlayer());  // none open
    ASSERT_TRUE(session->OpenPlayer(clip_));
    ASSERT_TRUE(session->ReVideoPlay());
    EXPECT_FALSE(session->ClosePlayer());  // no camera connected
    EXPECT_FALSE(session->PlayerOpen);
    EXPECT_FALSE(session->RepeatPlay);
    EXPECT_TRUE(session->LiveView);
    EXPECT_FALSE(session->RecordingOrPlaying);
    EXPECT_EQ(session->GetFilterGraphState(), 1);
    for (bool (CameraSession::*transport)() : {&CameraSession::VideoPlay, &CameraSession::VideoPause,
                                                &CameraSession::VideoStop, &CameraSession::ReVideoPlay})
        EXPECT_FALSE((session->*transport)());

    PlugSimulatedCamera();
    ASSERT_TRUE(WaitFor([&] { return session->SearchDevice(); }));
    ASSERT_TRUE(session->Connect());
    ASSERT_TRUE(session->OpenPlayer(clip_));
    EXPECT_FALSE(session->PreviewRunning);
    ASSERT_TRUE(session->ClosePlayer());
    EXPECT_EQ(session->GetFilterGraphState(), 3);
    EXPECT_EQ(session->Graph, GraphKind::Preview);
    EXPECT_TRUE(PlaysOn());  // the live picture
}

TEST_F(SessionPlayer, FilesWithoutAPlayablePictureAreRefusedAndTheLivePictureComesBack) {
    PlugSimulatedCamera();
    ASSERT_TRUE(WaitFor([&] { return session->SearchDevice(); }));
    ASSERT_TRUE(session->Connect());
    QFile original(clip_);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray avi = original.readAll();
    QTemporaryDir bad;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty.avi", {}},
        {"text.avi", "This is no video at all.\n"},
        {"header-cut.avi", avi.left(300)},
        {"zeroed-header.avi", QByteArray(2048, '\0') + avi.mid(2048)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = bad.filePath(QString::fromLatin1(c.name));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        EXPECT_FALSE(session->OpenPlayer(file));
        EXPECT_FALSE(session->PlayerOpen);
        EXPECT_TRUE(session->LiveView);
        EXPECT_EQ(session->Graph, GraphKind::Preview);
        EXPECT_TRUE(PlaysOn());  // the camera's picture again
    }
}

}  // namespace
