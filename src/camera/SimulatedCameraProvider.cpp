// The simulated camera's device provider: the devices the device monitor
// lists under "Video/Source", one per plugged camera, each creating the
// camera's source element; and plugging and unplugging cameras.
#include "SimulatedCameraHardware.h"

namespace mivo::sim {
namespace {
// The same name registers the provider and finds its factory again in Provider().
constexpr const char* kProviderName = "mivosimulatedcameraprovider";
}  // namespace
}  // namespace mivo::sim

extern "C" {

// camera is a heap-held shared pointer, so the C struct can own a reference. It stays null until
// MakeDevice sets it and is deleted at finalize. The camera also holds this device, and
// UnplugSimulatedCamera breaks that cycle.
struct MivoSimDevice {
    GstDevice parent;
    std::shared_ptr<mivo::sim::Camera>* camera;
};
struct MivoSimDeviceClass {
    GstDeviceClass parent_class;
};
G_DEFINE_TYPE(MivoSimDevice, mivo_sim_device, GST_TYPE_DEVICE)

static GstElement* mivo_sim_device_create_element(GstDevice* device, const gchar* name) {
    auto* self = reinterpret_cast<MivoSimDevice*>(device);
    // A device with no camera attached creates no element.
    return self->camera ? mivo::sim::CreateSource(*self->camera, name) : nullptr;
}
static void mivo_sim_device_finalize(GObject* object) {
    auto* self = reinterpret_cast<MivoSimDevice*>(object);
    // The camera's reference is dropped before the parent finalize runs.
    delete self->camera;
    self->camera = nullptr;
    G_OBJECT_CLASS(mivo_sim_device_parent_class)->finalize(object);
}
static void mivo_sim_device_class_init(MivoSimDeviceClass* klass) {
    GST_DEVICE_CLASS(klass)->create_element = mivo_sim_device_create_element;
    G_OBJECT_CLASS(klass)->finalize = mivo_sim_device_finalize;
}
static void mivo_sim_device_init(MivoSimDevice* self) { self->camera = nullptr; }

struct MivoSimProvider {
    GstDeviceProvider parent;
};
struct MivoSimProviderClass {
    GstDeviceProviderClass parent_class;
};
G_DEFINE_TYPE(MivoSimProvider, mivo_sim_provider, GST_TYPE_DEVICE_PROVIDER)

static GList* mivo_sim_provider_probe(GstDeviceProvider*) {
    auto& hw = mivo::sim::Hw();
    std::scoped_lock lock(hw.mutex);
    GList* list = nullptr;
    // Each listed device gets its own reference, which the caller of probe releases with the list.
    for (auto& [id, cam] : hw.cameras)
        if (cam->device) list = g_list_append(list, gst_object_ref(cam->device.get()));
    return list;
}
static gboolean mivo_sim_provider_start(GstDeviceProvider* provider) {
    std::vector<GstDevice*> devices;
    {
        auto& hw = mivo::sim::Hw();
        std::scoped_lock lock(hw.mutex);
        for (auto& [id, cam] : hw.cameras)
            if (cam->device) devices.push_back(cam->device.get());
    }
    // Devices are added after hw.mutex is released, so nothing that gst_device_provider_device_add
    // triggers runs while that lock is held.
    for (GstDevice* d : devices) gst_device_provider_device_add(provider, d);
    return TRUE;
}
// Nothing to undo: start keeps no state of its own.
static void mivo_sim_provider_stop(GstDeviceProvider*) {}
static void mivo_sim_provider_class_init(MivoSimProviderClass* klass) {
    auto* dp = GST_DEVICE_PROVIDER_CLASS(klass);
    dp->probe = mivo_sim_provider_probe;
    dp->start = mivo_sim_provider_start;
    dp->stop = mivo_sim_provider_stop;
    // The "Video/Source" class is what lets device monitors that filter on that class see these
    // devices.
    gst_device_provider_class_set_static_metadata(dp, "Simulated microscope camera", "Video/Source",
                                                  "Lists the simulated microscope cameras", "Mivo");
}
static void mivo_sim_provider_init(MivoSimProvider*) {}

static gboolean mivo_sim_plugin_init(GstPlugin* plugin) {
    return gst_device_provider_register(plugin, mivo::sim::kProviderName, GST_RANK_PRIMARY,
                                        mivo_sim_provider_get_type());
}

}  // extern "C"

namespace mivo {
namespace sim {
namespace {

gst::DeviceProvider Provider() {
    // Null when the provider is not registered; callers test it before use.
    return gst::DeviceProvider(gst_device_provider_factory_get_by_name(kProviderName));
}

gst::Device MakeDevice(const std::shared_ptr<Camera>& cam) {
    gst::Caps caps(CapsOf(cam->spec));
    gst::Structure props(gst_structure_new("mivo-simulated-camera", "device.path", G_TYPE_STRING,
                                           cam->node.toUtf8().constData(), "device.bus", G_TYPE_STRING, "usb",
                                           "device.serial", G_TYPE_STRING,
                                           (cam->spec.serial.isEmpty() ? QStringLiteral("SIM%1").arg(cam->id) : cam->spec.serial)
                                               .toUtf8()
                                               .constData(),
                                           "device.api", G_TYPE_STRING, "simulated", nullptr));
    // Vendor and product ids are set only when the spec gives them.
    if (!cam->spec.vendorId.isEmpty())
        gst_structure_set(props.get(), "device.vendor.id", G_TYPE_STRING, cam->spec.vendorId.toUtf8().constData(),
                          nullptr);
    if (!cam->spec.productId.isEmpty())
        gst_structure_set(props.get(), "device.product.id", G_TYPE_STRING,
                          cam->spec.productId.toUtf8().constData(), nullptr);
    const QByteArray name = cam->spec.friendlyName.toUtf8();
    auto* dev = static_cast<MivoSimDevice*>(g_object_new(mivo_sim_device_get_type(), "display-name",
                                                         name.constData(), "device-class", "Video/Source", "caps",
                                                         caps.get(), "properties", props.get(), nullptr));
    // Set after construction. From here the device holds the camera alive.
    dev->camera = new std::shared_ptr<Camera>(cam);
    return gst::Retain(GST_DEVICE(dev));
}

// A new camera as its description gives it, its controls at their defaults, numbered.
std::shared_ptr<Camera> NewCamera(const SimulatedCameraSpec& spec) {
    auto cam = std::make_shared<Camera>();
    cam->spec = spec;
    cam->controls.list = spec.controls;
    for (const CameraControl& c : spec.controls) cam->controls.values[c.id] = c.defaultValue;
    cam->controls.gateOpen = !spec.holdControlWrites;
    // Brings the exposure-time control's inactive flag into line with the initial exposure menu.
    UpdateInactive(cam->controls);
    auto& hw = Hw();
    std::scoped_lock lock(hw.mutex);
    // Numbered under hw.mutex, so concurrent plugs get distinct ids. nextId only grows, so ids are
    // never reused. The camera is not yet in the map.
    cam->id = hw.nextId++;
    cam->node = QStringLiteral("/dev/simulated-video%1").arg(cam->id);
    return cam;
}

}  // namespace
}  // namespace sim

using namespace sim;

void RegisterSimulatedCameraProvider() {
    gst::EnsureInitialised();
    // Registered once per process: a plugin cannot be registered twice.
    static const bool registered =
        gst_plugin_register_static(GST_VERSION_MAJOR, GST_VERSION_MINOR, "mivosimulatedcamera",
                                   "Simulated microscope camera", mivo_sim_plugin_init, "1.0", "unknown", "mivo",
                                   "Mivo", "https://mivo.invalid/");
    (void)registered;
}

int EnableSimulatedCamera() {
    RegisterSimulatedCameraProvider();
    // Plugs one camera with the default description.
    return PlugSimulatedCamera();
}

int PlugSimulatedCamera(const SimulatedCameraSpec& spec) {
    RegisterSimulatedCameraProvider();
    std::shared_ptr<Camera> cam = NewCamera(spec);
    // The device is made before the camera enters the map, so probe and start see it with its
    // device.
    cam->device = MakeDevice(cam);
    {
        auto& hw = Hw();
        std::scoped_lock lock(hw.mutex);
        hw.cameras[cam->id] = cam;
    }
    gst::DeviceProvider provider = Provider();
    // A provider that is not running yet lists the camera later in start, from the map.
    if (provider && gst_device_provider_is_started(provider.get()))
        gst_device_provider_device_add(provider.get(), cam->device.get());
    return cam->id;
}

bool UnplugSimulatedCamera(int id) {
    std::shared_ptr<Camera> cam;
    {
        auto& hw = Hw();
        std::scoped_lock lock(hw.mutex);
        auto it = hw.cameras.find(id);
        if (it == hw.cameras.end()) return false;
        cam = it->second;
        // Removed from the map first, so later probes no longer list it.
        hw.cameras.erase(it);
    }
    {
        // Under the controls' lock, a writer waiting on gateOpened wakes and finds the camera
        // unplugged. TellLost requires this lock.
        std::scoped_lock lock(cam->controls.mutex);
        cam->plugged = false;
        cam->controls.gateOpened.notify_all();  // a held write fails now
        TellLost(cam->controls);
    }
    gst::DeviceProvider provider = Provider();
    if (provider && gst_device_provider_is_started(provider.get())) {
        // Only a device the provider lists can be removed from it.
        GST_OBJECT_LOCK(provider.get());
        const bool listed = g_list_find(provider->devices, cam->device.get()) != nullptr;
        GST_OBJECT_UNLOCK(provider.get());
        // Removing a device the provider never added is avoided by checking its list first.
        if (listed) gst_device_provider_device_remove(provider.get(), cam->device.get());
    }
    // After this, the camera is freed once the last stream or handle drops its shared pointer.
    cam->device.reset();  // the device and the camera referred to each other
    return true;
}

void UnplugAllSimulatedCameras() {
    std::vector<int> ids;
    {
        auto& hw = Hw();
        std::scoped_lock lock(hw.mutex);
        // Only ids are collected under the lock, because UnplugSimulatedCamera takes hw.mutex
        // itself and std::mutex is not recursive.
        for (auto& [id, cam] : hw.cameras) ids.push_back(id);
    }
    for (int id : ids) UnplugSimulatedCamera(id);
}

}  // namespace mivo
