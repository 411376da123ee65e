// The V4L2 back end of CameraControls: the control ioctls on the device node.
#include "CameraControls.h"

#include <QFile>

#include <linux/videodev2.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace mivo {
namespace {

int Ioctl(int fd, unsigned long request, void* arg) {
    int r;
    do r = ::ioctl(fd, request, arg);
    while (r < 0 && errno == EINTR);
    return r;
}

class V4l2Controls final : public CameraControls {
public:
    explicit V4l2Controls(int fd) : fd_(fd) {}
    ~V4l2Controls() override { ::close(fd_); }

    QList<CameraControl> List() const override {
        QList<CameraControl> out;
        v4l2_query_ext_ctrl q{};
        q.id = V4L2_CTRL_FLAG_NEXT_CTRL;
        while (Ioctl(fd_, VIDIOC_QUERY_EXT_CTRL, &q) == 0) {
            const unsigned id = q.id;
            if (!(q.flags & V4L2_CTRL_FLAG_DISABLED) && q.nr_of_dims == 0) {
                CameraControl c;
                c.id = id;
                c.name = QString::fromUtf8(q.name, int(strnlen(q.name, sizeof q.name)));
                c.minimum = int(q.minimum);
                c.maximum = int(q.maximum);
                c.step = int(q.step ? q.step : 1);
                c.defaultValue = int(q.default_value);
                c.readOnly = q.flags & (V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_GRABBED);
                bool shown = true;
                switch (q.type) {
                    case V4L2_CTRL_TYPE_INTEGER: c.kind = CameraControl::Kind::Integer; break;
                    case V4L2_CTRL_TYPE_BOOLEAN: c.kind = CameraControl::Kind::Boolean; break;
                    case V4L2_CTRL_TYPE_BUTTON: c.kind = CameraControl::Kind::Button; break;
                    case V4L2_CTRL_TYPE_MENU:
                    case V4L2_CTRL_TYPE_INTEGER_MENU:
                        c.kind = CameraControl::Kind::Menu;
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
            q = v4l2_query_ext_ctrl{};
            q.id = id | V4L2_CTRL_FLAG_NEXT_CTRL;
        }
        return out;
    }

    std::optional<int> Get(unsigned id) const override {
        v4l2_control c{id, 0};
        if (Ioctl(fd_, VIDIOC_G_CTRL, &c) != 0) return std::nullopt;
        return c.value;
    }

    bool Set(unsigned id, int value) override {
        v4l2_control c{id, value};
        return Ioctl(fd_, VIDIOC_S_CTRL, &c) == 0;
    }

private:
    int fd_;
};

}  // namespace

std::unique_ptr<CameraControls> OpenV4l2Controls(const QString& node) {
    const int fd = ::open(QFile::encodeName(node).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<V4l2Controls>(fd);
}

}  // namespace mivo
