// The simulated camera as GStreamer sees it: a device provider (listed by the
// device monitor under "Video/Source"), its devices, and the source bin each
// device creates: a live test source paced by the clock whose frames are
// overwritten with the drifting stage micrometer.
#include "SimulatedCamera.h"

#include "DeviceList.h"
#include "GstHandles.h"
#include "Micrometer.h"

#include <QPointer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace mivo {
namespace {

class SimControls;
void TellLost(SimControls* handle);  // the camera is gone

// The camera's controls: written by handles (possibly on a writer thread),
// by tests as "another program", and read by the streaming thread.
struct SimControlState {
    std::mutex mutex;
    std::condition_variable gateOpened;
    bool gateOpen = true;
    QList<CameraControl> list;  // inactive flags kept up to date
    std::map<unsigned, int> values;
    QList<ControlWrite> log;
    std::vector<SimControls*> handles;  // open handles; user-interface thread adds and removes
};

struct SimCamera {
    int id = 0;
    SimulatedCameraSpec spec;
    QString node;
    std::atomic<bool> plugged{true};
    SimControlState controls;
    std::atomic<int> controlsVersion{0};
    gst::Device device;  // the GstDevice listed for it while plugged
};

CameraControl* FindControl(SimControlState& st, unsigned id) {
    for (CameraControl& c : st.list)
        if (c.id == id) return &c;
    return nullptr;
}

// Exposure time has no effect unless the exposure menu is manual.
bool UpdateInactive(SimControlState& st) {
    CameraControl* time = FindControl(st, kControlExposureAbsolute);
    if (!time || !FindControl(st, kControlExposureAuto)) return false;
    const bool inactive = st.values.at(kControlExposureAuto) != 1;
    if (time->inactive == inactive) return false;
    time->inactive = inactive;
    return true;
}

// The picture's brightness, contrast and exposure from the controls, each
// relative to its default (a missing control leaves the picture alone).
struct PictureControls {
    double offset = 0.0, gain = 1.0, exposure = 1.0;
};
PictureControls ReadPictureControls(SimCamera& cam) {
    PictureControls p;
    std::scoped_lock lock(cam.controls.mutex);
    auto value = [&](unsigned id) { return cam.controls.values.at(id); };
    bool manual = true;
    for (const CameraControl& c : cam.controls.list) {
        const double span = std::max(1, c.maximum - c.minimum);
        if (c.id == kControlBrightness) p.offset = (value(c.id) - c.defaultValue) * 255.0 / span;
        if (c.id == kControlContrast && c.defaultValue > 0) p.gain = double(value(c.id)) / c.defaultValue;
        if (c.id == kControlExposureAuto) manual = value(c.id) == 1;
    }
    for (const CameraControl& c : cam.controls.list)
        if (c.id == kControlExposureAbsolute && manual && c.defaultValue > 0)
            p.exposure = std::sqrt(std::max(0.0, double(value(c.id)) / c.defaultValue));
    return p;
}

// The simulated hardware: which cameras are plugged. User-interface thread;
// the provider's callbacks read it under the lock.
struct Hardware {
    std::mutex mutex;
    std::map<int, std::shared_ptr<SimCamera>> cameras;  // by id, plug order
    int nextId = 1;
};
Hardware& Hw() {
    static Hardware hw;
    return hw;
}

constexpr const char* kProviderName = "mivosimulatedcameraprovider";

// ---- Source bin -------------------------------------------------------------

// State of one running source bin, owned by its buffer probe.
struct StreamState {
    std::shared_ptr<SimCamera> camera;
    GstElement* bin = nullptr;  // not owned: the probe lives inside it
    GstVideoInfo info{};
    bool haveInfo = false;
    int renderedVersion = -1;
    int canvasWidth = 0, canvasHeight = 0;
    std::vector<guint8> canvas;  // YUY2 rows, wider and higher than a frame
    bool errorPosted = false;
};

void PostError(StreamState& s, GQuark domain, gint code, const char* text) {
    if (s.errorPosted) return;
    s.errorPosted = true;
    GError* err = g_error_new_literal(domain, code, text);
    gst_element_post_message(s.bin, gst_message_new_error(GST_OBJECT(s.bin), err, text));
    g_error_free(err);
}

void RenderCanvas(StreamState& s) {
    const int w = GST_VIDEO_INFO_WIDTH(&s.info), h = GST_VIDEO_INFO_HEIGHT(&s.info);
    const int margin = kDriftAmplitude_px + 2;
    s.canvasWidth = w + 2 * margin;
    s.canvasHeight = h + 2 * margin;
    const QImage grey = RenderMicrometer(QSize(s.canvasWidth, s.canvasHeight), w);
    const int version = s.camera->controlsVersion.load();
    const PictureControls p = ReadPictureControls(*s.camera);
    guint8 lut[256];
    for (int v = 0; v < 256; ++v) {
        const double y = ((v * p.exposure) - 128.0) * p.gain + 128.0 + p.offset;
        lut[v] = static_cast<guint8>(std::clamp(y, 0.0, 255.0));
    }
    s.canvas.assign(std::size_t(s.canvasWidth) * 2 * s.canvasHeight, 0);
    for (int y = 0; y < s.canvasHeight; ++y) {
        const uchar* in = grey.constScanLine(y);
        guint8* out = s.canvas.data() + std::size_t(y) * s.canvasWidth * 2;
        for (int x = 0; x < s.canvasWidth; x += 2) {
            out[2 * x + 0] = lut[in[x]];
            out[2 * x + 1] = 120;  // U: a warm lamp
            out[2 * x + 2] = lut[in[x + 1 < s.canvasWidth ? x + 1 : x]];
            out[2 * x + 3] = 138;  // V
        }
    }
    s.renderedVersion = version;
}

GstPadProbeReturn DrawFrame(GstPad* pad, GstPadProbeInfo* info, gpointer user) {
    auto& s = *static_cast<StreamState*>(user);
    if (!s.camera->plugged.load()) {
        PostError(s, GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_READ, "The camera was unplugged.");
        return GST_PAD_PROBE_DROP;
    }
    if (s.camera->spec.busy) {
        PostError(s, GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_BUSY, "The camera is in use by another program.");
        return GST_PAD_PROBE_DROP;
    }
    if (!s.haveInfo) {
        gst::Caps caps(gst_pad_get_current_caps(pad));
        if (!caps || !gst_video_info_from_caps(&s.info, caps.get())) return GST_PAD_PROBE_OK;
        s.haveInfo = true;
        s.renderedVersion = -1;
    }
    if (s.renderedVersion != s.camera->controlsVersion.load()) RenderCanvas(s);
    GstBuffer* buffer = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(info));
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    gst::MappedFrame frame(buffer, s.info, GST_MAP_WRITE);
    if (!frame) return GST_PAD_PROBE_OK;
    const double t_s = GST_BUFFER_PTS_IS_VALID(buffer) ? GST_BUFFER_PTS(buffer) / double(GST_SECOND) : 0.0;
    const Drift d = MicrometerDrift(t_s);
    const int margin = kDriftAmplitude_px + 2;
    const int w = GST_VIDEO_INFO_WIDTH(&s.info), h = GST_VIDEO_INFO_HEIGHT(&s.info);
    auto* dst = static_cast<guint8*>(GST_VIDEO_FRAME_PLANE_DATA(&frame.get(), 0));
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame.get(), 0);
    for (int y = 0; y < h; ++y) {
        const guint8* src =
            s.canvas.data() + (std::size_t(y + margin + d.dy_px) * s.canvasWidth + margin + d.dx_px) * 2;
        std::memcpy(dst + std::size_t(y) * stride, src, std::size_t(w) * 2);
    }
    return GST_PAD_PROBE_OK;
}

GstCaps* CapsOf(const SimulatedCameraSpec& spec) {
    GstCaps* caps = gst_caps_new_empty();
    for (const QSize& size : spec.sizes)
        gst_caps_append_structure(caps, gst_structure_new("video/x-raw", "format", G_TYPE_STRING, "YUY2", "width",
                                                          G_TYPE_INT, size.width(), "height", G_TYPE_INT,
                                                          size.height(), "framerate", GST_TYPE_FRACTION,
                                                          spec.frames_per_second, 1, nullptr));
    return caps;
}

GstElement* CreateSourceBin(const std::shared_ptr<SimCamera>& camera, const gchar* name) {
    GstElement* bin = gst_bin_new(name);
    GstElement* src = gst_element_factory_make("videotestsrc", nullptr);
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    if (!src || !filter) {
        if (src) gst_object_unref(src);
        if (filter) gst_object_unref(filter);
        gst_object_unref(bin);
        return nullptr;
    }
    g_object_set(src, "is-live", TRUE, "pattern", 2 /* black */, nullptr);
    gst::Caps caps(CapsOf(camera->spec));
    g_object_set(filter, "caps", caps.get(), nullptr);
    gst_bin_add_many(GST_BIN(bin), src, filter, nullptr);
    gst_element_link(src, filter);
    gst::Pad pad(gst_element_get_static_pad(filter, "src"));
    auto* state = new StreamState;
    state->camera = camera;
    state->bin = bin;
    gst_pad_add_probe(pad.get(), GST_PAD_PROBE_TYPE_BUFFER, DrawFrame, state,
                      [](gpointer p) { delete static_cast<StreamState*>(p); });
    gst_element_add_pad(bin, gst_ghost_pad_new("src", pad.get()));
    return bin;
}

}  // namespace
}  // namespace mivo

// ---- GObject types: device and provider --------------------------------------

extern "C" {

struct MivoSimDevice {
    GstDevice parent;
    std::shared_ptr<mivo::SimCamera>* camera;
};
struct MivoSimDeviceClass {
    GstDeviceClass parent_class;
};
G_DEFINE_TYPE(MivoSimDevice, mivo_sim_device, GST_TYPE_DEVICE)

static GstElement* mivo_sim_device_create_element(GstDevice* device, const gchar* name) {
    auto* self = reinterpret_cast<MivoSimDevice*>(device);
    return self->camera ? mivo::CreateSourceBin(*self->camera, name) : nullptr;
}
static void mivo_sim_device_finalize(GObject* object) {
    auto* self = reinterpret_cast<MivoSimDevice*>(object);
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
    auto& hw = mivo::Hw();
    std::scoped_lock lock(hw.mutex);
    GList* list = nullptr;
    for (auto& [id, cam] : hw.cameras)
        if (cam->device) list = g_list_append(list, gst_object_ref(cam->device.get()));
    return list;
}
static gboolean mivo_sim_provider_start(GstDeviceProvider* provider) {
    std::vector<GstDevice*> devices;
    {
        auto& hw = mivo::Hw();
        std::scoped_lock lock(hw.mutex);
        for (auto& [id, cam] : hw.cameras)
            if (cam->device) devices.push_back(cam->device.get());
    }
    for (GstDevice* d : devices) gst_device_provider_device_add(provider, d);
    return TRUE;
}
static void mivo_sim_provider_stop(GstDeviceProvider*) {}
static void mivo_sim_provider_class_init(MivoSimProviderClass* klass) {
    auto* dp = GST_DEVICE_PROVIDER_CLASS(klass);
    dp->probe = mivo_sim_provider_probe;
    dp->start = mivo_sim_provider_start;
    dp->stop = mivo_sim_provider_stop;
    gst_device_provider_class_set_static_metadata(dp, "Simulated microscope camera", "Video/Source",
                                                  "Lists the simulated microscope cameras", "Mivo");
}
static void mivo_sim_provider_init(MivoSimProvider*) {}

static gboolean mivo_sim_plugin_init(GstPlugin* plugin) {
    return gst_device_provider_register(plugin, mivo::kProviderName, GST_RANK_PRIMARY, mivo_sim_provider_get_type());
}

}  // extern "C"

namespace mivo {
namespace {

gst::DeviceProvider Provider() {
    return gst::DeviceProvider(gst_device_provider_factory_get_by_name(kProviderName));
}

gst::Device MakeDevice(const std::shared_ptr<SimCamera>& cam) {
    gst::Caps caps(CapsOf(cam->spec));
    gst::Structure props(gst_structure_new("mivo-simulated-camera", "device.path", G_TYPE_STRING,
                                           cam->node.toUtf8().constData(), "device.bus", G_TYPE_STRING, "usb",
                                           "device.serial", G_TYPE_STRING,
                                           QStringLiteral("SIM%1").arg(cam->id).toUtf8().constData(),
                                           "device.api", G_TYPE_STRING, "simulated", nullptr));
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
    dev->camera = new std::shared_ptr<SimCamera>(cam);
    return gst::Retain(GST_DEVICE(dev));
}

std::shared_ptr<SimCamera> Find(int id) {
    auto& hw = Hw();
    std::scoped_lock lock(hw.mutex);
    auto it = hw.cameras.find(id);
    return it == hw.cameras.end() ? nullptr : it->second;
}

}  // namespace

void gst::EnsureInitialised() {
    if (!gst_is_initialized()) gst_init(nullptr, nullptr);
}

void RegisterSimulatedCameraProvider() {
    gst::EnsureInitialised();
    static const bool registered =
        gst_plugin_register_static(GST_VERSION_MAJOR, GST_VERSION_MINOR, "mivosimulatedcamera",
                                   "Simulated microscope camera", mivo_sim_plugin_init, "1.0", "unknown", "mivo",
                                   "Mivo", "https://mivo.invalid/");
    (void)registered;
}

int EnableSimulatedCamera() {
    RegisterSimulatedCameraProvider();
    return PlugSimulatedCamera();
}

int PlugSimulatedCamera(const SimulatedCameraSpec& spec) {
    RegisterSimulatedCameraProvider();
    auto cam = std::make_shared<SimCamera>();
    cam->spec = spec;
    cam->controls.list = spec.controls;
    for (const CameraControl& c : spec.controls) cam->controls.values[c.id] = c.defaultValue;
    cam->controls.gateOpen = !spec.holdControlWrites;
    UpdateInactive(cam->controls);
    {
        auto& hw = Hw();
        std::scoped_lock lock(hw.mutex);
        cam->id = hw.nextId++;
        cam->node = QStringLiteral("/dev/simulated-video%1").arg(cam->id);
    }
    cam->device = MakeDevice(cam);
    {
        auto& hw = Hw();
        std::scoped_lock lock(hw.mutex);
        hw.cameras[cam->id] = cam;
    }
    gst::DeviceProvider provider = Provider();
    if (provider && gst_device_provider_is_started(provider.get()))
        gst_device_provider_device_add(provider.get(), cam->device.get());
    return cam->id;
}

bool UnplugSimulatedCamera(int id) {
    std::shared_ptr<SimCamera> cam;
    {
        auto& hw = Hw();
        std::scoped_lock lock(hw.mutex);
        auto it = hw.cameras.find(id);
        if (it == hw.cameras.end()) return false;
        cam = it->second;
        hw.cameras.erase(it);
    }
    {
        std::scoped_lock lock(cam->controls.mutex);
        cam->plugged = false;
        cam->controls.gateOpened.notify_all();  // a held write fails now
        for (SimControls* h : cam->controls.handles) TellLost(h);
    }
    gst::DeviceProvider provider = Provider();
    if (provider && gst_device_provider_is_started(provider.get())) {
        // Only a device the provider lists can be removed from it.
        GST_OBJECT_LOCK(provider.get());
        const bool listed = g_list_find(provider->devices, cam->device.get()) != nullptr;
        GST_OBJECT_UNLOCK(provider.get());
        if (listed) gst_device_provider_device_remove(provider.get(), cam->device.get());
    }
    cam->device.reset();  // the device and the camera referred to each other
    return true;
}

void UnplugAllSimulatedCameras() {
    std::vector<int> ids;
    {
        auto& hw = Hw();
        std::scoped_lock lock(hw.mutex);
        for (auto& [id, cam] : hw.cameras) ids.push_back(id);
    }
    for (int id : ids) UnplugSimulatedCamera(id);
}

QString SimulatedCameraPath(int id) {
    auto cam = Find(id);
    if (!cam) return {};
    QMap<QString, QString> props{{QStringLiteral("device.path"), cam->node},
                                 {QStringLiteral("device.bus"), QStringLiteral("usb")},
                                 {QStringLiteral("device.serial"), QStringLiteral("SIM%1").arg(id)}};
    if (!cam->spec.vendorId.isEmpty()) props[QStringLiteral("device.vendor.id")] = cam->spec.vendorId;
    if (!cam->spec.productId.isEmpty()) props[QStringLiteral("device.product.id")] = cam->spec.productId;
    return DevicePathFromProperties(props);
}

namespace {

// One handle of the camera's controls. Set may run on a writer thread;
// everything else on the user-interface thread.
class SimControls final : public CameraControls {
public:
    explicit SimControls(std::shared_ptr<SimCamera> cam) : cam_(std::move(cam)), context_(new QObject) {
        std::scoped_lock lock(cam_->controls.mutex);
        cam_->controls.handles.push_back(this);
    }
    ~SimControls() override {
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
        cam_->controls.gateOpened.wait(lock, [&] { return cam_->controls.gateOpen || !cam_->plugged.load(); });
        if (!cam_->plugged.load() || cam_->spec.refuseControlWrites) return false;
        if (!Change(*cam_, id, value, this)) return false;
        cam_->controls.log.append({id, cam_->controls.values.at(id)});
        return true;
    }
    bool Gone() const override { return !cam_->plugged.load(); }
    void Watch(std::function<void(const ControlChange&)> onChange, std::function<void()> onLost) override {
        onChange_ = std::move(onChange);
        onLost_ = std::move(onLost);
    }

    // Takes the value as the driver would; tells the other handles (or all
    // when by is null). Caller holds the controls' lock.
    static bool Change(SimCamera& cam, unsigned id, int value, SimControls* by) {
        SimControlState& st = cam.controls;
        CameraControl* c = FindControl(st, id);
        if (!c || c->readOnly) return false;
        if (c->kind == CameraControl::Kind::Menu) {
            if (std::none_of(c->menu.begin(), c->menu.end(), [&](const auto& item) { return item.first == value; }))
                return false;
        } else {
            value = RoundToControl(*c, value);
        }
        st.values[id] = value;
        QList<ControlChange> changes{{id, ControlChange::Value, *c, value}};
        if (UpdateInactive(st)) {
            const CameraControl& time = *FindControl(st, kControlExposureAbsolute);
            changes.append({time.id, ControlChange::Flags, time, st.values.at(time.id)});
        }
        ++cam.controlsVersion;
        for (SimControls* h : st.handles)
            if (h != by) h->Post(changes);
        return true;
    }

    // The camera went away: a watcher hears it once.
    void PostLost() {
        QMetaObject::invokeMethod(context_.get(), [this] {
            if (auto lost = std::exchange(onLost_, nullptr)) lost();
        }, Qt::QueuedConnection);
    }

private:
    // Delivered on the user-interface thread, like the driver's events.
    void Post(const QList<ControlChange>& changes) {
        QMetaObject::invokeMethod(context_.get(), [this, changes] {
            for (const ControlChange& ch : changes)
                if (onChange_) onChange_(ch);
        }, Qt::QueuedConnection);
    }

    std::shared_ptr<SimCamera> cam_;
    std::unique_ptr<QObject> context_;  // pending reports die with the handle
    std::function<void(const ControlChange&)> onChange_;
    std::function<void()> onLost_;
};

void TellLost(SimControls* handle) { handle->PostLost(); }

}  // namespace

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

bool SetSimulatedControl(int id, unsigned control, int value) {
    auto cam = Find(id);
    if (!cam) return false;
    std::scoped_lock lock(cam->controls.mutex);
    return SimControls::Change(*cam, control, value, nullptr);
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
    cam->controls.gateOpen = true;
    cam->controls.gateOpened.notify_all();
    return true;
}

namespace {
std::shared_ptr<SimCamera> FindByPath(const QString& devicePath) {
    std::vector<int> ids;
    {
        auto& hw = Hw();
        std::scoped_lock lock(hw.mutex);
        for (auto& [id, cam] : hw.cameras) ids.push_back(id);
    }
    for (int id : ids)
        if (SimulatedCameraPath(id) == devicePath) return Find(id);
    return nullptr;
}
}  // namespace

std::unique_ptr<CameraControls> SimulatedCameraControls(const QString& devicePath) {
    if (auto cam = FindByPath(devicePath)) return std::make_unique<SimControls>(cam);
    return nullptr;
}

QString SimulatedCameraButtonNode(const QString& devicePath) {
    auto cam = FindByPath(devicePath);
    return cam ? cam->spec.buttonNode : QString();
}

SimulatedCameraButtons& SimulatedCameraButtons::Instance() {
    static SimulatedCameraButtons buttons;
    return buttons;
}

bool PressSimulatedSnapshotButton(int id) {
    auto cam = Find(id);
    if (!cam) return false;
    emit SimulatedCameraButtons::Instance().SnapshotButtonPressed(SimulatedCameraPath(id));
    return true;
}

}  // namespace mivo
