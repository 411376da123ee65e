#pragma once
// The system's video capture devices as a GstDeviceMonitor on "Video/Source"
// lists them: the devices present at the start, then each one plugged in or
// removed (the monitor's providers follow udev; nothing is polled).
// User-interface thread: the monitor's bus is watched on the default GLib
// main context, which Qt's event loop runs.
#include "DeviceList.h"
#include "GstHandles.h"

#include <QList>

#include <functional>
#include <vector>

namespace mivo {

class GstDeviceWatch {
public:
    // added: a device plugged in after Start; removed: a listed device gone.
    GstDeviceWatch(std::function<void(const CaptureDevice&)> added,
                   std::function<void(const CaptureDevice&)> removed);
    ~GstDeviceWatch();
    GstDeviceWatch(const GstDeviceWatch&) = delete;
    GstDeviceWatch& operator=(const GstDeviceWatch&) = delete;

    // Starts the monitor and lists the devices present. Idempotent.
    bool Start();
    // The devices present, in arrival order.
    QList<CaptureDevice> Devices() const;
    int Count() const { return int(devices_.size()); }
    // The device at a place of Devices() (borrowed), and its description.
    GstDevice* Device(int index) const { return devices_[std::size_t(index)].device.get(); }
    const CaptureDevice& Info(int index) const { return devices_[std::size_t(index)].info; }

private:
    struct Entry {
        gst::Device device;
        CaptureDevice info;
    };
    void Add(GstDevice* device, bool announce);
    void Remove(GstDevice* device);
    static gboolean OnMessage(GstBus*, GstMessage* msg, gpointer user);

    std::function<void(const CaptureDevice&)> added_, removed_;
    std::vector<Entry> devices_;
    gst::DeviceMonitor monitor_;
    guint watch_ = 0;
};

}  // namespace mivo
