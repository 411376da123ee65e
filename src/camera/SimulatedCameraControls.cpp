// The simulated camera's controls: the handles the camera component opens,
// and the camera's side as tests change and inspect it.
#include "SimulatedCameraHardware.h"

#include <QObject>

#include <algorithm>
#include <functional>

namespace mivo {
namespace sim {

// Linear search of the listed controls by id; null when the camera does not list it.
CameraControl* FindControl(ControlState& st, unsigned id) {
    for (CameraControl& c : st.list)
        if (c.id == id) return &c;
    return nullptr;
}

// Exposure time is inactive unless the exposure menu reads 1 (manual). Returns true only when the
// flag actually flipped, so a flags report is sent once per flip; expects values to hold the
// menu's value whenever both controls are listed.
bool UpdateInactive(ControlState& st) {
    CameraControl* time = FindControl(st, kControlExposureAbsolute);
    if (!time || !FindControl(st, kControlExposureAuto)) return false;
    const bool inactive = st.values.at(kControlExposureAuto) != 1;
    if (time->inactive == inactive) return false;
    time->inactive = inactive;
    return true;
}

// One handle of the camera's controls. Set may run on a writer thread;
// everything else on the user-interface thread.
class Controls final : public CameraControls {
public:
    // Registers itself under the controls' lock so that Change, possibly on another thread, can
    // post to it; context_ is the receiver for its queued reports.
    explicit Controls(std::shared_ptr<Camera> cam) : cam_(std::move(cam)), context_(new QObject) {
        std::scoped_lock lock(cam_->controls.mutex);
        cam_->controls.handles.push_back(this);
    }
    // Leaves the handle list under the same lock, so a Change on another thread never posts to a
    // destroyed handle.
    ~Controls() override {
        std::scoped_lock lock(cam_->controls.mutex);
        auto& h = cam_->controls.handles;
        h.erase(std::remove(h.begin(), h.end(), this), h.end());
    }

    QList<CameraControl> List() const override {
        std::scoped_lock lock(cam_->controls.mutex);
        return cam_->controls.list;
    }
    std::optional<int> Get(unsigned id) const override {
        if (Gone()) return std::nullopt;
        std::scoped_lock lock(cam_->controls.mutex);
        auto it = cam_->controls.values.find(id);
        if (it == cam_->controls.values.end()) return std::nullopt;
        return it->second;
    }
    bool Set(unsigned id, int value) override {
        std::unique_lock lock(cam_->controls.mutex);
        // Waits on gateOpened with the lock released while the gate is closed, so other handles
        // and test calls go on; an unplugged camera also ends the wait.
        cam_->controls.gateOpened.wait(lock, [&] { return cam_->controls.gateOpen || !cam_->plugged.load(); });
        // A refused write returns false without touching values or the log.
        if (!cam_->plugged.load() || cam_->spec.refuseControlWrites) return false;
        if (!Change(*cam_, id, value, this)) return false;
        // The log records the value stored after RoundToControl, not the value asked for.
        cam_->controls.log.append({id, cam_->controls.values.at(id)});
        return true;
    }
    bool Gone() const override { return !cam_->plugged.load(); }
    void Watch(std::function<void(const ControlChange&)> onChange, std::function<void()> onLost) override {
        // A second Watch replaces the earlier callbacks.
        onChange_ = std::move(onChange);
        onLost_ = std::move(onLost);
    }

    // Takes the value as the driver would; tells the other handles (or all
    // when by is null). Caller holds the controls' lock.
    static bool Change(Camera& cam, unsigned id, int value, Controls* by) {
        ControlState& st = cam.controls;
        CameraControl* c = FindControl(st, id);
        if (!c || c->readOnly) return false;
        if (c->kind == CameraControl::Kind::Menu) {
            // Menu values are never rounded: writing 2 to the exposure menu is refused, since only
            // 1 and 3 are listed.
            if (std::none_of(c->menu.begin(), c->menu.end(), [&](const auto& item) { return item.first == value; }))
                return false;
        } else {
            value = RoundToControl(*c, value);
        }
        st.values[id] = value;
        // Setting the menu from 3 to 1 makes exposure time active, so the list then holds two
        // reports: the menu's value and the time's flags.
        QList<ControlChange> changes{{id, ControlChange::Value, *c, value}};
        if (UpdateInactive(st)) {
            const CameraControl& time = *FindControl(st, kControlExposureAbsolute);
            changes.append({time.id, ControlChange::Flags, time, st.values.at(time.id)});
        }
        ++cam.controlsVersion;
        // The writing handle already knows its own change and is skipped; a null `by` means every
        // handle hears it.
        for (Controls* h : st.handles)
            if (h != by) h->Post(changes);
        return true;
    }

    // The camera went away: a watcher hears it once.
    void PostLost() {
        QMetaObject::invokeMethod(context_.get(), [this] {
            // Exchanging with null means a second lost report finds no callback, so a watcher
            // hears the loss only once.
            if (auto lost = std::exchange(onLost_, nullptr)) lost();
        }, Qt::QueuedConnection);
    }

private:
    // Delivered on the user-interface thread, like the driver's events.
    void Post(const QList<ControlChange>& changes) {
        // Changes are captured by value because the queued call runs later on the user-interface
        // thread, after the caller's list is gone.
        QMetaObject::invokeMethod(context_.get(), [this, changes] {
            for (const ControlChange& ch : changes)
                if (onChange_) onChange_(ch);
        }, Qt::QueuedConnection);
    }

    std::shared_ptr<Camera> cam_;
    std::unique_ptr<QObject> context_;  // pending reports die with the handle
    std::function<void(const ControlChange&)> onChange_;
    std::function<void()> onLost_;
};

// Queues a lost report to each handle open on the camera.
void TellLost(ControlState& st) {
    for (Controls* h : st.handles) h->PostLost();
}

}  // namespace sim

using namespace sim;

QList<CameraControl> DefaultSimulatedControls() {
    using K = CameraControl::Kind;
    CameraControl exposureAuto{kControlExposureAuto, QStringLiteral("Auto Exposure"), K::Menu, 0, 3, 1, 3};
    exposureAuto.menu = {{1, QStringLiteral("Manual Mode")}, {3, QStringLiteral("Aperture Priority Mode")}};
    CameraControl time{kControlExposureAbsolute, QStringLiteral("Exposure Time, Absolute"), K::Integer, 3, 2047, 1,
                       250};
    time.inactive = true;  // the menu starts at aperture priority
    return {{kControlBrightness, QStringLiteral("Brightness"), K::Integer, -64, 64, 1, 0},
            {kControlContrast, QStringLiteral("Contrast"), K::Integer, 0, 95, 1, 32},
            exposureAuto,
            time};
}

// A change made from outside any handle: `by` is null, so every open handle is told.
bool SetSimulatedControl(int id, unsigned control, int value) {
    auto cam = Find(id);
    if (!cam) return false;
    std::scoped_lock lock(cam->controls.mutex);
    return Controls::Change(*cam, control, value, nullptr);
}

std::optional<int> GetSimulatedControl(int id, unsigned control) {
    auto cam = Find(id);
    if (!cam) return std::nullopt;
    std::scoped_lock lock(cam->controls.mutex);
    auto it = cam->controls.values.find(control);
    if (it == cam->controls.values.end()) return std::nullopt;
    return it->second;
}

QList<ControlWrite> SimulatedControlLog(int id) {
    auto cam = Find(id);
    if (!cam) return {};
    std::scoped_lock lock(cam->controls.mutex);
    return cam->controls.log;
}

void ClearSimulatedControlLog(int id) {
    if (auto cam = Find(id)) {
        std::scoped_lock lock(cam->controls.mutex);
        cam->controls.log.clear();
    }
}

bool OpenSimulatedControlGate(int id) {
    auto cam = Find(id);
    if (!cam) return false;
    std::scoped_lock lock(cam->controls.mutex);
    // The gate stays open for good: notify_all wakes every writer waiting in Set, and later writes
    // pass without waiting.
    cam->controls.gateOpen = true;
    cam->controls.gateOpened.notify_all();
    return true;
}

std::unique_ptr<CameraControls> SimulatedCameraControls(const QString& devicePath) {
    // Each call makes a new handle that registers itself with the camera; null when no simulated
    // camera has that path.
    if (auto cam = FindByPath(devicePath)) return std::make_unique<Controls>(cam);
    return nullptr;
}

}  // namespace mivo
