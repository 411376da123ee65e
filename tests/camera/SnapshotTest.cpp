// Still pictures from the running camera: the display frames follow the
// widget's size, snapshots are the camera's full frame turned as shown, the
// camera's own button takes one picture per pending still (on a session
// without a widget), and the file helpers.
#include "CameraFixture.h"
#include "SessionFixture.h"
#include "SimulatedCamera.h"
#include "VideoCameraDS.h"
#include "VideoWindow.h"

#include "TestProfile.h"
#include "WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace mivo;
using test::WaitFor;

namespace {

class Snapshot : public test::CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        id = PlugSimulatedCamera();
        ASSERT_TRUE(WaitFor([&] { return camera->SearchDevicesAgain(); }));
    }
    void ConnectAndHoldStill() {
        ASSERT_TRUE(camera->DeviceConnect());
        ASSERT_TRUE(WaitFor([&] { return !camera->GetStreamImage().isNull(); }));
        ASSERT_TRUE(camera->Engine().Pause());  // the newest frame stays the same from here
    }

    int id = 0;
};

// The same on a session without a widget.
class SessionSnapshot : public test::SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        id = PlugSimulatedCamera();
        ASSERT_TRUE(WaitFor([&] { return session->SearchDevice(); }));
    }
    void ConnectAndHoldStill() {
        ASSERT_TRUE(session->Connect());
        ASSERT_TRUE(WaitFor([&] { return !session->GetStreamImage().isNull(); }));
        ASSERT_TRUE(session->Engine().Pause());  // the newest frame stays the same from here
    }

    int id = 0;
};

}  // namespace

TEST_F(Snapshot, DisplayFramesFollowTheWidgetSizeWhileRunning) {
    ASSERT_TRUE(camera->DeviceConnect());
    ASSERT_TRUE(WaitFor([&] { return camera->VideoWindow->CurrentFrame().size() == QSize(400, 300); }));
    camera->ResizeVideoWindow(320, 240);
    EXPECT_TRUE(WaitFor([&] { return camera->VideoWindow->CurrentFrame().size() == QSize(320, 240); }));
    EXPECT_EQ(camera->GetStreamImage().size(), QSize(640, 480));  // the camera's own size is untouched
}

struct TurnCase {
    int flipMode;
    bool mirrored, upsideDown;
};
class SnapshotTurn : public Snapshot, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(SnapshotTurn, GrabbedFrameIsTurnedAsShown) {
    const TurnCase c = GetParam();
    ConnectAndHoldStill();
    const QImage raw = camera->GetStreamImage();
    ASSERT_EQ(raw.format(), QImage::Format_BGR888);
    ASSERT_TRUE(camera->SetFlipMode(c.flipMode));
    QImage shot;
    ASSERT_TRUE(camera->VideoSnapShot(shot, 0, 7));
    EXPECT_EQ(shot.format(), QImage::Format_BGR888);
    EXPECT_TRUE(shot == raw.mirrored(c.mirrored, c.upsideDown));
    // The renderer's picture is the one shown, turned alike.
    QImage rendered;
    ASSERT_TRUE(camera->VideoSnapShot(rendered, 1));
    EXPECT_TRUE(rendered == shot);
}

TEST_P(SnapshotTurn, FrozenAndRecordingPicturesAreTurnedAsShown) {
    const TurnCase c = GetParam();
    ConnectAndHoldStill();
    const QImage raw = camera->GetStreamImage();
    ASSERT_TRUE(camera->SetFlipMode(c.flipMode));
    const QImage shown = raw.mirrored(c.mirrored, c.upsideDown);
    // While recording or playing the renderer's frame is taken, turned alike.
    session->RecordingOrPlaying = true;
    QImage shot;
    ASSERT_TRUE(camera->VideoSnapShot(shot));
    EXPECT_TRUE(shot == shown);
    session->RecordingOrPlaying = false;
    // Freezing keeps the picture the user saw, and it turns with the buttons.
    ASSERT_TRUE(camera->FilterGraph_Pause(false, QString()));
    EXPECT_TRUE(camera->StillImage->Picture() == shown);
    ASSERT_TRUE(camera->SetFlipMode(2));
    EXPECT_TRUE(camera->StillImage->Picture() == raw.mirrored(false, true));
    ASSERT_TRUE(camera->SetFlipMode(3));
    EXPECT_TRUE(camera->StillImage->Picture() == raw);
}

INSTANTIATE_TEST_SUITE_P(Modes, SnapshotTurn,
                         ::testing::Values(TurnCase{0, true, false}, TurnCase{1, true, true}, TurnCase{2, false, true},
                                           TurnCase{3, false, false}));

TEST_F(SessionSnapshot, NoPictureWithoutAPreviewExceptFromTheRenderer) {
    QImage kept(8, 8, QImage::Format_BGR888);
    kept.fill(Qt::red);
    QImage target = kept;
    EXPECT_FALSE(session->Snapshot(target, 0));
    EXPECT_TRUE(target == kept);
    // The renderer (while recording or playing, or asked for the shown
    // picture) with no frame yet takes no picture either: the previous one
    // must not come back as a new snapshot.
    for (const bool recording : {true, false}) {
        SCOPED_TRACE(recording ? "recording" : "shown picture");
        session->RecordingOrPlaying = recording;
        EXPECT_FALSE(session->Snapshot(target, recording ? 0 : 1));
        EXPECT_TRUE(target == kept);
    }
    session->RecordingOrPlaying = false;

    ConnectAndHoldStill();
    EXPECT_TRUE(session->GraphBuilt);
    session->Disconnect();
    EXPECT_FALSE(session->Snapshot(target, 0));
    EXPECT_TRUE(session->GetStreamImage().isNull());
}

TEST_F(SessionSnapshot, CameraButtonTakesOnePicturePerPendingStill) {
    int pressed = 0;
    QStringList messages;
    QObject::connect(session, &CameraSession::StillButtonPressed, [&] { ++pressed; });
    QObject::connect(session, &CameraSession::MessageBoxRequested,
                     [&](const QString& text, const QString&) { messages << text; });
    ConnectAndHoldStill();
    session->FlipMode = 2;
    PressSimulatedSnapshotButton(id);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(session->StillPending);
    EXPECT_TRUE(session->StillButtonPicture == session->GetStreamImage().mirrored(false, true));

    session->StillButtonPicture = QImage();
    PressSimulatedSnapshotButton(id);  // before the gallery timer saved the first
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(session->StillButtonPicture.isNull());

    session->StillPending = false;  // the gallery timer saved it
    session->LiveView = false;         // the player is open
    PressSimulatedSnapshotButton(id);
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(session->StillPending);

    session->LiveView = true;
    session->Disconnect();  // the device stays chosen, but no picture runs
    PressSimulatedSnapshotButton(id);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("CannotSnapShot_MsgBox")});
    EXPECT_FALSE(session->StillPending);  // nothing waits for the gallery timer

    // So the button keeps answering, and works again once the picture runs.
    PressSimulatedSnapshotButton(id);
    EXPECT_EQ(messages.size(), 2);
    ASSERT_TRUE(session->Connect());
    ASSERT_TRUE(WaitFor([&] { return !session->GetStreamImage().isNull(); }));
    PressSimulatedSnapshotButton(id);
    EXPECT_EQ(pressed, 2);
    EXPECT_TRUE(session->StillPending);
}

TEST_F(SessionSnapshot, CameraButtonWithTheRendererAndNoFrameTakesNothing) {
    int pressed = 0;
    QStringList messages;
    QObject::connect(session, &CameraSession::StillButtonPressed, [&] { ++pressed; });
    QObject::connect(session, &CameraSession::MessageBoxRequested,
                     [&](const QString& text, const QString&) { messages << text; });
    ASSERT_TRUE(session->Connect());
    ASSERT_TRUE(WaitFor([&] { return !session->GetStreamImage().isNull(); }));
    session->Disconnect();  // the device stays chosen, but no frame comes
    QImage previous(8, 8, QImage::Format_BGR888);
    previous.fill(Qt::blue);
    session->StillButtonPicture = previous;  // the still of an earlier press
    session->StillButtonSource = 1;          // the renderer's picture
    session->LiveView = true;
    PressSimulatedSnapshotButton(id);
    EXPECT_EQ(pressed, 0);
    EXPECT_FALSE(session->StillPending);
    EXPECT_EQ(messages, QStringList{QStringLiteral("CannotSnapShot_MsgBox")});
}

TEST_F(Snapshot, JpegFilesShrinkWithTheQuality) {
    ConnectAndHoldStill();
    QImage shot;
    ASSERT_TRUE(camera->VideoSnapShot(shot));
    EXPECT_EQ(camera->JpegQuality, 90);
    qint64 previous = 0;
    for (int quality : {80, 90, 100}) {
        camera->SetCompressionQ(quality);
        const QString path = profile.Path() + QStringLiteral("/q%1.jpg").arg(quality);
        QString error;
        ASSERT_TRUE(camera->SaveJpgFile(path, shot, &error)) << error.toStdString();
        const qint64 size = QFileInfo(path).size();
        EXPECT_GT(size, previous) << quality;
        previous = size;
    }
    const QString bmp = profile.Path() + QStringLiteral("/shot.bmp");
    ASSERT_TRUE(camera->SaveBmpFile(bmp, shot));
    EXPECT_EQ(QImage(bmp).size(), QSize(640, 480));
    QString error;
    EXPECT_FALSE(camera->SaveBmpFile(profile.Path() + QStringLiteral("/missing/shot.bmp"), shot, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("shot.bmp")));
}

TEST(CompressionQ, IsClampedToOneToHundred) {
    TVideoCameraDS camera(nullptr);
    const std::pair<int, int> cases[] = {{80, 80}, {100, 100}, {1, 1}, {0, 1}, {-5, 1}, {101, 100}};
    for (auto [given, kept] : cases) {
        camera.SetCompressionQ(given);
        EXPECT_EQ(camera.JpegQuality, kept) << given;
    }
}

TEST(DiscardFile, GoesToTheTrashOrForGood) {
    test::TestProfile profile;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (profile.Path() + QStringLiteral("/share")).toUtf8());
    ASSERT_TRUE(QDir(profile.Path()).mkpath(QStringLiteral("share")));
    auto write = [&](const QString& name) {
        QFile f(profile.Path() + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return f.fileName();
    };
    const QString trashed = write(QStringLiteral("a.jpg"));
    EXPECT_TRUE(CameraSession::DiscardFile(trashed, true));
    EXPECT_FALSE(QFile::exists(trashed));
    EXPECT_TRUE(QFile::exists(profile.Path() + QStringLiteral("/share/Trash/files/a.jpg")));

    const QString removed = write(QStringLiteral("b.bmp"));
    EXPECT_TRUE(CameraSession::DiscardFile(removed, false));
    EXPECT_FALSE(QFile::exists(removed));
    EXPECT_FALSE(QFile::exists(profile.Path() + QStringLiteral("/share/Trash/files/b.bmp")));

    EXPECT_FALSE(CameraSession::DiscardFile(profile.Path() + QStringLiteral("/none.bmp"), true));
    QDir(profile.Path()).mkdir(QStringLiteral("folder"));
    EXPECT_FALSE(CameraSession::DiscardFile(profile.Path() + QStringLiteral("/folder"), true));
    EXPECT_TRUE(QFileInfo(profile.Path() + QStringLiteral("/folder")).isDir());
    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
}
