/*
 * Decides what becomes of a recording's file after the recording ends and makes that file before
 * it starts. CheckRecordingFile runs the AVI repair, maps its outcome to a state, and removes a
 * file holding nothing when asked; SettleRecordingFile then drops the recording marker unless the
 * file stays unrepaired. RecordingTarget keeps the chosen path, the side file written when the
 * chosen one already exists, and whether it created the chosen file itself. Prepare comes first,
 * then Commit once the recording runs or Abandon when the start fails.
 */
#include "RecordingFile.h"

#include "AviRepair.h"
#include "RecordingMarker.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace mivo {

namespace {

RecordingFileCheck CheckRecordingFile(const QString& path, bool removeEmpty) {
    RecordingFileCheck check;
    const QFileInfo info(path);
    // A file that is already gone is reported as Removed, so SettleRecordingFile still drops its
    // marker.
    if (!info.exists()) {
        check.Result = RecordingFileCheck::State::Removed;
        return check;
    }
    const AviRepairReport report = RepairAviFile(path);
    check.Frames = report.Frames;
    switch (report.Outcome) {
    case AviRepairOutcome::NotNeeded: check.Result = RecordingFileCheck::State::Complete; break;
    case AviRepairOutcome::Repaired: check.Result = RecordingFileCheck::State::Repaired; break;
    case AviRepairOutcome::Refused:
    case AviRepairOutcome::Failed:
        check.Result = RecordingFileCheck::State::Unrepaired;
        check.Error = report.Error;
        // Not even the headers were written: nothing to keep.
        if (removeEmpty && info.size() == 0 && QFile::remove(path)) check.Result = RecordingFileCheck::State::Removed;
        return check;
    }
    // A complete or repaired file with no frame is removed when asked; a failed removal leaves the
    // state as the repair set it.
    if (removeEmpty && check.Frames == 0 && QFile::remove(path)) check.Result = RecordingFileCheck::State::Removed;
    return check;
}

}  // namespace

RecordingFileCheck SettleRecordingFile(const QString& path, bool removeEmpty) {
    const RecordingFileCheck check = CheckRecordingFile(path, removeEmpty);
    // Still unfinished: the next start tries again.
    if (check.Result != RecordingFileCheck::State::Unrepaired) RemoveRecordingMarker(path);
    return check;
}

bool RecordingTarget::Prepare(const QString& chosen, QString* error) {
    // Every Prepare starts from scratch, so a target can be prepared again without a previous
    // call's paths leaking in.
    chosen_ = chosen;
    writing_.clear();
    created_ = false;
    const QFileInfo info(chosen);
    // An empty name or a folder is refused before anything is created or marked.
    if (chosen.isEmpty() || info.isDir()) {
        if (error) *error = QStringLiteral("the file %1 cannot be written").arg(chosen);
        return false;
    }
    QString why;
    if (info.exists()) {
        writing_ = CreateNewRecordingFile(chosen, &why);
        // An empty path back from CreateNewRecordingFile means no side file could be made; `why`
        // then holds the reason.
        if (writing_.isEmpty()) {
            if (error) *error = QStringLiteral("the file %1 cannot be written: %2").arg(chosen, why);
            return false;
        }
    } else {
        // Created here, so a missing folder or missing rights show before
        // anything runs.
        QFile file(chosen);
        // NewOnly fails if the file appeared after the exists check above, so a file made
        // meanwhile is never truncated.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (error) *error = QStringLiteral("the file %1 cannot be written: %2").arg(chosen, file.errorString());
            return false;
        }
        created_ = true;
    }
    // The marker names the chosen file and the side file (empty when there is none); if it cannot
    // be written, Abandon removes whatever this call made.
    if (!WriteRecordingMarker(chosen, writing_, &why)) {
        Abandon();
        if (error) *error = QStringLiteral("the file %1 cannot be marked as being recorded: %2").arg(chosen, why);
        return false;
    }
    return true;
}

bool RecordingTarget::Commit(QString* error) {
    // Nothing to rename when the frames were written straight into the chosen file.
    if (writing_.isEmpty()) return true;
    // The C library's rename is used because QFile::rename returns false when the target name
    // exists, as the chosen file does here.
    if (std::rename(QFile::encodeName(writing_).constData(), QFile::encodeName(chosen_).constData()) != 0) {
        if (error) *error = QStringLiteral("the file %1 cannot be replaced: %2").arg(chosen_, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    writing_.clear();
    // From here on the recording is the chosen file itself. Should the
    // marker keep naming the new file, start-up finds that file gone and
    // mends the chosen one all the same.
    WriteRecordingMarker(chosen_, QString(), nullptr);
    return true;
}

void RecordingTarget::Abandon() {
    // Only files this target made are removed; a chosen file that existed before is left
    // untouched.
    if (!writing_.isEmpty()) QFile::remove(writing_);
    if (created_) QFile::remove(chosen_);
    RemoveRecordingMarker(chosen_);
    // Once reset, a later Commit returns true without renaming and a second Abandon removes
    // nothing.
    writing_.clear();
    created_ = false;
}

}  // namespace mivo
