#pragma once
// The simulated microscope camera: a video capture device that shows a stage
// micrometer (see Micrometer.h), offered to the device monitor like any USB
// camera, so everything above the device layer runs its real code paths.
// Devices are plugged and unplugged at run time (tests do both) and have a
// snapshot button. All functions: user-interface thread.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include "CameraControls.h"
#include "CameraProperties.h"

#include <memory>
#include <optional>

namespace mivo {

// The controls of a typical UVC camera: brightness -64..64 (default 0),
// contrast 0..95 (32), an exposure menu offering only manual (1) and
// aperture priority (3, the default), exposure time 3..2047 in 100 us (250).
QList<CameraControl> DefaultSimulatedControls();

// An MJPEG format of the camera: frame size and rate.
struct SimulatedJpegFormat {
    QSize size;
    int frames_per_second = 30;
};

struct SimulatedCameraSpec {
    QString friendlyName = QStringLiteral("Simulated Microscope Camera");  // may be empty
    QString vendorId = QStringLiteral("c0de");   // 4 hex digits, no prefix; empty: none
    QString productId = QStringLiteral("0a01");  // 4 hex digits, no prefix; empty: none
    QString serial;  // the USB serial number; empty: "SIM" + the camera's id
    QList<QSize> sizes{{640, 480}, {1280, 1024}, {1920, 1080}};
    int frames_per_second = 30;
    // Its MJPEG formats, listed after the YUY2 ones, as a USB 2.0 camera
    // offers them; frames are baseline JPEG with this chroma subsampling
    // (TJSAMP_422 or TJSAMP_420 of TurboJPEG).
    QList<SimulatedJpegFormat> jpegFormats{
        {{640, 480}, 30}, {{1280, 720}, 30}, {{1920, 1080}, 30}, {{2592, 1944}, 15}};
    int jpegSubsampling = 1;  // TJSAMP_422
    // Opened by another program: streaming fails as soon as it starts.
    bool busy = false;
    // The controls it offers. Brightness, contrast and exposure change the
    // picture. Integers written are rounded to the step and clamped, as the
    // kernel does; a menu value not listed is refused.
    QList<CameraControl> controls = DefaultSimulatedControls();
    bool refuseControlWrites = false;  // every control write fails
    // Each control write waits until OpenSimulatedControlGate (a hung USB
    // transfer); the writing thread blocks, nothing else.
    bool holdControlWrites = false;
    // An input device that stands in for the snapshot button's, opened as a
    // real camera's would be (a node this user cannot open shows the
    // missing access rule). Empty: the button is pressed through
    // PressSimulatedSnapshotButton only.
    QString buttonNode;
};

// Makes the simulated device provider known to the device monitor and plugs
// one camera with the default description. Call once, before the first camera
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

// The camera's controls as a CameraControls handle of the camera listed with
// devicePath; null when no simulated camera has that path. Exposure time is
// inactive while the exposure menu is not manual.
std::unique_ptr<CameraControls> SimulatedCameraControls(const QString& devicePath);
// Another program changes a control: every open handle hears of it (value,
// and the flags of the exposure time when the exposure menu changes). False
// when the camera or control is unknown or the value is refused.
bool SetSimulatedControl(int id, unsigned control, int value);
std::optional<int> GetSimulatedControl(int id, unsigned control);
// Every write the camera accepted through a handle, in order; cleared by
// ClearSimulatedControlLog.
QList<ControlWrite> SimulatedControlLog(int id);
void ClearSimulatedControlLog(int id);
// The JPEG frames of the given size the camera sends in turn; empty until a
// stream of that size has started.
QList<QByteArray> SimulatedJpegFrames(int id, const QSize& size);
// The next count JPEG frames arrive spoiled, as over a bad cable: in turn
// cut short, without their start marker, ended inside their picture data.
bool SendSimulatedCorruptFrames(int id, int count);
// Lets held writes through, and every later one (holdControlWrites).
bool OpenSimulatedControlGate(int id);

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
