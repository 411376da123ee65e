// How a recording ends besides the Stop button: the disk filling up, and what
// becomes of the file after a failure or a finish that did not complete.
#include "RecordingFile.h"
#include "VideoCameraDS.h"

#include <QTimer>

namespace mivo {

void TVideoCameraDS::OnDiskNearlyFull(const QString& fileName) {
    if (GraphKind != 1) return;
    // Stopped as the Stop button stops it: end-of-stream, a complete file.
    VideoCaptureAviStop();
    emit RecordingFailed(QStringLiteral("the disk is nearly full"));
    QTimer::singleShot(0, this, [this, fileName] {
        emit RecordingMessage(QStringLiteral("DiskNearlyFull_MsgBox"), fileName, QString());
    });
}

void TVideoCameraDS::SettleRecording(const QString& why, bool failed) {
    const QString file = request_.fileName;
    if (file.isEmpty()) return;
    const RecordingFileCheck check = SettleRecordingFile(file, failed);
    QString key;
    QString detail = why;
    switch (check.Result) {
    case RecordingFileCheck::State::Complete:
        if (failed) key = QStringLiteral("RecordingBroken_MsgBox");
        break;
    case RecordingFileCheck::State::Repaired:
        key = failed ? QStringLiteral("RecordingBroken_MsgBox") : QStringLiteral("RecordingNotFinished_MsgBox");
        break;
    case RecordingFileCheck::State::Removed: key = QStringLiteral("RecordingLost_MsgBox"); break;
    case RecordingFileCheck::State::Unrepaired:
        key = QStringLiteral("RecordingNotRepaired_MsgBox");
        detail = check.Error;
        break;
    }
    if (key.isEmpty()) return;
    // Told once the recording state is cleared everywhere.
    QTimer::singleShot(0, this, [this, key, file, detail] { emit RecordingMessage(key, file, detail); });
}

}  // namespace mivo
