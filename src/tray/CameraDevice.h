#pragma once
// Finding the camera and its live state. The Linux back end reads sysfs only
// (no device is opened on a tick); tests point it at a tree of their own.
#include <QString>

namespace camtray {

struct DeviceState {
    bool Present = false;
    bool Capturing = false;
    QString Node;  // "/dev/videoN" when present
};

class CameraDevice {
public:
    virtual ~CameraDevice() = default;
    // The camera whose name begins like `name` (first 24 characters).
    virtual DeviceState Find(const QString& name) = 0;
};

// The first video4linux node (by number) whose "name" matches in its first
// 24 characters and whose "index" is 0 (the capture node, not the metadata
// one). It captures while its USB device's video streaming interface (class
// 0e, subclass 02) has an alternate setting other than 0: true for cameras
// that stream isochronously, never for those using bulk transfer.
class SysfsCameraDevice : public CameraDevice {
public:
    explicit SysfsCameraDevice(QString root = QStringLiteral("/sys")) : root_(std::move(root)) {}
    DeviceState Find(const QString& name) override;

private:
    QString root_;
};

inline constexpr int kNameMatchLength = 24;

}  // namespace camtray
