// The main window's questions to the camera component about snapshots and
// playback, in one place.
#include "MainForm.h"
#include "VideoCameraDS.h"

namespace mivo {

bool TMainForm::CameraCanSnapShot() { return VideoCameraDS1->GetCanSnapShot(); }

bool TMainForm::CameraSnapShot(QImage& frame) {
    return VideoCameraDS1->VideoSnapShot(frame, SnapshotFromRenderer, 0);
}

void TMainForm::StillButtonPressed() {
    // The component has taken the frame and set StillPending; the gallery
    // timer puts it into the main view, after the save question.
    PendingStill = VideoCameraDS1->Session().StillButtonPicture;
}

void TMainForm::ClearStillPending() {
    VideoCameraDS1->Session().StillPending = false;
    PendingStill = QImage();
}

bool TMainForm::CameraOpenPlayer(const QString& file) { return VideoCameraDS1->OpenPlayer(file); }
bool TMainForm::CameraPlayerAtEnd() { return VideoCameraDS1->GetPlayerEndState(); }

}  // namespace mivo
