/*
 * Holds the camera's control table and current values, and applies V4L2-style validation and
 * dependency rules. Check normalises or rejects a value without changing state. Set then stores a
 * value and reports which controls changed value or flags. Flags derives INACTIVE on demand from
 * kDependencies and the master's current value, so no inactive state is stored. Reset restores
 * defaults, and Remove drops a control entirely.
 */
#include "UvcControls.h"

#include <algorithm>
#include <cerrno>

namespace uvcemu {

namespace {
// Class controls report both read-only and write-only. Check rejects them before looking at the
// flags.
constexpr uint32_t kClassFlags = V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_WRITE_ONLY;
constexpr int32_t kAutoExposureManual = V4L2_EXPOSURE_MANUAL;  // 1

// The control whose value makes another one inactive, with the value that does.
struct Dependency {
    // control is the dependent, and master is the control whose value decides whether the
    // dependent is active.
    uint32_t control, master;
    bool inactiveWhenManual;  // inactive while the master is manual rather than automatic
};
// Both dependents become inactive while their master is automatic.
constexpr Dependency kDependencies[] = {
    {V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE, false},
    {V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_EXPOSURE_AUTO, false},
};

// Auto exposure is a menu in which only the manual item counts as manual. Every other master is a
// boolean that is automatic when nonzero. For example, exposure auto at 3 is automatic, and at 1
// it is not.
bool MasterIsAuto(uint32_t master, int32_t value) {
    return master == V4L2_CID_EXPOSURE_AUTO ? value != kAutoExposureManual : value != 0;
}
}  // namespace

// Fields follow Control's order: id, name, type, minimum, maximum, step, default, fixed flags,
// then optional menu items.
ControlSet::ControlSet() {
    controls_ = {
        {V4L2_CID_USER_CLASS, "User Controls", V4L2_CTRL_TYPE_CTRL_CLASS, 0, 0, 0, 0, kClassFlags},
        {V4L2_CID_BRIGHTNESS, "Brightness", V4L2_CTRL_TYPE_INTEGER, -64, 64, 1, 0, 0},
        {V4L2_CID_CONTRAST, "Contrast", V4L2_CTRL_TYPE_INTEGER, 0, 64, 1, 32, 0},
        {V4L2_CID_SATURATION, "Saturation", V4L2_CTRL_TYPE_INTEGER, 0, 128, 1, 64, 0},
        {V4L2_CID_HUE, "Hue", V4L2_CTRL_TYPE_INTEGER, -40, 40, 1, 0, 0},
        {V4L2_CID_AUTO_WHITE_BALANCE, "White Balance, Automatic", V4L2_CTRL_TYPE_BOOLEAN, 0, 1, 1, 1,
         V4L2_CTRL_FLAG_UPDATE},
        {V4L2_CID_GAMMA, "Gamma", V4L2_CTRL_TYPE_INTEGER, 72, 500, 1, 100, 0},
        {V4L2_CID_GAIN, "Gain", V4L2_CTRL_TYPE_INTEGER, 0, 100, 1, 0, 0},
        {V4L2_CID_POWER_LINE_FREQUENCY, "Power Line Frequency", V4L2_CTRL_TYPE_MENU, 0, 2, 1, 1, 0,
         {{0, "Disabled"}, {1, "50 Hz"}, {2, "60 Hz"}}},
        {V4L2_CID_WHITE_BALANCE_TEMPERATURE, "White Balance Temperature", V4L2_CTRL_TYPE_INTEGER, 2800, 6500, 1,
         4600, 0},
        {V4L2_CID_SHARPNESS, "Sharpness", V4L2_CTRL_TYPE_INTEGER, 0, 6, 1, 3, 0},
        {V4L2_CID_BACKLIGHT_COMPENSATION, "Backlight Compensation", V4L2_CTRL_TYPE_INTEGER, 0, 2, 1, 1, 0},
        // The colour effects of a camera with effects (a vendor extension
        // unit mapped onto the standard menu); items it lacks are gaps.
        {V4L2_CID_COLORFX, "Color Effects", V4L2_CTRL_TYPE_MENU, 0, 4, 1, 0, 0,
         {{0, "None"}, {1, "Black & White"}, {2, "Sepia"}, {3, "Negative"}, {4, "Emboss"}}},
        {V4L2_CID_CAMERA_CLASS, "Camera Controls", V4L2_CTRL_TYPE_CTRL_CLASS, 0, 0, 0, 0, kClassFlags},
        {V4L2_CID_EXPOSURE_AUTO, "Auto Exposure", V4L2_CTRL_TYPE_MENU, 0, 3, 1, 3, V4L2_CTRL_FLAG_UPDATE,
         {{1, "Manual Mode"}, {3, "Aperture Priority Mode"}}},
        {V4L2_CID_EXPOSURE_ABSOLUTE, "Exposure Time, Absolute", V4L2_CTRL_TYPE_INTEGER, 3, 2047, 1, 250, 0},
        // A camera with an optical zoom and a pan/tilt stage reports them as
        // absolute positions only: pan and tilt in arc seconds, one step a
        // degree.
        {V4L2_CID_PAN_ABSOLUTE, "Pan, Absolute", V4L2_CTRL_TYPE_INTEGER, -36000, 36000, 3600, 0, 0},
        {V4L2_CID_TILT_ABSOLUTE, "Tilt, Absolute", V4L2_CTRL_TYPE_INTEGER, -36000, 36000, 3600, 0, 0},
        {V4L2_CID_ZOOM_ABSOLUTE, "Zoom, Absolute", V4L2_CTRL_TYPE_INTEGER, 100, 400, 1, 100, 0},
    };
    // Values are seeded from the defaults only after the whole table exists, because Reset walks
    // controls_.
    Reset();
}

void ControlSet::Reset() {
    // Clearing first also drops any values stored for ids that Set accepted but the table no
    // longer has.
    values_.clear();
    // Class controls hold no value, so Value reports 0 for them.
    for (const Control& c : controls_)
        if (c.type != V4L2_CTRL_TYPE_CTRL_CLASS) values_[c.id] = c.defaultValue;
}

void ControlSet::Remove(uint32_t id) {
    // The control is removed from both the table and the value map, so Find, Next and Value all
    // stop seeing it.
    std::erase_if(controls_, [id](const Control& c) { return c.id == id; });
    values_.erase(id);
}

// This is a linear scan. It returns a pointer into controls_, which Remove invalidates.
const Control* ControlSet::Find(uint32_t id) const {
    for (const Control& c : controls_)
        if (c.id == id) return &c;
    return nullptr;
}

// The result does not depend on vector order: it is the smallest id strictly greater than id. For
// example, Next(0) yields the user class control.
const Control* ControlSet::Next(uint32_t id) const {
    const Control* best = nullptr;
    for (const Control& c : controls_)
        if (c.id > id && (!best || c.id < best->id)) best = &c;
    return best;
}

uint32_t ControlSet::Flags(const Control& c) const {
    uint32_t flags = c.flags;
    // With inactiveWhenManual false, the dependent is inactive while the master is automatic. At
    // the defaults, exposure auto is 3, so the absolute exposure starts inactive.
    for (const Dependency& d : kDependencies)
        if (d.control == c.id && MasterIsAuto(d.master, Value(d.master)) != d.inactiveWhenManual)
            flags |= V4L2_CTRL_FLAG_INACTIVE;
    return flags;
}

// An unknown id, a class control or a removed control reads as 0. A removed exposure-auto master
// therefore reads as manual.
int32_t ControlSet::Value(uint32_t id) const {
    const auto it = values_.find(id);
    return it == values_.end() ? 0 : it->second;
}

int ControlSet::Check(const Control& c, int32_t& value) const {
    // Class controls are refused before any range logic, whatever their flags.
    if (c.type == V4L2_CTRL_TYPE_CTRL_CLASS) return EACCES;
    if (c.flags & V4L2_CTRL_FLAG_READ_ONLY) return EACCES;
    switch (c.type) {
        case V4L2_CTRL_TYPE_MENU:
            // The menu range is checked before item existence. For auto exposure, 4 gives ERANGE
            // and 2 gives EINVAL.
            if (value < c.minimum || value > c.maximum) return ERANGE;
            if (!c.menu.count(value)) return EINVAL;  // a gap in the menu
            return 0;
        // Any nonzero boolean is stored as 1.
        case V4L2_CTRL_TYPE_BOOLEAN: value = value != 0; return 0;
        default: {
            // Integers are clamped first, so rounding never starts outside the range.
            value = std::clamp(value, c.minimum, c.maximum);
            const int32_t offset = value - c.minimum;
            // The value is rounded to the nearest step counted from the minimum, with halves
            // rounding up. For pan, 1000 gives offset 37000, then (37000+1800)/3600 = 10, so the
            // result is -36000+36000 = 0.
            value = c.minimum + (offset + c.step / 2) / c.step * c.step;
            // This covers a maximum that is off the step grid. With min 0, max 10 and step 4, the
            // value 10 rounds to 12, which steps back to 8.
            if (value > c.maximum) value -= c.step;
            return 0;
        }
    }
}

// The value is stored as given, without a range check. Callers run Check first. Events come back
// in order: the control's own value change first, then any dependents whose flags flipped.
std::vector<std::pair<uint32_t, uint32_t>> ControlSet::Set(uint32_t id, int32_t value) {
    std::vector<std::pair<uint32_t, uint32_t>> changes;
    std::map<uint32_t, uint32_t> before;
    // The dependents' flags are captured before the write, so they can be compared with the flags
    // after it.
    for (const Dependency& d : kDependencies)
        if (d.master == id) before[d.control] = Flags(*Find(d.control));
    // Writing an equal value reports no value change, though dependents are still compared.
    if (Value(id) != value) changes.push_back({id, V4L2_EVENT_CTRL_CH_VALUE});
    values_[id] = value;
    // A dependent whose INACTIVE bit flipped because of this write is reported with a flags-change
    // event.
    for (auto [dependent, flags] : before)
        if (Flags(*Find(dependent)) != flags) changes.push_back({dependent, V4L2_EVENT_CTRL_CH_FLAGS});
    return changes;
}

}  // namespace uvcemu
