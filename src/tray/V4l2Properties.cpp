/*
 * Answers camtray's property reads and writes for a camera through a V4L2 device node. A Device
 * opens the node for each operation, or borrows the descriptor kept while Hold is on. Get and Set
 * translate property ids into controls: the colour effect, the capture width, the absolute zoom
 * scaled to 0 to kMaxZoomLevel, relative or absolute pan and tilt, and the flips. Effects and
 * Controls list what the driver offers. The node, the held descriptor and a cached zoom mode are
 * shared across calls, and SetNode resets the last two.
 */
#include "V4l2Properties.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <optional>
#include <sys/ioctl.h>
#include <unistd.h>

namespace camtray {

namespace {

// Effect values and the colour effects that stand for them.
struct EffectMap {
    int effect;
    int colorfx;
};
// Only effect values 0, 1, 3 and 5 have a colour effect; every other effect value reads and writes
// as having none.
constexpr EffectMap kEffectMap[] = {
    {0, V4L2_COLORFX_NONE}, {1, V4L2_COLORFX_SEPIA}, {3, V4L2_COLORFX_EMBOSS}, {5, V4L2_COLORFX_NEGATIVE}};

// Retries an ioctl interrupted by a signal; any other failure returns negative with errno left
// set.
int Ioctl(int fd, unsigned long request, void* arg) {
    int r;
    do r = ::ioctl(fd, request, arg);
    while (r < 0 && errno == EINTR);
    return r;
}

// A disabled control is treated like one that does not exist.
std::optional<v4l2_queryctrl> Query(int fd, unsigned id) {
    v4l2_queryctrl q{};
    q.id = id;
    if (Ioctl(fd, VIDIOC_QUERYCTRL, &q) < 0 || (q.flags & V4L2_CTRL_FLAG_DISABLED)) return std::nullopt;
    return q;
}

std::optional<int> GetCtrl(int fd, unsigned id) {
    v4l2_control c{};
    c.id = id;
    if (Ioctl(fd, VIDIOC_G_CTRL, &c) < 0) return std::nullopt;
    return c.value;
}

bool SetCtrl(int fd, unsigned id, int value) {
    v4l2_control c{};
    c.id = id;
    c.value = value;
    return Ioctl(fd, VIDIOC_S_CTRL, &c) == 0;
}

// Success means the driver lists that menu index, which is how a colour effect's availability is
// tested.
bool MenuHas(int fd, unsigned id, int index) {
    v4l2_querymenu m{};
    m.id = id;
    m.index = static_cast<unsigned>(index);
    return Ioctl(fd, VIDIOC_QUERYMENU, &m) == 0;
}

int ZoomLevelOf(const v4l2_queryctrl& q, int value) {
    // An empty or inverted range gives level 0; otherwise the minimum maps to 0 and the maximum to
    // kMaxZoomLevel, rounded to the nearest level.
    if (q.maximum <= q.minimum) return 0;
    return static_cast<int>(std::lround(double(value - q.minimum) * prop::kMaxZoomLevel / (q.maximum - q.minimum)));
}

int ZoomValueOf(const v4l2_queryctrl& q, int level) {
    // Clamping first means a level below 0 writes the minimum and one above the top writes the
    // maximum.
    level = std::clamp(level, 0, prop::kMaxZoomLevel);
    return q.minimum + static_cast<int>(std::lround(double(q.maximum - q.minimum) * level / prop::kMaxZoomLevel));
}

}  // namespace

// The node, open for one operation (or borrowed from the held descriptor).
class V4l2Properties::Device {
public:
    explicit Device(V4l2Properties& owner) : owner_(owner) {
        // With no node, fd_ stays -1 and every operation reports no camera.
        if (owner.node_.isEmpty()) return;
        if (owner.hold_ && owner.heldFd_ >= 0) {
            fd_ = owner.heldFd_;
            return;
        }
        fd_ = ::open(owner.node_.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        // While holding, the first successful open is kept in heldFd_ and reused by later
        // operations.
        if (fd_ >= 0 && owner.hold_) owner.heldFd_ = fd_;
    }
    ~Device() {
        // The held descriptor is left open here and is closed only by CloseHeld.
        if (fd_ >= 0 && fd_ != owner_.heldFd_) ::close(fd_);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    int fd() const { return fd_; }

private:
    V4l2Properties& owner_;
    int fd_ = -1;
};

V4l2Properties::~V4l2Properties() { CloseHeld(); }

void V4l2Properties::CloseHeld() {
    if (heldFd_ >= 0) ::close(heldFd_);
    heldFd_ = -1;
}

void V4l2Properties::SetNode(const QString& node) {
    // The same node changes nothing; a new node drops the held descriptor and the cached zoom
    // mode, which the next Get derives again.
    if (node == node_) return;
    CloseHeld();
    node_ = node;
    zoomMode_ = -1;
}

void V4l2Properties::Hold(bool on) {
    hold_ = on;
    // Turning holding on opens nothing; the next operation's Device opens and keeps the
    // descriptor.
    if (!on) CloseHeld();
}

int V4l2Properties::Get(PropSet set, int id) {
    Device dev(*this);
    const int fd = dev.fd();
    // No node or a failed open gives prop::kNoCamera, whatever the id.
    if (fd < 0) return prop::kNoCamera;
    if (set == PropSet::A) {
        switch (id) {
        case prop::kEffect: {
            const std::optional<int> fx = GetCtrl(fd, V4L2_CID_COLORFX);
            for (const EffectMap& m : kEffectMap)
                if (fx && *fx == m.colorfx) return m.effect;
            // An unreadable or unmapped colour effect reads as effect 0.
            return 0;
        }
        case prop::kWidth: {
            v4l2_format f{};
            f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            // The current capture format's width, or 0 when the format cannot be read.
            return Ioctl(fd, VIDIOC_G_FMT, &f) == 0 ? static_cast<int>(f.fmt.pix.width) : 0;
        }
        case prop::kCapabilities: {
            v4l2_queryctrl any{};
            // Asking for the next control after id 0 finds the first control, so any control at
            // all offers property pages.
            any.id = V4L2_CTRL_FLAG_NEXT_CTRL;
            return (Ioctl(fd, VIDIOC_QUERYCTRL, &any) == 0 ? prop::kCapPropertyPages : 0) |
                   (Query(fd, V4L2_CID_COLORFX) ? prop::kCapEffects : 0) |
                   (Query(fd, V4L2_CID_ZOOM_ABSOLUTE) ? prop::kCapZoom : 0);
        }
        default: return 0;
        }
    }
    switch (id) {
    case prop::kZoomLevel: {
        const auto q = Query(fd, V4L2_CID_ZOOM_ABSOLUTE);
        const std::optional<int> v = q ? GetCtrl(fd, V4L2_CID_ZOOM_ABSOLUTE) : std::nullopt;
        return v ? ZoomLevelOf(*q, *v) : 0;
    }
    case prop::kZoomMode: {
        // Derived once after SetNode, as 1 when the zoom is above its minimum; afterwards only
        // Set(kZoomMode) or SetNode changes it, even if the zoom moves elsewhere.
        if (zoomMode_ < 0) {  // in use when the camera is zoomed in already
            const auto q = Query(fd, V4L2_CID_ZOOM_ABSOLUTE);
            const std::optional<int> v = q ? GetCtrl(fd, V4L2_CID_ZOOM_ABSOLUTE) : std::nullopt;
            // When the query fails, v is nullopt, so q is never dereferenced.
            zoomMode_ = v && *v > q->minimum ? 1 : 0;
        }
        return zoomMode_;
    }
    case prop::kOrientation:
        // HFLIP gives bit 1 and VFLIP bit 2, the orientation bits PanCodeFor reads; an unreadable
        // flip counts as off.
        return (GetCtrl(fd, V4L2_CID_HFLIP).value_or(0) ? 1 : 0) | (GetCtrl(fd, V4L2_CID_VFLIP).value_or(0) ? 2 : 0);
    default: return 0;
    }
}

void V4l2Properties::Set(PropSet set, int id, int value) {
    Device dev(*this);
    const int fd = dev.fd();
    if (fd < 0) return;
    if (set == PropSet::A) {
        // In set A only the effect is writable; any other id is ignored.
        if (id != prop::kEffect) return;
        for (const EffectMap& m : kEffectMap)
            if (m.effect == value && MenuHas(fd, V4L2_CID_COLORFX, m.colorfx)) SetCtrl(fd, V4L2_CID_COLORFX, m.colorfx);
        return;
    }
    switch (id) {
    case prop::kZoomLevel:
        if (const auto q = Query(fd, V4L2_CID_ZOOM_ABSOLUTE)) SetCtrl(fd, V4L2_CID_ZOOM_ABSOLUTE, ZoomValueOf(*q, value));
        return;
    case prop::kZoomMode:
        // Any mode other than 0 or 1, such as face tracking's 2, is ignored and leaves the cache
        // as it was.
        if (value != 0 && value != 1) return;  // no face tracking here
        zoomMode_ = value;
        // Mode 0 also returns the zoom to its minimum; mode 1 keeps the current level.
        if (value == 0)
            if (const auto q = Query(fd, V4L2_CID_ZOOM_ABSOLUTE)) SetCtrl(fd, V4L2_CID_ZOOM_ABSOLUTE, q->minimum);
        return;
    case prop::kPanLeft:
    case prop::kPanRight:
    case prop::kPanUp:
    case prop::kPanDown: {
        const bool pan = id == prop::kPanLeft || id == prop::kPanRight;
        // Positive moves right (pan) or up (tilt).
        const int sign = id == prop::kPanRight || id == prop::kPanUp ? 1 : -1;
        const unsigned relative = pan ? V4L2_CID_PAN_RELATIVE : V4L2_CID_TILT_RELATIVE;
        if (const auto q = Query(fd, relative)) {
            // Both the step and the count are at least 1: with step 3 and value 0 the move is 3.
            SetCtrl(fd, relative, sign * std::max(1, q->step) * std::max(1, value));
            return;
        }
        // Many UVC cameras report only the absolute position: it is moved by
        // as many of its steps, and stops at its ends.
        const unsigned absolute = pan ? V4L2_CID_PAN_ABSOLUTE : V4L2_CID_TILT_ABSOLUTE;
        const auto q = Query(fd, absolute);
        const std::optional<int> now = q ? GetCtrl(fd, absolute) : std::nullopt;
        if (!now) return;
        // The sum is taken in long long and then clamped: with position 90, step 10, value 2 and
        // maximum 100, 110 becomes 100.
        const long long moved = *now + static_cast<long long>(sign) * std::max(1, q->step) * std::max(1, value);
        SetCtrl(fd, absolute, static_cast<int>(std::clamp<long long>(moved, q->minimum, q->maximum)));
        return;
    }
    default: return;
    }
}

// Only mapped effects whose colour effect the driver lists, in table order; empty without the
// control.
std::vector<int> V4l2Properties::Effects() {
    Device dev(*this);
    std::vector<int> effects;
    if (dev.fd() < 0 || !Query(dev.fd(), V4L2_CID_COLORFX)) return effects;
    for (const EffectMap& m : kEffectMap)
        if (MenuHas(dev.fd(), V4L2_CID_COLORFX, m.colorfx)) effects.push_back(m.effect);
    return effects;
}

std::vector<ControlInfo> V4l2Properties::Controls() {
    Device dev(*this);
    std::vector<ControlInfo> controls;
    if (dev.fd() < 0) return controls;
    v4l2_queryctrl q{};
    q.id = V4L2_CTRL_FLAG_NEXT_CTRL;
    while (Ioctl(dev.fd(), VIDIOC_QUERYCTRL, &q) == 0) {
        // The id is saved before the next-control flag is set. Setting the flag before any
        // continue makes each query move past the control just seen.
        const unsigned id = q.id;
        q.id |= V4L2_CTRL_FLAG_NEXT_CTRL;
        if (q.flags & V4L2_CTRL_FLAG_DISABLED) continue;
        ControlInfo c;
        switch (q.type) {
        case V4L2_CTRL_TYPE_INTEGER: c.Type = ControlInfo::Integer; break;
        case V4L2_CTRL_TYPE_BOOLEAN: c.Type = ControlInfo::Boolean; break;
        case V4L2_CTRL_TYPE_MENU: c.Type = ControlInfo::Menu; break;
        case V4L2_CTRL_TYPE_BUTTON: c.Type = ControlInfo::Button; break;
        // Classes, strings, 64-bit and compound controls are left out of the list.
        default: continue;  // classes, strings, 64-bit and compound controls
        }
        c.Id = id;
        // The driver's name field need not end in NUL, so its length is bounded by the field size.
        c.Name = QString::fromUtf8(reinterpret_cast<const char*>(q.name),
                                   static_cast<qsizetype>(qstrnlen(reinterpret_cast<const char*>(q.name), sizeof q.name)));
        c.Minimum = q.minimum;
        c.Maximum = q.maximum;
        c.Step = std::max(1, q.step);
        c.Default = q.default_value;
        // A control another user has grabbed is shown as read-only as well.
        c.ReadOnly = (q.flags & (V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_GRABBED)) != 0;
        // Buttons carry no value; an unreadable value falls back to the default.
        if (c.Type != ControlInfo::Button) c.Value = GetCtrl(dev.fd(), id).value_or(q.default_value);
        if (c.Type == ControlInfo::Menu) {
            // At most 64 indices from the minimum are tried; indices the driver rejects are
            // skipped, so each item keeps its own index.
            for (int i = q.minimum; i <= q.maximum && i - q.minimum < 64; ++i) {
                v4l2_querymenu m{};
                m.id = id;
                m.index = static_cast<unsigned>(i);
                if (Ioctl(dev.fd(), VIDIOC_QUERYMENU, &m) == 0)
                    c.MenuItems.emplace_back(i, QString::fromUtf8(reinterpret_cast<const char*>(m.name), static_cast<qsizetype>(qstrnlen(reinterpret_cast<const char*>(m.name), sizeof m.name))));
            }
        }
        controls.push_back(c);
    }
    return controls;
}

// False when there is no device or the write fails.
bool V4l2Properties::SetControl(unsigned id, int value) {
    Device dev(*this);
    return dev.fd() >= 0 && SetCtrl(dev.fd(), id, value);
}

}  // namespace camtray
