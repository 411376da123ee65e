#pragma once
// The simulated microscope camera: a video capture device that shows a stage
// micrometer (see Micrometer.h), offered to the device monitor like any USB
// camera, so everything above the device layer runs its real code paths.
// Devices are plugged and unplugged at run time (tests do both) and have a
// snapshot button. All functions: user-interface thread.
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include "CameraControls.h"

#include <memory>

namespace mivo {

struct SimulatedCameraSpec {
    QString friendlyName = QStringLiteral("Simulated Microscope Camera");  // may be empty
    QString vendorId = QStringLiteral("c0de");   // 4 hex digits, no prefix; empty: none
    QString productId = QStringLiteral("0a01");  // 4 hex digits, no prefix; empty: none
    QList<QSize> sizes{{640, 480}, {1280, 1024}, {1920, 1080}};
    int frames_per_second = 30;
    // Opened by another program: streaming fails as soon as it starts.
    bool busy = false;
    // An input device that stands in for the snapshot button's, opened as a
    // real camera's would be (a node this user cannot open shows the
    // missing access rule). Empty: the button is pressed through
    // PressSimulatedSnapshotButton only.
    QString buttonNode;
};

// Makes the simulated device provider known to the device monitor and plugs
// one camera with the default spec. Call once, before the first camera
// component is created (main() does it for --simulated-camera). Returns the
// camera's id.
int EnableSimulatedCamera();

// Registers the provider without plugging anything (idempotent).
void RegisterSimulatedCameraProvider();
// Plugs a camera; returns its id (> 0).
int PlugSimulatedCamera(const SimulatedCameraSpec& spec = {});
// Unplugs a camera; a running stream from it fails at its next frame.
bool UnplugSimulatedCamera(int id);
void UnplugAllSimulatedCameras();
// The device path the camera is listed with ("usb#vid_c0de&pid_0a01#...").
QString SimulatedCameraPath(int id);
// The buttonNode of the simulated camera listed with devicePath; empty when
// it has none or no simulated camera has that path.
QString SimulatedCameraButtonNode(const QString& devicePath);

// Brightness, contrast (0..255, default 128) and exposure (-13..-1, default
// -6): the controls the camera offers; they change the picture.
struct SimulatedControls {
    int brightness = 128;
    int contrast = 128;
    int exposure = -6;
};
bool SetSimulatedControls(int id, const SimulatedControls& controls);
// Brightness, contrast, exposure automatic/manual (a menu; automatic uses
// the default exposure) and exposure, as a CameraControls of the camera
// listed with devicePath; null when no simulated camera has that path.
std::unique_ptr<CameraControls> SimulatedCameraControls(const QString& devicePath);
SimulatedControls GetSimulatedControls(int id);

// The camera's own snapshot button. Listeners learn which device path's
// button was pressed.
class SimulatedCameraButtons : public QObject {
    Q_OBJECT
public:
    static SimulatedCameraButtons& Instance();
signals:
    void SnapshotButtonPressed(const QString& devicePath);
};
bool PressSimulatedSnapshotButton(int id);

}  // namespace mivo
