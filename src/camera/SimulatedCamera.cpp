// The simulated camera: its hardware (which cameras are plugged), their
// device paths, their JPEG loops and spoiled frames as tests ask for them,
// and the snapshot button. The rest lives beside it by what it does:
//   SimulatedCameraProvider.cpp  the device provider, plugging, unplugging
//   SimulatedCameraSource.cpp    the GStreamer source element of a camera
//   SimulatedCameraFrames.cpp    the frames it draws or encodes
//   SimulatedCameraControls.cpp  its controls
#include "SimulatedCameraFrames.h"

#include "DeviceList.h"

#include <QMap>

namespace mivo {
namespace sim {

// Process-wide on purpose: this table stands for the system's device table.
// GStreamer registers the simulated device provider once per process, and its
// probe and start callbacks (class functions) are given no user data, so the
// only way for them to find the plugged cameras is a table of the process; the
// source elements that GStreamer creates by name find their camera the same
// way. Owning it elsewhere would need a provider per owner, which GStreamer's
// registry cannot hold (a factory name is registered once).
Hardware& Hw() {
    static Hardware hw;
    return hw;
}

std::shared_ptr<Camera> Find(int id) {
    auto& hw = Hw();
    std::scoped_lock lock(hw.mutex);
    auto it = hw.cameras.find(id);
    return it == hw.cameras.end() ? nullptr : it->second;
}

std::shared_ptr<Camera> FindByPath(const QString& devicePath) {
    std::vector<int> ids;
    {
        auto& hw = Hw();
        std::scoped_lock lock(hw.mutex);
        for (auto& [id, cam] : hw.cameras) ids.push_back(id);
    }
    for (int id : ids)
        if (SimulatedCameraPath(id) == devicePath) return Find(id);
    return nullptr;
}

}  // namespace sim

using namespace sim;

QString SimulatedCameraPath(int id) {
    auto cam = Find(id);
    if (!cam) return {};
    QMap<QString, QString> props{{QStringLiteral("device.path"), cam->node},
                                 {QStringLiteral("device.bus"), QStringLiteral("usb")},
                                 {QStringLiteral("device.serial"), cam->spec.serial.isEmpty() ? QStringLiteral("SIM%1").arg(id) : cam->spec.serial}};
    if (!cam->spec.vendorId.isEmpty()) props[QStringLiteral("device.vendor.id")] = cam->spec.vendorId;
    if (!cam->spec.productId.isEmpty()) props[QStringLiteral("device.product.id")] = cam->spec.productId;
    return DevicePathFromProperties(props);
}

QString SimulatedCameraButtonNode(const QString& devicePath) {
    auto cam = FindByPath(devicePath);
    return cam ? cam->spec.buttonNode : QString();
}

QList<QByteArray> SimulatedJpegFrames(int id, const QSize& size) {
    QList<QByteArray> out;
    auto cam = Find(id);
    if (!cam) return out;
    std::scoped_lock lock(cam->jpegMutex);
    for (const auto& loop : cam->jpegLoops)
        if (loop->width == size.width() && loop->height == size.height())
            for (const auto& frame : loop->frames)
                out.append(QByteArray(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size())));
    return out;
}

bool SendSimulatedCorruptFrames(int id, int count) {
    auto cam = Find(id);
    if (!cam || count < 0) return false;
    cam->corruptFrames = count;
    return true;
}

// Process-wide like the device table above: a press is made on a plugged
// camera by its id, as a real button is pressed on the device, and every
// component watching that device path hears it, as all readers of an input
// device do. It holds no state of its own, only the signal.
SimulatedCameraButtons& SimulatedCameraButtons::Instance() {
    static SimulatedCameraButtons buttons;
    return buttons;
}

bool PressSimulatedSnapshotButton(int id) {
    auto cam = Find(id);
    if (!cam) return false;
    emit SimulatedCameraButtons::Instance().SnapshotButtonPressed(SimulatedCameraPath(id));
    return true;
}

}  // namespace mivo
