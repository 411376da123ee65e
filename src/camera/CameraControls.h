#pragma once
// The adjustable properties of a camera (brightness, contrast, exposure and
// whatever else its driver offers), behind one small interface: a V4L2 back
// end for real devices and the simulated camera's own. No widgets.
// List, Get and Watch: user-interface thread. Set and Gone may also be called
// from one writer thread (see ControlWriter.h) while the user-interface
// thread reads.
#include <QList>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace mivo {

// Control identifiers: the V4L2 values, used by every back end.
inline constexpr unsigned kControlBrightness = 0x00980900;
inline constexpr unsigned kControlContrast = 0x00980901;
// A menu whose items are the driver's choice: 0 automatic, 1 manual, 2
// shutter priority, 3 aperture priority. Many UVC cameras offer only 1 and 3,
// so automatic is whichever of 0 and 3 the camera lists.
inline constexpr unsigned kControlExposureAuto = 0x009a0901;
inline constexpr unsigned kControlExposureAbsolute = 0x009a0902;  // integer

struct CameraControl {
    enum class Kind { Integer, Boolean, Menu, Button };
    unsigned id = 0;
    QString name;
    Kind kind = Kind::Integer;
    int minimum = 0, maximum = 0, step = 1, defaultValue = 0;
    QList<std::pair<int, QString>> menu;  // Menu: value and caption of each item
    bool readOnly = false;
    // Offered but without effect now (exposure time while exposure is
    // automatic); writing it may be refused.
    bool inactive = false;
};

// What the driver makes of an integer written to c: clamped to the range,
// then rounded to the nearest minimum + k * step (the kernel's rule).
inline int RoundToControl(const CameraControl& c, int value) {
    const std::int64_t v = std::clamp<std::int64_t>(value, c.minimum, c.maximum);
    const std::int64_t step = c.step > 0 ? c.step : 1;
    const std::int64_t offset = (v - c.minimum + step / 2) / step * step;
    std::int64_t rounded = c.minimum + offset;
    if (rounded > c.maximum) rounded -= step;
    return int(rounded);
}

// A control changed outside this handle: another program, or the driver
// itself (exposure time turning inactive when exposure becomes automatic).
struct ControlChange {
    enum : unsigned { Value = 1, Flags = 2, Range = 4 };
    unsigned id = 0;
    unsigned what = 0;  // which of Value, Flags, Range changed
    CameraControl control;  // its range and flags after the change
    int value = 0;
};

class CameraControls {
public:
    virtual ~CameraControls() = default;
    // Every control the device offers, in the driver's order.
    virtual QList<CameraControl> List() const = 0;
    virtual std::optional<int> Get(unsigned id) const = 0;
    // False when the device refused the value.
    virtual bool Set(unsigned id, int value) = 0;
    // The device is gone (unplugged): every later call fails.
    virtual bool Gone() const = 0;
    // Reports changes made outside this handle to onChange, and onLost once
    // when the device stops answering (after which nothing more is
    // reported). Both run on the user-interface thread. A new call
    // replaces the callbacks; null callbacks stop the reports.
    virtual void Watch(std::function<void(const ControlChange&)> onChange, std::function<void()> onLost) = 0;
};

// The controls of a V4L2 device node ("/dev/video0"); null when it cannot be
// opened.
std::unique_ptr<CameraControls> OpenV4l2Controls(const QString& node);

}  // namespace mivo
