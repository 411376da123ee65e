#pragma once
// The controls of the emulated camera with the ranges, defaults, steps,
// flags and menus a UVC microscope camera reports, and the rules that tie
// them: white balance temperature and exposure time are inactive (and not
// writable) while their automatic partner is on.
#include <linux/videodev2.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace uvcemu {

struct Control {
    uint32_t id;
    const char* name;
    uint32_t type;  // V4L2_CTRL_TYPE_*
    int32_t minimum, maximum, step, defaultValue;
    uint32_t flags;                            // fixed flags; INACTIVE is worked out
    std::map<int32_t, const char*> menu = {};  // menu items that exist (gaps allowed)
};

class ControlSet {
public:
    ControlSet();
    // The control table in id order; class controls head each class.
    const std::vector<Control>& All() const { return controls_; }
    const Control* Find(uint32_t id) const;
    // The next control after id (V4L2_CTRL_FLAG_NEXT_CTRL), or null.
    const Control* Next(uint32_t id) const;
    uint32_t Flags(const Control& c) const;
    int32_t Value(uint32_t id) const;
    // Checks a value as V4L2 does: 0, or ERANGE (menu item out of range),
    // EINVAL (a menu item that does not exist), EACCES (class). Integer
    // values are clamped to the range and rounded to the step in place.
    int Check(const Control& c, int32_t& value) const;
    // Sets a checked value. Returns the ids whose value or flags changed, each
    // with its V4L2_EVENT_CTRL_CH_* bits.
    std::vector<std::pair<uint32_t, uint32_t>> Set(uint32_t id, int32_t value);
    void Reset();
    void Remove(uint32_t id);

private:
    std::vector<Control> controls_;
    std::map<uint32_t, int32_t> values_;
};

}  // namespace uvcemu
