#pragma once
// What becomes of a recording's file once the recording is over, and how the
// file is made before it starts. No widgets.
//
// A recording that ended without its end-of-stream (a write failure, a
// finish that timed out, the program killed) leaves a file without index;
// it is repaired in place (AviRepair.h). A file into which not one frame was
// written is removed after a failure: it holds nothing to keep.
// Thread rule: reentrant; one call per file at a time.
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
// failure) a file holding no frame is removed. The marker of the recording
// goes unless the file stays unfinished.
RecordingFileCheck SettleRecordingFile(const QString& path, bool removeEmpty);

// The file a recording writes, from before its pipeline is built until it
// runs. The marker (RecordingMarker.h) is written first. A chosen file that
// exists is left as it is until the recording has started: the frames go to
// a new file beside it, which replaces it then. A start that fails leaves
// the chosen file as it was, and no marker.
class RecordingTarget {
public:
    // False (with the reason) when the marker or the file cannot be made.
    bool Prepare(const QString& chosen, QString* error);
    // Where the frames go.
    QString WritingPath() const { return writing_.isEmpty() ? chosen_ : writing_; }
    // The recording runs: the new file takes the chosen name. The file being
    // written keeps its descriptor, so nothing is lost by the rename.
    bool Commit(QString* error);
    // The start failed.
    void Abandon();

private:
    QString chosen_;
    QString writing_;  // the new file, when the chosen one existed
    bool created_ = false;  // the chosen file did not exist before
};

}  // namespace mivo
