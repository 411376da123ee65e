#pragma once
// The adjustable properties of a camera (brightness, contrast, exposure and
// whatever else its driver offers), behind one small interface: a V4L2 back
// end for real devices and the simulated camera's own. No widgets.
// User-interface thread.
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace mivo {

// Control identifiers: the V4L2 values, used by every back end.
inline constexpr unsigned kControlBrightness = 0x00980900;
inline constexpr unsigned kControlContrast = 0x00980901;
inline constexpr unsigned kControlExposureAuto = 0x009a0901;      // menu: 0 automatic, 1 manual
inline constexpr unsigned kControlExposureAbsolute = 0x009a0902;  // integer

struct CameraControl {
    enum class Kind { Integer, Boolean, Menu, Button };
    unsigned id = 0;
    QString name;
    Kind kind = Kind::Integer;
    int minimum = 0, maximum = 0, step = 1, defaultValue = 0;
    QList<std::pair<int, QString>> menu;  // Menu: value and caption of each item
    bool readOnly = false;
};

class CameraControls {
public:
    virtual ~CameraControls() = default;
    // Every control the device offers, in the driver's order.
    virtual QList<CameraControl> List() const = 0;
    virtual std::optional<int> Get(unsigned id) const = 0;
    // False when the device refused the value.
    virtual bool Set(unsigned id, int value) = 0;
};

// The controls of a V4L2 device node ("/dev/video0"); null when it cannot be
// opened.
std::unique_ptr<CameraControls> OpenV4l2Controls(const QString& node);

}  // namespace mivo
