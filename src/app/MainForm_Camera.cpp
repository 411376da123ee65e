// The main window's questions to the camera component about snapshots and
// playback, in one place.
#include "MainForm.h"
#include "VideoCameraDS.h"

namespace mivo {

// Until the component grabs frames for snapshots, a snapshot is the last
// frame the live view showed.
bool TMainForm::CameraCanSnapShot() { return State.CameraConnected && !VideoCameraDS1->GetStreamImage().isNull(); }

bool TMainForm::CameraSnapShot(QImage& frame) {
    if (!State.CameraConnected) return false;
    const QImage shown = VideoCameraDS1->GetStreamImage();
    if (shown.isNull()) return false;
    frame = shown.convertToFormat(QImage::Format_BGR888);
    return true;
}

// The component cannot play files yet.
bool TMainForm::CameraOpenPlayer(const QString&) { return false; }
bool TMainForm::CameraPlayerAtEnd() { return false; }

}  // namespace mivo
