// The main window's questions to the camera component about snapshots and
// playback, in one place.
#include "MainForm.h"
#include "CameraState.h"
#include "VideoCameraDS.h"

namespace mivo {

bool TMainForm::CameraCanSnapShot() { return VideoCameraDS1->GetCanSnapShot(); }

bool TMainForm::CameraSnapShot(QImage& frame) {
    return VideoCameraDS1->VideoSnapShot(frame, SnapshotFromRenderer, 0);
}

void TMainForm::StillButtonPressed() {
    // The component has taken the frame; the gallery timer finishes it.
    MainPicture = VideoCameraDS1->StillButtonPicture;
    State.StillPending = true;
}

void TMainForm::ClearStillPending() {
    State.StillPending = false;
    CamState().StillPending = false;
}

bool TMainForm::CameraOpenPlayer(const QString& file) { return VideoCameraDS1->OpenPlayer(file); }
bool TMainForm::CameraPlayerAtEnd() { return VideoCameraDS1->GetPlayerEndState(); }

}  // namespace mivo
