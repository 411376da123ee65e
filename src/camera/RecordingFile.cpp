#include "RecordingFile.h"

#include "AviRepair.h"

#include <QFile>
#include <QFileInfo>

namespace mivo {

RecordingFileCheck SettleRecordingFile(const QString& path, bool removeEmpty) {
    RecordingFileCheck check;
    const QFileInfo info(path);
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
    if (removeEmpty && check.Frames == 0 && QFile::remove(path)) check.Result = RecordingFileCheck::State::Removed;
    return check;
}

}  // namespace mivo
