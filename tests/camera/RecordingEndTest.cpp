// How a session's recordings end when things go wrong, through real pipelines from the
// simulated camera: the disk filling up stops the recording with a complete
// file and a message naming it; a write failure leaves a repaired file; a
// failure before any frame leaves no file; a recording killed with SIGKILL
// is repaired and plays to its end.
#include "SessionFixture.h"
#include "AviReadBack.h"
#include "AviFrameReader.h"
#include "AviHeaders.h"
#include "AviRepair.h"
#include "DiskSpaceWatch.h"
#include "RecordingFile.h"
#include "RecordingMarker.h"
#include "SimulatedCamera.h"
#include "CameraSession.h"

#include "WaitFor.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

using namespace mivo;
using test::WaitFor;

namespace {

constexpr char kChildFileVariable[] = "MIVO_TEST_RECORD_UNTIL_KILLED";

class RecordingEnd : public test::SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        PlugSimulatedCamera();
        ASSERT_TRUE(WaitFor([&] { return session->SearchDevice(); }));
        ASSERT_TRUE(session->Connect());
        QObject::connect(session, &CameraSession::RecordingFailed,
                         [this](const QString&) { events << QStringLiteral("recording failed"); });
        QObject::connect(session, &CameraSession::PreviewLost, [this] { events << QStringLiteral("preview lost"); });
        QObject::connect(session, &CameraSession::RecordingMessage,
                         [this](const QString& key, const QString& file, const QString&) {
                             events << key;
                             messageFile = file;
                         });
    }
    void TearDown() override {
        session->FreeSpaceSource = nullptr;
        SessionFixture::TearDown();
    }
    bool PreviewRuns() const {
        return session->GetFilterGraphState() == 3 && !session->RecordingOrPlaying && session->Graph == GraphKind::Preview;
    }
    static std::int64_t HeaderFrames(const QString& file) {
        AviStreamInfo info;
        return ReadAviHeaders(file, &info) ? info.FrameCount : -1;
    }

    QTemporaryDir dir;
    QStringList events;
    QString messageFile;
};

TEST_F(RecordingEnd, ANearlyFullDiskStopsTheRecordingWithACompleteFileAndSaysWhichFile) {
    const QString file = dir.filePath(QStringLiteral("Video_20240101120000.avi"));
    std::int64_t free = std::int64_t{1} << 40;
    session->FreeSpaceSource = [&](const QString&) { return free; };
    ASSERT_TRUE(session->VideoCaptureAvi(file));
    ASSERT_TRUE(WaitFor([&] { return session->Engine().Recorded().written >= 10; }));
    free = kDiskReserve_bytes;  // below any margin
    ASSERT_TRUE(WaitFor([&] { return events.contains(QStringLiteral("DiskNearlyFull_MsgBox")); }));
    EXPECT_EQ(events, (QStringList{"recording failed", "DiskNearlyFull_MsgBox"}));
    EXPECT_EQ(messageFile, file);
    EXPECT_FALSE(session->IsRecording());
    EXPECT_TRUE(PreviewRuns());
    // Finished by its end-of-stream: complete, every frame indexed.
    EXPECT_FALSE(AviNeedsRepair(file));
    const test::AviReadBack avi = test::ReadAvi(file);
    ASSERT_TRUE(avi.ok);
    EXPECT_EQ(std::uint64_t(avi.frames), session->Engine().Recorded().written);
    EXPECT_EQ(HeaderFrames(file), avi.frames);
}

// 640 x 480 YUY2 at 30 frames a second fills 18 MB a second: with less than
// three seconds of that free, the recording stops before its first
// measurement could tell, and the file is complete.
TEST_F(RecordingEnd, TooLittleSpaceForTheFirstSecondsStopsAtOnce) {
    const QString file = dir.filePath(QStringLiteral("Video_20240101120100.avi"));
    session->FreeSpaceSource = [&](const QString&) { return std::int64_t{40} * 1024 * 1024; };
    ASSERT_TRUE(session->VideoCaptureAvi(file));
    ASSERT_TRUE(WaitFor([&] { return events.contains(QStringLiteral("DiskNearlyFull_MsgBox")); }));
    EXPECT_FALSE(session->IsRecording());
    EXPECT_TRUE(PreviewRuns());
    EXPECT_FALSE(AviNeedsRepair(file));
    EXPECT_TRUE(test::ReadAvi(file).ok);
}

TEST(DiskMargin, CoversTheIndexAndSecondsOfWhatIsComing) {
    EXPECT_EQ(RecordingMargin_bytes(0, 0, 0), kDiskReserve_bytes);
    // 1000 frames so far, 30 frames and 3 MB a second.
    EXPECT_EQ(RecordingMargin_bytes(1000, 3e6, 30), kDiskReserve_bytes + std::int64_t(3 * 3e6) + 16 * (1000 + 90));
}

// The process may write only so much into one file, as on a full disk:
// the recording fails, the preview comes back and the file is repaired.
TEST_F(RecordingEnd, AWriteFailureLeavesARepairedFileAndTheMessage) {
    const QString file = dir.filePath(QStringLiteral("full.avi"));
    ASSERT_TRUE(session->VideoCaptureAvi(file));
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 3 * 1024 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool failed = WaitFor([&] { return events.contains(QStringLiteral("recording failed")); });
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(failed);
    ASSERT_TRUE(WaitFor([&] { return events.contains(QStringLiteral("RecordingBroken_MsgBox")); }));
    EXPECT_EQ(messageFile, file);
    EXPECT_TRUE(PreviewRuns());
    EXPECT_FALSE(AviNeedsRepair(file));
    const test::AviReadBack avi = test::ReadAvi(file);
    ASSERT_TRUE(avi.ok);
    EXPECT_GE(avi.frames, 1);
    EXPECT_EQ(HeaderFrames(file), avi.frames);
    EXPECT_FALSE(QFileInfo::exists(RecordingMarkerPath(file)));  // settled: nothing left for the next start
}

// Not even the first frame can be written: whether the start already fails
// or the branch fails just after it, the preview goes on and no file stays.
TEST_F(RecordingEnd, AFailureBeforeAnyFrameLeavesNoFileAndThePreviewGoesOn) {
    const QString file = dir.filePath(QStringLiteral("empty.avi"));
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 512;  // less than the headers
    setrlimit(RLIMIT_FSIZE, &small);
    const bool started = session->VideoCaptureAvi(file);
    if (started) WaitFor([&] { return events.contains(QStringLiteral("recording failed")); });
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    if (started) {
        // The message follows the branch's teardown, which waits for the muxer
        // to finish; on a loaded machine that alone can take several seconds.
        ASSERT_TRUE(WaitFor([&] { return events.contains(QStringLiteral("RecordingLost_MsgBox")); }, 30000));
    }
    EXPECT_FALSE(session->IsRecording());
    EXPECT_TRUE(PreviewRuns());
    EXPECT_FALSE(events.contains(QStringLiteral("preview lost")));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(RecordingMarkerPath(file)));
}

// Run only as the child of the next test: records until it is killed.
TEST_F(RecordingEnd, ChildRecordsUntilKilled) {
    const QString file = qEnvironmentVariable(kChildFileVariable);
    if (file.isEmpty()) GTEST_SKIP() << "run by KilledRecording only";
    ASSERT_TRUE(session->VideoCaptureAvi(file));
    ASSERT_TRUE(WaitFor([&] { return session->Engine().Recorded().written >= 40; }));
    std::printf("recording\n");
    std::fflush(stdout);
    WaitFor([] { return false; }, 60000);
}

TEST_F(RecordingEnd, ARecordingKilledWithSigkillIsRepairedAndPlaysToItsEnd) {
    const QString file = dir.filePath(QStringLiteral("Video_20240101120500.avi"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildFileVariable), file);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RecordingEnd.ChildRecordsUntilKilled")});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return child.readAllStandardOutput().contains("recording"); }, 30000) ||
                child.state() != QProcess::Running);
    ASSERT_EQ(child.state(), QProcess::Running);
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());

    ASSERT_TRUE(AviNeedsRepair(file));
    EXPECT_EQ(HeaderFrames(file), 0);
    // The marker beside it names the killed process: the next start mends it
    // and says how much was kept.
    ASSERT_TRUE(QFileInfo::exists(RecordingMarkerPath(file)));
    const std::vector<RecoveredRecording> found = RecoverUnfinishedRecordings({dir.path()});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].File, file);
    EXPECT_EQ(found[0].Outcome, AviRepairOutcome::Repaired);
    EXPECT_GT(found[0].Seconds, 1.0);
    EXPECT_FALSE(QFileInfo::exists(RecordingMarkerPath(file)));
    EXPECT_FALSE(AviNeedsRepair(file));
    const test::AviReadBack avi = test::ReadAvi(file);
    ASSERT_TRUE(avi.ok);
    EXPECT_GE(avi.frames, 40);
    EXPECT_EQ(HeaderFrames(file), avi.frames);
    AviFrameReader reader;
    QImage last;
    EXPECT_TRUE(reader.GetAviFrame(file, &last, unsigned(avi.frames - 1))) << reader.LastError().toStdString();
    EXPECT_EQ(last.size(), QSize(640, 480));
    // The player plays it to its end.
    session->Disconnect();
    ASSERT_TRUE(session->OpenPlayer(file));
    EXPECT_TRUE(WaitFor([&] { return session->PlayerAtEnd; }, 20000));
    session->ClosePlayer();
}

}  // namespace
