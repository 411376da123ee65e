/*
 * Records which process is writing a recording in a hidden marker file beside it, and at start-up
 * mends the recordings whose marker outlived its process. The writer calls WriteRecordingMarker
 * before writing (optionally into a file from CreateNewRecordingFile) and RemoveRecordingMarker
 * once done. RecoverUnfinishedRecordings later scans folders for markers, skips those whose owner
 * still runs (pid, start ticks and boot id all matching), and then either settles the named new
 * file over its recording or repairs the recording in place via RepairAviFile. The marker file on
 * disk is the only state shared between these steps.
 */
#include "RecordingMarker.h"

#include "AtomicFile.h"
#include "AviHeaders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace mivo {
namespace {

constexpr char kSuffix[] = ".recording";
constexpr char kNewInfix[] = ".new-";
constexpr qint64 kMaxMarkerBytes = 64 * 1024;  // a marker is a few lines

// Reads at most `limit` bytes; an unreadable file gives an empty array, which callers treat as no
// data.
QByteArray ReadSmallFile(const QString& path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(limit);
}

// Trimmed of the trailing newline; empty when the file cannot be read.
QByteArray BootId() { return ReadSmallFile(QStringLiteral("/proc/sys/kernel/random/boot_id"), 64).trimmed(); }

// Field 22 of /proc/<pid>/stat; the name in field 2 may hold spaces and
// brackets, so the count starts after its last ')'.
std::uint64_t StartTicks(std::int64_t pid) {
    // In "1234 (a b) S 1 ..." the last ')' follows the name, and +2 skips ") ", so index 0 is
    // field 3 and index 19 is field 22. Gives 0 when the file is missing or too short.
    const QByteArray stat = ReadSmallFile(QStringLiteral("/proc/%1/stat").arg(pid), 4096);
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) return 0;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');  // from field 3 on
    return fields.size() > 19 ? fields[19].toULongLong() : 0;
}

// Succeeds when the file is removed or was already gone.
bool RemoveFile(const QString& path) { return QFile::remove(path) || !QFileInfo::exists(path); }

double SecondsOf(const QString& path, std::int64_t frames) {
    AviStreamInfo info;
    // 0 seconds when the headers cannot be read or the frame rate is not positive; otherwise 750
    // frames at 25 fps give 30.
    if (!ReadAviHeaders(path, &info) || info.FrameRate <= 0) return 0;
    return double(frames) / info.FrameRate;
}

RecoveredRecording Mend(const QString& path) {
    RecoveredRecording found;
    found.File = path;
    const AviRepairReport report = RepairAviFile(path);
    found.Outcome = report.Outcome;
    found.Frames = report.Frames;
    found.Error = report.Error;
    // Seconds are filled only when the file is now complete.
    if (report.Outcome == AviRepairOutcome::Repaired || report.Outcome == AviRepairOutcome::NotNeeded)
        found.Seconds = SecondsOf(path, report.Frames);
    return found;
}

// A new file that was to replace the recording once it had started.
// Returns false when nothing is left to report.
bool SettleNewFile(const QString& recording, const QString& writing, RecoveredRecording* found) {
    // A failed repair is reported under the recording's name. The new file is left in place, and
    // the caller keeps the marker so the repair is tried again.
    RecoveredRecording mended = Mend(writing);
    if (mended.Outcome == AviRepairOutcome::Failed) {
        *found = mended;
        found->File = recording;
        return true;
    }
    if (mended.Frames == 0 || mended.Outcome == AviRepairOutcome::Refused) {
        RemoveFile(writing);  // never started: the recording keeps what it held
        return false;
    }
    // The rename replaces the recording only after the new file has been mended. If it fails, the
    // outcome becomes Failed, so the marker stays for a retry.
    if (::rename(QFile::encodeName(writing).constData(), QFile::encodeName(recording).constData()) != 0) {
        mended.Outcome = AviRepairOutcome::Failed;
        mended.Error = QString::fromLocal8Bit(std::strerror(errno));
    }
    *found = mended;
    found->File = recording;
    return true;
}

}  // namespace

QString RecordingMarkerPath(const QString& recording) {
    const QFileInfo info(recording);
    // "/dir/a.avi" becomes "/dir/.a.avi.recording".
    return info.path() + QStringLiteral("/.") + info.fileName() + QLatin1String(kSuffix);
}

MarkerOwner ThisProcess() {
    const std::int64_t pid = ::getpid();
    return {pid, StartTicks(pid), BootId()};
}

bool OwnerIsRunning(const MarkerOwner& owner) {
    // A different or unreadable boot id means the pid belongs to an earlier boot.
    if (owner.Pid <= 0 || owner.Boot != BootId()) return false;
    // Signal 0 only probes whether the process exists. EPERM means it exists under another user,
    // so that still counts as running.
    if (::kill(pid_t(owner.Pid), 0) != 0 && errno != EPERM) return false;
    // A reused pid has different start ticks and so does not count.
    return StartTicks(owner.Pid) == owner.Started;
}

QByteArray FormatRecordingMarker(const RecordingMarker& marker) {
    // One key=value line per field. "writing" is left out when it is empty.
    QByteArray text = "pid=" + QByteArray::number(marker.Owner.Pid) + '\n' +
                      "started=" + QByteArray::number(marker.Owner.Started) + '\n' + "boot=" + marker.Owner.Boot + '\n';
    if (!marker.Writing.isEmpty()) text += "writing=" + QFile::encodeName(marker.Writing) + '\n';
    return text;
}

bool ParseRecordingMarker(const QByteArray& text, RecordingMarker* marker) {
    RecordingMarker read;
    bool pid = false, started = false;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        // Lines without '=' or starting with '=' are skipped, as are unknown keys; a repeated key
        // keeps its last value.
        if (eq <= 0) continue;
        const QByteArray key = line.left(eq), value = line.mid(eq + 1);
        if (key == "pid") read.Owner.Pid = value.toLongLong(&pid);
        else if (key == "started") read.Owner.Started = value.toULongLong(&started);
        else if (key == "boot") read.Owner.Boot = value;
        else if (key == "writing") read.Writing = QFile::decodeName(value);
    }
    // pid and started must both parse, and pid must be positive. boot and writing are optional. On
    // failure `marker` is left untouched.
    if (!pid || !started || read.Owner.Pid <= 0) return false;
    *marker = read;
    return true;
}

bool WriteRecordingMarker(const QString& recording, const QString& writing, QString* error) {
    const QByteArray text = FormatRecordingMarker({ThisProcess(), writing});
    AtomicFile file(RecordingMarkerPath(recording));
    // Stops at the first failing step and reports that step's error.
    if (file.Open() && file.Write(text.constData(), text.size()) && file.Commit()) return true;
    if (error) *error = file.ErrorString();
    return false;
}

void RemoveRecordingMarker(const QString& recording) { QFile::remove(RecordingMarkerPath(recording)); }

QString CreateNewRecordingFile(const QString& recording, QString* error) {
    const QFileInfo info(recording);
    const QString stem = info.path() + QStringLiteral("/.") + info.fileName() + QLatin1String(kNewInfix);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Names look like "/dir/.a.avi.new-<random base 36>".
        const QString candidate = stem + QString::number(QRandomGenerator::global()->generate(), 36);
        // O_EXCL never opens an existing file, so each name handed out is fresh. The file is
        // closed and left empty.
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        // A name clash tries another name, up to 100 times; any other error ends the search at
        // once.
        if (errno != EEXIST) {
            if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
            return {};
        }
    }
    if (error) *error = QStringLiteral("no free temporary name in the folder");
    return {};
}

bool IsNewRecordingFileOf(const QString& path, const QString& recording) {
    const QFileInfo file(path), target(recording);
    // Requires the same folder as the recording, so a marker cannot steer recovery at a file
    // elsewhere.
    return file.path() == target.path() &&
           file.fileName().startsWith(QLatin1Char('.') + target.fileName() + QLatin1String(kNewInfix));
}

std::vector<RecoveredRecording> RecoverUnfinishedRecordings(const QStringList& folders) {
    std::vector<RecoveredRecording> out;
    QStringList seen;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        // Canonical paths skip a folder that is listed twice under different spellings.
        if (folder.isEmpty() || !dir.exists() || seen.contains(dir.canonicalPath())) continue;
        seen << dir.canonicalPath();
        const QStringList markers = dir.entryList({QStringLiteral(".*") + QLatin1String(kSuffix)},
                                                  QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : markers) {
            const QString markerPath = dir.filePath(name);
            RecordingMarker marker;
            // An unreadable or malformed marker is treated as one whose owner has ended.
            const bool parsed = ParseRecordingMarker(ReadSmallFile(markerPath, kMaxMarkerBytes), &marker);
            if (parsed && OwnerIsRunning(marker.Owner)) continue;  // still being written
            // Strips the leading '.' and the suffix: ".a.avi.recording" gives "a.avi".
            const QString recording = dir.filePath(name.mid(1, name.size() - 1 - qsizetype(sizeof kSuffix - 1)));
            RecoveredRecording found;
            bool report = false;
            // A marker only ever names a new file of its own recording.
            if (IsNewRecordingFileOf(marker.Writing, recording) && QFileInfo::exists(marker.Writing)) {
                report = SettleNewFile(recording, marker.Writing, &found);
            } else if (QFileInfo::exists(recording)) {
                // Complete files (NotNeeded) are mended but not reported.
                found = Mend(recording);
                report = found.Outcome != AviRepairOutcome::NotNeeded;
            }
            if (report) out.push_back(found);
            // A repair that could not be written is tried again next time.
            if (!report || found.Outcome != AviRepairOutcome::Failed) RemoveFile(markerPath);
        }
    }
    return out;
}

}  // namespace mivo
