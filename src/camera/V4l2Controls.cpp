// The V4L2 back end of CameraControls: the control ioctls on the device node,
// and the driver's control events read when the node signals priority data.
#include "CameraControls.h"

#include <QFile>
#include <QSocketNotifier>

#include <linux/videodev2.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace mivo {
namespace {

// Retries while the call is interrupted by a signal, so EINTR never reaches callers; errno
// afterwards belongs to the last attempt.
int Ioctl(int fd, unsigned long request, void* arg) {
    int r;
    do r = ::ioctl(fd, request, arg);
    while (r < 0 && errno == EINTR);
    return r;
}

// Owns the descriptor handed over by OpenV4l2Controls and closes it in the destructor.
class V4l2Controls final : public CameraControls {
public:
    explicit V4l2Controls(int fd) : fd_(fd) {}

    ~V4l2Controls() override {
        notifier_.reset();  // before its descriptor closes
        ::close(fd_);
    }

    // Walks the driver's controls with the NEXT_CTRL flag: each query returns the first control
    // after q.id, and the loop ends when the driver answers with an error after the last one. Only
    // enabled scalar controls of integer, boolean, button and menu types are returned.
    QList<CameraControl> List() const override {
        QList<CameraControl> out;
        v4l2_query_ext_ctrl q{};
        q.id = V4L2_CTRL_FLAG_NEXT_CTRL;
        while (Ioctl(fd_, VIDIOC_QUERY_EXT_CTRL, &q) == 0) {
            const unsigned id = q.id;
            if (!(q.flags & V4L2_CTRL_FLAG_DISABLED) && q.nr_of_dims == 0) {
                CameraControl c;
                c.id = id;
                // strnlen bounds the name because the driver may fill the array without a
                // terminator.
                c.name = QString::fromUtf8(q.name, int(strnlen(q.name, sizeof q.name)));
                c.minimum = int(q.minimum);
                c.maximum = int(q.maximum);
                // A step of 0 is stored as 1, so a step is always at least 1.
                c.step = int(q.step ? q.step : 1);
                c.defaultValue = int(q.default_value);
                // A control grabbed by the driver counts as read-only, like a truly read-only one.
                c.readOnly = q.flags & (V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_GRABBED);
                c.inactive = q.flags & V4L2_CTRL_FLAG_INACTIVE;
                bool shown = true;
                switch (q.type) {
                    case V4L2_CTRL_TYPE_INTEGER: c.kind = CameraControl::Kind::Integer; break;
                    case V4L2_CTRL_TYPE_BOOLEAN: c.kind = CameraControl::Kind::Boolean; break;
                    case V4L2_CTRL_TYPE_BUTTON: c.kind = CameraControl::Kind::Button; break;
                    case V4L2_CTRL_TYPE_MENU:
                    case V4L2_CTRL_TYPE_INTEGER_MENU:
                        c.kind = CameraControl::Kind::Menu;
                        // Every index from minimum to maximum inclusive is asked for; integer
                        // menus show each entry's number as its caption.
                        for (int i = c.minimum; i <= c.maximum; ++i) {
                            v4l2_querymenu m{};
                            m.id = id;
                            m.index = __u32(i);
                            if (Ioctl(fd_, VIDIOC_QUERYMENU, &m) != 0) continue;  // gaps are allowed
                            c.menu.append({i, q.type == V4L2_CTRL_TYPE_MENU
                                                  ? QString::fromUtf8(reinterpret_cast<const char*>(m.name))
                                                  : QString::number(m.value)});
                        }
                        break;
                    default: shown = false;  // 64-bit, string and compound controls
                }
                if (shown) out.append(c);
            }
            // The query is zeroed because the driver overwrote it; the next search starts after
            // the id just returned.
            q = v4l2_query_ext_ctrl{};
            q.id = id | V4L2_CTRL_FLAG_NEXT_CTRL;
        }
        return out;
    }

    std::optional<int> Get(unsigned id) const override {
        v4l2_control c{id, 0};
        // Checked records a lost device before the failure is reported.
        if (Checked(Ioctl(fd_, VIDIOC_G_CTRL, &c)) != 0) return std::nullopt;
        return c.value;
    }

    bool Set(unsigned id, int value) override {
        v4l2_control c{id, value};
        return Checked(Ioctl(fd_, VIDIOC_S_CTRL, &c)) == 0;
    }

    bool Gone() const override { return gone_.load(); }

    void Watch(std::function<void(const ControlChange&)> onChange, std::function<void()> onLost) override {
        onChange_ = std::move(onChange);
        onLost_ = std::move(onLost);
        // The notifier belongs to this thread; the handle may end on a writer's.
        if (!onChange_) notifier_.reset();
        if (!onChange_ || notifier_) return;
        // Events come only for the controls subscribed to, one by one.
        for (const CameraControl& c : List()) {
            v4l2_event_subscription sub{};
            sub.type = V4L2_EVENT_CTRL;
            sub.id = c.id;
            Ioctl(fd_, VIDIOC_SUBSCRIBE_EVENT, &sub);
        }
        // V4L2 control events signal the descriptor's exceptional (priority) condition, hence the
        // Exception notifier.
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Exception);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { ReadEvents(); });
    }

private:
    // Passes r through unchanged, marking the device gone on ENODEV; const because gone_ is
    // mutable.
    int Checked(int r) const {
        if (r < 0 && errno == ENODEV) gone_ = true;
        return r;
    }

    void ReadEvents() {
        v4l2_event ev{};
        // Drains every queued event in one go; other event types are skipped.
        while (Ioctl(fd_, VIDIOC_DQEVENT, &ev) == 0) {
            if (ev.type == V4L2_EVENT_CTRL && onChange_) onChange_(ToChange(ev));
            ev = v4l2_event{};
        }
        // errno comes from the failing dequeue; ENOENT means the queue is empty.
        if (errno == ENOENT) return;  // none left
        // The device is gone (or never answers again): stop listening at once,
        // or the notifier fires without end.
        gone_ = gone_ || errno == ENODEV;
        notifier_->setEnabled(false);
        // onLost_ is cleared before it runs, so it fires at most once.
        if (auto lost = std::exchange(onLost_, nullptr)) lost();
    }

    // Translates the kernel's change mask into ControlChange bits and copies the new value, range
    // and flags; the name and kind are not filled.
    ControlChange ToChange(const v4l2_event& ev) const {
        const v4l2_event_ctrl& e = ev.u.ctrl;
        ControlChange ch;
        ch.id = ev.id;
        if (e.changes & V4L2_EVENT_CTRL_CH_VALUE) ch.what |= ControlChange::Value;
        if (e.changes & V4L2_EVENT_CTRL_CH_FLAGS) ch.what |= ControlChange::Flags;
        if (e.changes & V4L2_EVENT_CTRL_CH_RANGE) ch.what |= ControlChange::Range;
        ch.value = e.value;
        ch.control.id = ev.id;
        ch.control.minimum = e.minimum;
        ch.control.maximum = e.maximum;
        ch.control.step = e.step ? e.step : 1;
        ch.control.defaultValue = e.default_value;
        ch.control.readOnly = e.flags & (V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_GRABBED);
        ch.control.inactive = e.flags & V4L2_CTRL_FLAG_INACTIVE;
        return ch;
    }

    int fd_;
    // Atomic so Gone can be read on another thread than the one whose ioctl set it; mutable
    // because the const Get and List record it.
    mutable std::atomic<bool> gone_{false};
    std::function<void(const ControlChange&)> onChange_;
    std::function<void()> onLost_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace

std::unique_ptr<CameraControls> OpenV4l2Controls(const QString& node) {
    // Non-blocking, so VIDIOC_DQEVENT in ReadEvents answers ENOENT instead of waiting when the
    // queue is empty. Read-write for S_CTRL; not inherited across exec.
    const int fd = ::open(QFile::encodeName(node).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<V4l2Controls>(fd);
}

}  // namespace mivo
