#pragma once
// What becomes of a recording's file once the recording is over, and of the
// program's own recordings that an earlier run left unfinished. No widgets.
//
// A recording that ended without its end-of-stream (a write failure, a
// finish that timed out, the program killed) leaves a file without index;
// it is repaired in place (AviRepair.h). A file into which not one frame was
// written is removed after a failure: it holds nothing to keep.
// Thread rule: reentrant; one call per file at a time.
#include "AviRepair.h"  // RepairOwnRecording

#include <QString>

#include <cstdint>

namespace mivo {

struct RecordingFileCheck {
    enum class State {
        Complete,    // finished as it should be
        Repaired,    // it was unfinished and is repaired now
        Removed,     // it held no frame and was removed
        Unrepaired,  // unfinished and could not be repaired (Error says why)
    };
    State Result = State::Complete;
    std::int64_t Frames = 0;
    QString Error;
};

// Settles the file of a recording that just ended. With removeEmpty (after a
// failure) a file holding no frame is removed.
RecordingFileCheck SettleRecordingFile(const QString& path, bool removeEmpty);

}  // namespace mivo
