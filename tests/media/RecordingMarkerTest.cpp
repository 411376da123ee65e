// Unfinished recordings at start-up: only a file whose marker names a process
// that has ended is mended, and said so with the seconds kept; a file without
// a marker, or one still being written, is not touched; a new file that was
// to replace a recording replaces it only when it holds frames.
#include "AviFixtures.h"
#include "AviRepair.h"
#include "RecordingMarker.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace mivo;
using namespace mivo::test;

namespace {

// What a killed recording leaves: no index, frame counts 0.
QByteArray Unfinished(const QByteArray& complete) {
    QByteArray bytes = complete;
    // Everything from the last "idx1" on is cut, which drops the index a finished recording ends
    // with.
    bytes.truncate(bytes.lastIndexOf("idx1"));
    for (const char* field : {"avih", "strh"}) {
        // Each chunk has an 8-byte id and size before its data; the total frame count sits 16
        // bytes into the main AVI header and the stream length 32 bytes into the stream header.
        // indexOf finds the first of each, so only the first stream's length is zeroed.
        const qsizetype at = bytes.indexOf(field) + 8 + (QByteArray(field) == "avih" ? 16 : 32);
        bytes.replace(at, 4, QByteArray(4, '\0'));
    }
    return bytes;
}

// A process that has ended: its id no longer runs as the same process.
MarkerOwner EndedProcess() {
    QProcess child;
    // A short-lived program started only to get the id of a process that is sure to have ended.
    child.start(QStringLiteral("true"), {});
    child.waitForStarted();
    // Taken between start and finish, while the id is still reported; a 0 falls back to 1 below.
    const qint64 pid = child.processId();  // 0 once it has finished
    child.waitForFinished();
    MarkerOwner owner = ThisProcess();
    owner.Pid = pid > 0 ? pid : 1;
    // An id can be reused after its process ends; moving the start time on keeps the owner from
    // matching whatever runs under that id now, process 1 included.
    owner.Started += 1;  // whatever runs under that id now started at another time
    return owner;
}

void WriteMarker(const QString& recording, const MarkerOwner& owner, const QString& writing = {}) {
    // No writing path means the marker names no new file; a failed write fails the calling test.
    ASSERT_TRUE(WriteFileBytes(RecordingMarkerPath(recording), FormatRecordingMarker({owner, writing})));
}

class RecordingRecovery : public ::testing::Test {
protected:
    // Builds one complete recording and its unfinished copy in memory; the 50 frames and 2.0
    // seconds expected below come from this fixture.
    void SetUp() override {
        QString error;
        const QString complete = dir_.filePath(QStringLiteral("complete.tmp"));
        ASSERT_TRUE(WriteAvi(complete, {AviCodec::Mjpeg, 160, 120, 25, 1, 50}, &error)) << error.toStdString();
        complete_ = ReadFileBytes(complete);
        // Removed at once, so each scan of the folder sees only the files a test writes.
        QFile::remove(complete);
        unfinished_ = Unfinished(complete_);
    }
    QString File(const QString& name) const { return dir_.filePath(name); }
    // Names starting with a dot: the markers and new recording files that recovery must leave or
    // remove.
    QStringList Hidden() const {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)
            .filter(QRegularExpression(QStringLiteral("^\\.")));
    }

    QTemporaryDir dir_;
    QByteArray complete_, unfinished_;
};

}  // namespace

TEST(RecordingMarkerText, ReadsBackWhatWasWrittenAndRefusesOtherText) {
    const RecordingMarker written{{4242, 987654, "b0a1-boot"}, QStringLiteral("/v/.Video_1.avi.new-x")};
    RecordingMarker read;
    ASSERT_TRUE(ParseRecordingMarker(FormatRecordingMarker(written), &read));
    EXPECT_EQ(read.Owner, written.Owner);
    EXPECT_EQ(read.Writing, written.Writing);
    // Each of these is no marker text, lacks the pid or started line, or has a negative or
    // non-numeric pid, and must be refused.
    for (const char* text : {"", "random bytes\x01\x02", "pid=12\n", "started=3\n", "pid=-1\nstarted=3\n",
                             "pid=x\nstarted=3\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseRecordingMarker(QByteArray(text), &read));
    }
}

TEST(RecordingMarkerOwner, ThisProcessRunsAnEndedOneDoesNot) {
    EXPECT_TRUE(OwnerIsRunning(ThisProcess()));
    EXPECT_FALSE(OwnerIsRunning(EndedProcess()));
    MarkerOwner otherBoot = ThisProcess();
    // Same id and start time but a different boot: the owner counts as ended.
    otherBoot.Boot = "another boot";
    EXPECT_FALSE(OwnerIsRunning(otherBoot));
}

TEST_F(RecordingRecovery, OnlyAFileMarkedByAnEndedProcessIsMended) {
    const QString mended = File(QStringLiteral("Video_20240101120000.avi"));
    const QString unmarked = File(QStringLiteral("Video_20240101120100.avi"));
    const QString live = File(QStringLiteral("Video_20240101120200.avi"));
    // All three start with the same unfinished bytes, so only the marker decides what happens to
    // each.
    for (const QString& path : {mended, unmarked, live}) ASSERT_TRUE(WriteFileBytes(path, unfinished_));
    WriteMarker(mended, EndedProcess());
    WriteMarker(live, ThisProcess());  // still being written

    // The folder given twice, once with a trailing slash, still yields one report, so the same
    // folder is not scanned twice.
    const std::vector<RecoveredRecording> found = RecoverUnfinishedRecordings({dir_.path(), dir_.path() + "/"});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].File, mended);
    EXPECT_EQ(found[0].Outcome, AviRepairOutcome::Repaired);
    EXPECT_EQ(found[0].Frames, 50);
    EXPECT_DOUBLE_EQ(found[0].Seconds, 2.0);
    EXPECT_FALSE(AviNeedsRepair(mended));
    EXPECT_EQ(ReadFileBytes(unmarked), unfinished_);
    EXPECT_EQ(ReadFileBytes(live), unfinished_);
    // The mended file's marker is gone; the marker of the file still being written stays.
    EXPECT_EQ(Hidden(), QStringList{QStringLiteral(".Video_20240101120200.avi.recording")});
    // Nothing is said twice.
    EXPECT_TRUE(RecoverUnfinishedRecordings({dir_.path()}).empty());
}

TEST_F(RecordingRecovery, AFileCompleteAlreadyOrNotAnAviKeepsItsBytes) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool reported;
    };
    // A complete file needs no mending and is not reported; bytes that are no AVI are reported as
    // refused. Both keep their bytes and lose their marker.
    const Case cases[] = {{"Video_1.avi", complete_, false}, {"Video_2.avi", QByteArray("not an AVI file"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = File(QLatin1String(c.name));
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        WriteMarker(path, EndedProcess());
        const std::vector<RecoveredRecording> found = RecoverUnfinishedRecordings({dir_.path()});
        EXPECT_EQ(found.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(found[0].Outcome, AviRepairOutcome::Refused);
        }
        EXPECT_EQ(ReadFileBytes(path), c.bytes);
        EXPECT_TRUE(Hidden().isEmpty());
    }
}

TEST_F(RecordingRecovery, ANewFileReplacesTheRecordingOnlyWhenItHoldsFrames) {
    const QByteArray old("the user's earlier recording");
    struct Case {
        const char* name;
        QByteArray newBytes;
        QByteArray after;  // what the chosen file holds afterwards
    };
    // Headers up to and including "movi" with no frame after it.
    const QByteArray headersOnly = unfinished_.left(unfinished_.indexOf("movi") + 4);
    // With frames the new file takes the chosen file's place and is mended; empty or with headers
    // only, the earlier recording stays and nothing is reported.
    const Case cases[] = {{"started.avi", unfinished_, QByteArray()}, {"empty.avi", QByteArray(), old},
                          {"headers.avi", headersOnly, old}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString chosen = File(QLatin1String(c.name));
        ASSERT_TRUE(WriteFileBytes(chosen, old));
        QString error;
        const QString fresh = CreateNewRecordingFile(chosen, &error);
        ASSERT_FALSE(fresh.isEmpty()) << error.toStdString();
        EXPECT_TRUE(IsNewRecordingFileOf(fresh, chosen));
        ASSERT_TRUE(WriteFileBytes(fresh, c.newBytes));
        // The marker sits on the chosen file and names the new one, as a recording in progress
        // leaves it.
        WriteMarker(chosen, EndedProcess(), fresh);
        const std::vector<RecoveredRecording> found = RecoverUnfinishedRecordings({dir_.path()});
        if (c.after.isEmpty()) {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].File, chosen);
            EXPECT_EQ(found[0].Frames, 50);
            EXPECT_FALSE(AviNeedsRepair(chosen));
        } else {
            EXPECT_TRUE(found.empty());
            EXPECT_EQ(ReadFileBytes(chosen), c.after);
        }
        // In every case both the marker and the new file are gone afterwards.
        EXPECT_TRUE(Hidden().isEmpty());
    }
}

// A marker can only name a new file of its own recording: another file it
// names is neither removed nor renamed.
TEST_F(RecordingRecovery, AMarkerNamingAnotherFileTouchesNothingElse) {
    const QString chosen = File(QStringLiteral("Video_1.avi"));
    const QString other = File(QStringLiteral("keep.avi"));
    ASSERT_TRUE(WriteFileBytes(chosen, complete_));
    ASSERT_TRUE(WriteFileBytes(other, QByteArray()));
    // The named file is an ordinary one, not one made by CreateNewRecordingFile for this
    // recording.
    WriteMarker(chosen, EndedProcess(), other);
    // The chosen file is complete, so nothing is mended or reported, and the empty other file is
    // not treated as a failed new file and removed.
    EXPECT_TRUE(RecoverUnfinishedRecordings({dir_.path()}).empty());
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_EQ(ReadFileBytes(chosen), complete_);
}
