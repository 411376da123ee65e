#pragma once
// The three image properties of the video control tool bar, by their
// property numbers, over the camera's controls: brightness (0) and contrast
// (1) of the video amplifier, exposure (4) of the camera control with its
// automatic/manual switch. What to write for each step lives here; the
// camera component does the writing. No widgets.
#include <QList>
#include <optional>

#include "CameraControls.h"

namespace mivo {

inline constexpr int kPropertyBrightness = 0;
inline constexpr int kPropertyContrast = 1;
inline constexpr int kPropertyExposure = 4;
// Modes a property can be put in (and the capability flags offering them).
inline constexpr int kModeFlagAutomatic = 1;
inline constexpr int kModeFlagManual = 2;

// One property's range answer, taken from its controls.
struct PropertyRange {
    unsigned valueId = 0;  // the control holding the value
    int minimum = 0, maximum = 0, step = 1, defaultValue = 0;
    // Modes offered (kModeFlag...); 0 for the amplifier, which has none.
    int flags = 0;
    unsigned modeId = 0;                        // the automatic/manual menu; 0 when there is none
    int automaticValue = -1, manualValue = -1;  // its items for the two modes
    // value clamped into the range and put on minimum + k * step.
    int Snap(int value) const;
};

// The amplifier's property (brightness, contrast); none for other numbers or
// when the camera lacks the control.
std::optional<PropertyRange> ProcAmpRange(const QList<CameraControl>& controls, int property);
// The camera control's property (exposure): needs the exposure time; the
// automatic/manual menu, when there is one, gives the modes, otherwise only
// manual is offered.
std::optional<PropertyRange> CameraControlRange(const QList<CameraControl>& controls, int property);

struct ControlWrite {
    unsigned id = 0;
    int value = 0;
    bool operator==(const ControlWrite&) const = default;
};
// The writes that put a property into a mode: automatic writes the mode
// only; manual writes the mode (when the camera has the switch), then value.
// Empty when the mode is not offered.
QList<ControlWrite> ModeWrites(const PropertyRange& range, int modeFlag, int value);

}  // namespace mivo
