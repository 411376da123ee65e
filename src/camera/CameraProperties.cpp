/*
 * Looks up a property's camera controls by id in the listed controls and turns them into a
 * PropertyRange with a non-inverted span, a step of at least one and a default snapped into that
 * span. For exposure it also records which items of the automatic/manual menu the camera offers.
 * ModeWrites then turns a range and a chosen mode into the ordered control writes. Snap hands its
 * rounding to RoundToControl, so ranges and controls round the same way.
 */
#include "CameraProperties.h"

namespace mivo {
namespace {

// Returns the first control with the id, as a pointer into the list, or null when none matches;
// the pointer lasts only as long as the list is unchanged.
const CameraControl* Find(const QList<CameraControl>& controls, unsigned id) {
    for (const CameraControl& c : controls)
        if (c.id == id) return &c;
    return nullptr;
}

bool Offers(const CameraControl& menu, int value) {
    for (const auto& item : menu.menu)
        if (item.first == value) return true;
    return false;
}

PropertyRange RangeOf(const CameraControl& c) {
    PropertyRange r;
    r.valueId = c.id;
    r.minimum = c.minimum;
    // An inverted report such as minimum 10, maximum 5 becomes the range 10..10.
    r.maximum = std::max(c.minimum, c.maximum);
    // A step of zero or below becomes 1.
    r.step = c.step > 0 ? c.step : 1;
    r.defaultValue = c.defaultValue;
    r.defaultValue = r.Snap(c.defaultValue);  // some drivers report a default outside the range
    return r;
}

}  // namespace

// Only the bounds and step are filled in, so only those fields can affect the rounding.
int PropertyRange::Snap(int value) const {
    CameraControl c;
    c.minimum = minimum;
    c.maximum = maximum;
    c.step = step;
    return RoundToControl(c, value);
}

std::optional<PropertyRange> ProcAmpRange(const QList<CameraControl>& controls, int property) {
    // Any other property number maps to id 0, which skips the lookup and yields no range.
    const unsigned id = property == kPropertyBrightness ? kControlBrightness
                        : property == kPropertyContrast ? kControlContrast
                                                        : 0;
    const CameraControl* c = id ? Find(controls, id) : nullptr;
    if (!c || c->kind != CameraControl::Kind::Integer || c->readOnly) return std::nullopt;
    return RangeOf(*c);
}

std::optional<PropertyRange> CameraControlRange(const QList<CameraControl>& controls, int property) {
    if (property != kPropertyExposure) return std::nullopt;
    const CameraControl* time = Find(controls, kControlExposureAbsolute);
    if (!time || time->kind != CameraControl::Kind::Integer || time->readOnly) return std::nullopt;
    PropertyRange r = RangeOf(*time);
    const CameraControl* menu = Find(controls, kControlExposureAuto);
    if (!menu || menu->kind != CameraControl::Kind::Menu || menu->readOnly) {
        r.flags = kModeFlagManual;  // the time alone: always manual
        return r;
    }
    r.modeId = menu->id;
    // Aperture priority is the automatic mode of cameras without "0".
    if (Offers(*menu, 0))
        r.automaticValue = 0;
    else if (Offers(*menu, 3))
        r.automaticValue = 3;
    // A menu offering items 1 and 3 gives automatic 3, manual 1 and both flags. A menu offering
    // none of 0, 1 and 3 leaves both values at -1 and flags at 0, so ModeWrites returns nothing
    // for either mode.
    if (Offers(*menu, 1)) r.manualValue = 1;
    if (r.automaticValue >= 0) r.flags |= kModeFlagAutomatic;
    if (r.manualValue >= 0) r.flags |= kModeFlagManual;
    return r;
}

QList<ControlWrite> ModeWrites(const PropertyRange& range, int modeFlag, int value) {
    if (!(range.flags & modeFlag)) return {};
    // Automatic writes the menu item only and leaves the value control as it is.
    if (modeFlag == kModeFlagAutomatic) return {{range.modeId, range.automaticValue}};
    QList<ControlWrite> writes;
    // With no menu, modeId is 0 and only the snapped value is written.
    if (range.modeId) writes.append({range.modeId, range.manualValue});
    writes.append({range.valueId, range.Snap(value)});
    return writes;
}

}  // namespace mivo
