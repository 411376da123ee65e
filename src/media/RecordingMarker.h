#pragma once
// The marker of a recording in progress, and mending at start-up the
// recordings that a process ended without finishing. No widgets.
//
// While a recording runs, a small hidden file lies beside it,
// ".<file name>.recording", naming the process that writes it (process id,
// its start time and the boot it runs in) and, while the recording has not
// started yet, the new file its frames go to. The marker goes once the file
// is finished. A file without a marker is never changed, nor one whose
// marker names a process that still runs (another copy of the program
// writing into the same folder).
//
// Thread rule: reentrant; one call per recording at a time.
#include "AviRepair.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace mivo {

QString RecordingMarkerPath(const QString& recording);

// Who wrote a marker.
struct MarkerOwner {
    std::int64_t Pid = 0;
    std::uint64_t Started = 0;  // clock ticks after boot, from /proc/<pid>/stat
    QByteArray Boot;            // the kernel's boot id
    bool operator==(const MarkerOwner&) const = default;
};
MarkerOwner ThisProcess();
// True while that very process runs (a reused process id does not count).
bool OwnerIsRunning(const MarkerOwner& owner);

struct RecordingMarker {
    MarkerOwner Owner;
    QString Writing;  // the new file the frames go to before it replaces the recording; empty when it is the recording
};
// The marker's text, and reading it back (false for a text that is not one).
QByteArray FormatRecordingMarker(const RecordingMarker& marker);
bool ParseRecordingMarker(const QByteArray& text, RecordingMarker* marker);

// Writes the marker of a recording this process starts (replacing an older
// one of its own). False with the reason when it cannot be written.
bool WriteRecordingMarker(const QString& recording, const QString& writing, QString* error);
void RemoveRecordingMarker(const QString& recording);

// Creates the new, empty file a recording into an existing file writes
// until it has started: hidden, beside the recording, never listed as a
// video. Empty (with the reason) when it cannot be made.
QString CreateNewRecordingFile(const QString& recording, QString* error);
// True for a name CreateNewRecordingFile could have given for `recording`.
bool IsNewRecordingFileOf(const QString& path, const QString& recording);

// What became of one unfinished recording found at start-up.
struct RecoveredRecording {
    QString File;
    AviRepairOutcome Outcome = AviRepairOutcome::Failed;
    std::int64_t Frames = 0;
    double Seconds = 0;  // of pictures kept
    QString Error;       // why it was refused or failed
};

// Looks in the folders for markers whose process has ended and mends their
// recordings. A repaired, complete or refused file loses its marker; one whose
// repair could not be written keeps it and is tried again next time. A new
// file that never replaced its recording is removed when it holds no frame,
// else it is mended and replaces the recording, as the user asked. Files
// already complete are not reported.
std::vector<RecoveredRecording> RecoverUnfinishedRecordings(const QStringList& folders);

}  // namespace mivo
