// The system's video capture devices through a GstDeviceMonitor.
#include "GstDeviceWatch.h"

#include "GstFormats.h"

#include <QMap>

namespace mivo {
namespace {

// The display name is trimmed, and every device property is turned into text so that
// DevicePathFromProperties can pick the path.
CaptureDevice DescribeDevice(GstDevice* device) {
    CaptureDevice d;
    gst::String name(gst_device_get_display_name(device));
    if (name) d.friendlyName = QString::fromUtf8(name.get()).trimmed();
    gst::Structure props(gst_device_get_properties(device));
    QMap<QString, QString> map;
    if (props) {
        // The callback stores each field under its name and returns TRUE, so every field is
        // visited.
        gst_structure_foreach(
            props.get(),
            [](GQuark field, const GValue* value, gpointer user) -> gboolean {
                (*static_cast<QMap<QString, QString>*>(user))[QString::fromUtf8(g_quark_to_string(field))] =
                    ValueText(value);
                return TRUE;
            },
            &map);
    }
    // Some providers give the path only as api.v4l2.path; it is copied to device.path but never
    // overrides an existing one.
    if (!map.contains(QStringLiteral("device.path")) && map.contains(QStringLiteral("api.v4l2.path")))
        map[QStringLiteral("device.path")] = map[QStringLiteral("api.v4l2.path")];
    d.devicePath = DevicePathFromProperties(map);
    return d;
}

}  // namespace

GstDeviceWatch::GstDeviceWatch(std::function<void(const CaptureDevice&)> added,
                               std::function<void(const CaptureDevice&)> removed)
    : added_(std::move(added)), removed_(std::move(removed)) {}

// The bus watch is removed first, so OnMessage cannot be dispatched to this object once it is
// gone.
GstDeviceWatch::~GstDeviceWatch() {
    if (watch_) g_source_remove(watch_);
    if (monitor_) gst_device_monitor_stop(monitor_.get());
}

bool GstDeviceWatch::Start() {
    // A second call does nothing, because monitor_ is already set.
    if (monitor_) return true;
    monitor_.reset(gst_device_monitor_new());
    // The filter must be added before the monitor starts.
    gst_device_monitor_add_filter(monitor_.get(), "Video/Source", nullptr);
    gst::Bus bus(gst_device_monitor_get_bus(monitor_.get()));
    watch_ = gst_bus_add_watch(bus.get(), &GstDeviceWatch::OnMessage, this);
    if (!gst_device_monitor_start(monitor_.get())) return false;
    GList* list = gst_device_monitor_get_devices(monitor_.get());
    // Devices present at start are listed without calling added_. Because Add skips known devices,
    // a later DEVICE_ADDED for one of them is ignored.
    for (GList* it = list; it; it = it->next) Add(GST_DEVICE(it->data), false);
    // The list holds its own references; Add keeps a separate one through Retain.
    g_list_free_full(list, gst_object_unref);
    return true;
}

QList<CaptureDevice> GstDeviceWatch::Devices() const {
    QList<CaptureDevice> out;
    for (const auto& e : devices_) out.append(e.info);
    return out;
}

void GstDeviceWatch::Add(GstDevice* device, bool announce) {
    // Devices are matched by object identity, not by description.
    for (const auto& e : devices_)
        if (e.device.get() == device) return;
    devices_.push_back(Entry{gst::Retain(device), DescribeDevice(device)});
    if (announce) added_(devices_.back().info);
}

// An unknown device is ignored. removed_ is called after the erase, with a copy, so the callback
// sees the list without it.
void GstDeviceWatch::Remove(GstDevice* device) {
    for (auto it = devices_.begin(); it != devices_.end(); ++it) {
        if (it->device.get() != device) continue;
        const CaptureDevice info = it->info;
        devices_.erase(it);
        removed_(info);
        return;
    }
}

// User-interface thread (default main context).
gboolean GstDeviceWatch::OnMessage(GstBus*, GstMessage* msg, gpointer user) {
    auto* self = static_cast<GstDeviceWatch*>(user);
    GstDevice* device = nullptr;
    switch (GST_MESSAGE_TYPE(msg)) {
        case GST_MESSAGE_DEVICE_ADDED:
            gst_message_parse_device_added(msg, &device);
            self->Add(device, true);
            break;
        case GST_MESSAGE_DEVICE_REMOVED:
            gst_message_parse_device_removed(msg, &device);
            self->Remove(device);
            break;
        default: break;
    }
    // Parsing hands back a reference, which is released here for both message kinds.
    if (device) gst_object_unref(device);
    // Returning CONTINUE keeps the watch installed.
    return G_SOURCE_CONTINUE;
}

}  // namespace mivo
