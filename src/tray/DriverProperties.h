#pragma once
// The camera driver's properties as camtray knows them: two sets (A, B) of
// numbered 32-bit values. Get gives the value, -1 when there is no camera and
// 0 when the driver refuses; Set writes one and skips it without a camera.
#include <QString>
#include <map>
#include <vector>

namespace camtray {

enum class PropSet { A, B };

namespace prop {
// Set A
inline constexpr int kStillSize = 2;     // 1 to 13
inline constexpr int kDriverMode = 7;    // 2 hides effects, zoom and face tracking
inline constexpr int kEffect = 8;        // 0 to 26
inline constexpr int kWidth = 10;        // width delivered now
inline constexpr int kCapabilities = 12; // bits below
inline constexpr int kAllStills = 19;    // non-zero: every still size offered
inline constexpr int kZoomBlocked = 25;  // > 0: zoom and face tracking unusable now
// Set B
inline constexpr int kPanLeft = 1, kPanUp = 3, kPanRight = 5, kPanDown = 7;
inline constexpr int kZoomLevel = 8;     // 0 to 86
inline constexpr int kPanLimits = 10;
inline constexpr int kZoomMode = 11;     // 0 off, 1 zoom, 2 face tracking
inline constexpr int kFaceTracking = 13; // non-zero: available
inline constexpr int kOrientation = 18;  // 1 mirrored, 2 upside down

inline constexpr int kCapPropertyPages = 1, kCapEffects = 2, kCapZoom = 4;
inline constexpr int kMaxZoomLevel = 86;
inline constexpr int kNoCamera = -1;
}  // namespace prop

// One adjustable control of the camera, for camtray's property window.
struct ControlInfo {
    enum Kind { Integer, Boolean, Menu, Button };
    unsigned Id = 0;
    QString Name;
    Kind Type = Integer;
    int Minimum = 0, Maximum = 0, Step = 1, Default = 0, Value = 0;
    std::vector<std::pair<int, QString>> MenuItems;  // value, caption
    bool ReadOnly = false;
};

class DriverProperties {
public:
    virtual ~DriverProperties() = default;
    // The device node the operations go to; empty when no camera is attached.
    virtual void SetNode(const QString& node) = 0;
    virtual int Get(PropSet set, int id) = 0;
    virtual void Set(PropSet set, int id, int value) = 0;
    // Takes one still picture at the size last written; false when refused.
    virtual bool TriggerStill() = 0;
    // The effect values (0 to 26) the camera has, and whether it takes still
    // pictures at chosen sizes at all.
    virtual std::vector<int> Effects() = 0;
    virtual bool HasStills() = 0;
    // Keeps the device open between operations while `on` (the zoom window).
    virtual void Hold(bool on) = 0;
    // The controls for the property window.
    virtual std::vector<ControlInfo> Controls() = 0;
    virtual bool SetControl(unsigned id, int value) = 0;
};

}  // namespace camtray
