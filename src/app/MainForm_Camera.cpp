// The main window's questions to the camera component about snapshots and
// playback, in one place.
#include "MainForm.h"
#include "VideoCameraDS.h"

namespace mivo {

// The component cannot give frames to snapshots nor play files yet.
bool TMainForm::CameraCanSnapShot() { return false; }
bool TMainForm::CameraOpenPlayer(const QString&) { return false; }
bool TMainForm::CameraPlayerAtEnd() { return false; }

}  // namespace mivo
