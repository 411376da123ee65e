// The simulated camera as GStreamer sees it: a device provider (listed by the
// device monitor under "Video/Source"), its devices, and the source bin each
// device creates: a live source paced by the clock that sends the drifting
// stage micrometer as YUY2 frames, drawn per frame, or as JPEG frames from a
// loop encoded once when the stream starts.
#include "SimulatedCamera.h"

#include "DeviceList.h"
#include "GstHandles.h"
#include "Micrometer.h"

#include <QPointer>

#include <gst/base/gstpushsrc.h>
#include <turbojpeg.h>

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

struct JpegLoop;

struct SimCamera {
    int id = 0;
    SimulatedCameraSpec spec;
    QString node;
    std::atomic<bool> plugged{true};
    SimControlState controls;
    std::atomic<int> controlsVersion{0};
    gst::Device device;  // the GstDevice listed for it while plugged
    std::atomic<int> corruptFrames{0};  // JPEG frames still to be sent spoiled
    std::mutex jpegMutex;
    std::vector<std::shared_ptr<const JpegLoop>> jpegLoops;  // one per size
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

// ---- Source ------------------------------------------------------------------

// A loop of JPEG frames of one size, encoded once from the drifting
// micrometer: delivering a frame only wraps its bytes, so the camera costs
// next to nothing whatever the frame size.
struct JpegLoop {
    int width = 0, height = 0, subsampling = TJSAMP_422, controlsVersion = -1;
    std::vector<std::vector<guint8>> frames;
};
constexpr int kJpegLoopFrames = 16;
constexpr double kJpegLoopPeriod_s = 23.0;  // the horizontal drift's period
constexpr int kJpegQuality = 85;

// State of one running source; streaming thread only, apart from the camera.
struct StreamState {
    std::shared_ptr<SimCamera> camera;
    GstElement* element = nullptr;  // not owned
    bool jpeg = false;
    GstVideoInfo info{};
    int width = 0, height = 0;
    int fps_n = 30, fps_d = 1;
    std::uint64_t frameCount = 0;
    int renderedVersion = -1;
    int canvasWidth = 0, canvasHeight = 0;
    std::vector<guint8> canvas;  // YUY2 rows, wider and higher than a frame
    GstBufferPool* pool = nullptr;  // raw frames; owned
    std::shared_ptr<const JpegLoop> loop;
    bool errorPosted = false;
};

void PostError(StreamState& s, GQuark domain, gint code, const char* text) {
    if (s.errorPosted) return;
    s.errorPosted = true;
    GError* err = g_error_new_literal(domain, code, text);
    gst_element_post_message(s.element, gst_message_new_error(GST_OBJECT(s.element), err, text));
    g_error_free(err);
}

void RenderCanvas(StreamState& s) {
    const int w = s.width, h = s.height;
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

// The frame's rows of the canvas at a drift.
const guint8* CanvasRow(const StreamState& s, const Drift& d, int y) {
    const int margin = kDriftAmplitude_px + 2;
    return s.canvas.data() + (std::size_t(y + margin + d.dy_px) * s.canvasWidth + margin + d.dx_px) * 2;
}

// The canvas holds video-range samples (luma 16 to 235, chroma 16 to 240),
// as YUY2 frames carry them; a JPEG frame's samples are full range (0 to
// 255, as JFIF defines them), so the same scene takes other numbers there.
struct FullRangeTables {
    guint8 luma[256], chroma[256];
    FullRangeTables() {
        for (int v = 0; v < 256; ++v) {
            luma[v] = guint8(std::clamp(std::lround((v - 16) * 255.0 / 219.0), 0L, 255L));
            chroma[v] = guint8(std::clamp(std::lround((v - 128) * 255.0 / 224.0 + 128.0), 0L, 255L));
        }
    }
};
const FullRangeTables& FullRange() {
    static const FullRangeTables tables;
    return tables;
}

// One JPEG frame of the canvas at a drift, as a UVC camera encodes it: from
// its YUV samples taken to full range, baseline, 4:2:2 or 4:2:0.
std::vector<guint8> EncodeFrame(const StreamState& s, const Drift& d, int subsampling, tjhandle tj) {
    const int w = s.width, h = s.height, cw = (w + 1) / 2;
    const int ch = subsampling == TJSAMP_420 ? (h + 1) / 2 : h;
    const FullRangeTables& full = FullRange();
    std::vector<guint8> y(std::size_t(w) * h), u(std::size_t(cw) * ch), v(std::size_t(cw) * ch);
    for (int row = 0; row < h; ++row) {
        const guint8* in = CanvasRow(s, d, row);
        for (int x = 0; x < w; ++x) y[std::size_t(row) * w + x] = full.luma[in[2 * x]];
        if (subsampling == TJSAMP_420 && row % 2) continue;
        const std::size_t c = std::size_t(subsampling == TJSAMP_420 ? row / 2 : row) * cw;
        for (int x = 0; x < cw; ++x) {
            u[c + x] = full.chroma[in[4 * x + 1]];
            v[c + x] = full.chroma[in[4 * x + 3]];
        }
    }
    const unsigned char* planes[3] = {y.data(), u.data(), v.data()};
    const int strides[3] = {w, cw, cw};
    unsigned char* out = nullptr;
    unsigned long size = 0;
    std::vector<guint8> frame;
    if (tjCompressFromYUVPlanes(tj, planes, w, strides, h, subsampling, &out, &size, kJpegQuality, 0) == 0)
        frame.assign(out, out + size);
    tjFree(out);
    return frame;
}

// The loop of JPEG frames for the stream's size and the camera's controls,
// shared by every stream that needs the same (kept with the camera).
std::shared_ptr<const JpegLoop> MakeJpegLoop(StreamState& s) {
    SimCamera& cam = *s.camera;
    const int version = cam.controlsVersion.load();
    {
        std::scoped_lock lock(cam.jpegMutex);
        for (const auto& loop : cam.jpegLoops)
            if (loop->width == s.width && loop->height == s.height && loop->controlsVersion == version)
                return loop;
    }
    RenderCanvas(s);
    auto loop = std::make_shared<JpegLoop>();
    loop->width = s.width;
    loop->height = s.height;
    loop->subsampling = cam.spec.jpegSubsampling;
    loop->controlsVersion = version;
    tjhandle tj = tjInitCompress();
    for (int i = 0; i < kJpegLoopFrames; ++i)
        loop->frames.push_back(EncodeFrame(s, MicrometerDrift(i * kJpegLoopPeriod_s / kJpegLoopFrames),
                                           loop->subsampling, tj));
    tjDestroy(tj);
    s.canvas = {};  // the loop is all a JPEG stream needs
    std::scoped_lock lock(cam.jpegMutex);
    std::erase_if(cam.jpegLoops, [&](const auto& l) { return l->width == s.width && l->height == s.height; });
    cam.jpegLoops.push_back(loop);
    return loop;
}

// A frame a bad cable spoils, in turn: cut short, without its start marker,
// or ended in the middle of its picture data.
std::vector<guint8> Spoil(std::vector<guint8> frame, int kind) {
    if (frame.size() < 16) return {};
    switch (kind % 3) {
        case 0: frame.resize(frame.size() / 2); break;
        case 1: std::fill(frame.begin(), frame.begin() + 4, guint8(0)); break;
        default: {
            // Halfway through the picture data, after the start-of-scan marker.
            const guint8 sos[] = {0xFF, 0xDA};
            const auto data = std::search(frame.begin(), frame.end(), std::begin(sos), std::end(sos));
            const std::size_t at = (std::size_t(data - frame.begin()) + frame.size()) / 2;
            frame[std::min(at, frame.size() - 2)] = 0xFF;
            frame[std::min(at, frame.size() - 2) + 1] = 0xD9;
            break;
        }
    }
    return frame;
}

GstBuffer* JpegBuffer(StreamState& s, double t_s) {
    const auto& loop = *s.loop;
    const int index = int(std::floor(t_s * kJpegLoopFrames / kJpegLoopPeriod_s)) % kJpegLoopFrames;
    const std::vector<guint8>& frame = loop.frames[std::size_t(std::max(0, index))];
    int spoiled = s.camera->corruptFrames.load();
    while (spoiled > 0 && !s.camera->corruptFrames.compare_exchange_weak(spoiled, spoiled - 1)) {
    }
    if (spoiled > 0) {
        auto bad = std::make_unique<std::vector<guint8>>(Spoil(frame, spoiled));
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, std::max<std::size_t>(1, bad->size()), nullptr);
        gst_buffer_fill(buffer, 0, bad->data(), bad->size());
        gst_buffer_set_size(buffer, gssize(bad->size()));
        return buffer;
    }
    // The bytes stay with the loop; the buffer keeps the loop alive.
    auto* keep = new std::shared_ptr<const JpegLoop>(s.loop);
    return gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY, const_cast<guint8*>(frame.data()), frame.size(), 0,
                                       frame.size(), keep,
                                       [](gpointer p) { delete static_cast<std::shared_ptr<const JpegLoop>*>(p); });
}

GstBuffer* RawBuffer(StreamState& s, double t_s) {
    if (s.renderedVersion != s.camera->controlsVersion.load()) RenderCanvas(s);
    GstBuffer* buffer = nullptr;
    if (gst_buffer_pool_acquire_buffer(s.pool, &buffer, nullptr) != GST_FLOW_OK) return nullptr;
    gst::MappedFrame frame(buffer, s.info, GST_MAP_WRITE);
    if (!frame) return buffer;
    const Drift d = MicrometerDrift(t_s);
    auto* dst = static_cast<guint8*>(GST_VIDEO_FRAME_PLANE_DATA(&frame.get(), 0));
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame.get(), 0);
    for (int y = 0; y < s.height; ++y)
        std::memcpy(dst + std::size_t(y) * stride, CanvasRow(s, d, y), std::size_t(s.width) * 2);
    return buffer;
}

// Takes the negotiated format: YUY2 frames come from a pool and are drawn
// per frame; JPEG frames come from the loop.
bool SetFormat(StreamState& s, GstCaps* caps) {
    const GstStructure* st = gst_caps_get_structure(caps, 0);
    s.jpeg = gst_structure_has_name(st, "image/jpeg");
    if (!gst_structure_get_int(st, "width", &s.width) || !gst_structure_get_int(st, "height", &s.height))
        return false;
    if (!gst_structure_get_fraction(st, "framerate", &s.fps_n, &s.fps_d) || s.fps_n <= 0) return false;
    s.frameCount = 0;
    if (s.pool) {
        gst_buffer_pool_set_active(s.pool, FALSE);
        gst_object_unref(s.pool);
        s.pool = nullptr;
    }
    if (s.jpeg) {
        s.loop = MakeJpegLoop(s);
        return !s.loop->frames.empty() && !s.loop->frames.front().empty();
    }
    if (!gst_video_info_from_caps(&s.info, caps)) return false;
    s.renderedVersion = -1;
    s.pool = gst_video_buffer_pool_new();
    GstStructure* config = gst_buffer_pool_get_config(s.pool);
    gst_buffer_pool_config_set_params(config, caps, guint(GST_VIDEO_INFO_SIZE(&s.info)), 2, 0);
    return gst_buffer_pool_set_config(s.pool, config) && gst_buffer_pool_set_active(s.pool, TRUE);
}

GstFlowReturn NextFrame(StreamState& s, GstBuffer** out) {
    if (!s.camera->plugged.load()) {
        PostError(s, GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_READ, "The camera was unplugged.");
        return GST_FLOW_ERROR;
    }
    if (s.camera->spec.busy) {
        PostError(s, GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_BUSY, "The camera is in use by another program.");
        return GST_FLOW_ERROR;
    }
    const GstClockTime duration = gst_util_uint64_scale(GST_SECOND, guint64(s.fps_d), guint64(s.fps_n));
    const GstClockTime pts = s.frameCount * duration;
    const double t_s = pts / double(GST_SECOND);
    if (s.jpeg && s.loop->controlsVersion != s.camera->controlsVersion.load()) s.loop = MakeJpegLoop(s);
    GstBuffer* buffer = s.jpeg ? JpegBuffer(s, t_s) : RawBuffer(s, t_s);
    if (!buffer) return GST_FLOW_ERROR;
    GST_BUFFER_PTS(buffer) = pts;
    GST_BUFFER_DURATION(buffer) = duration;
    GST_BUFFER_OFFSET(buffer) = s.frameCount++;
    *out = buffer;
    return GST_FLOW_OK;
}

GstCaps* CapsOf(const SimulatedCameraSpec& spec) {
    GstCaps* caps = gst_caps_new_empty();
    for (const QSize& size : spec.sizes)
        gst_caps_append_structure(caps, gst_structure_new("video/x-raw", "format", G_TYPE_STRING, "YUY2", "width",
                                                          G_TYPE_INT, size.width(), "height", G_TYPE_INT,
                                                          size.height(), "framerate", GST_TYPE_FRACTION,
                                                          spec.frames_per_second, 1, nullptr));
    for (const SimulatedJpegFormat& f : spec.jpegFormats)
        gst_caps_append_structure(caps, gst_structure_new("image/jpeg", "width", G_TYPE_INT, f.size.width(), "height",
                                                          G_TYPE_INT, f.size.height(), "framerate",
                                                          GST_TYPE_FRACTION, f.frames_per_second, 1, nullptr));
    return caps;
}

}  // namespace
}  // namespace mivo

// ---- GObject types: device and provider --------------------------------------

extern "C" {

// The camera's source element: a live source paced by the clock, offering
// the camera's formats.
struct MivoSimSrc {
    GstPushSrc parent;
    mivo::StreamState* state;
};
struct MivoSimSrcClass {
    GstPushSrcClass parent_class;
};
G_DEFINE_TYPE(MivoSimSrc, mivo_sim_src, GST_TYPE_PUSH_SRC)

static mivo::StreamState& SrcState(gpointer src) { return *reinterpret_cast<MivoSimSrc*>(src)->state; }

static GstCaps* mivo_sim_src_get_caps(GstBaseSrc* src, GstCaps* filter) {
    GstCaps* caps = mivo::CapsOf(SrcState(src).camera->spec);
    if (!filter) return caps;
    GstCaps* both = gst_caps_intersect_full(filter, caps, GST_CAPS_INTERSECT_FIRST);
    gst_caps_unref(caps);
    return both;
}
static gboolean mivo_sim_src_set_caps(GstBaseSrc* src, GstCaps* caps) { return mivo::SetFormat(SrcState(src), caps); }
// Live: each frame waits for its time on the clock, as a camera's would.
static void mivo_sim_src_get_times(GstBaseSrc*, GstBuffer* buffer, GstClockTime* start, GstClockTime* end) {
    *start = GST_BUFFER_PTS(buffer);
    *end = GST_BUFFER_PTS_IS_VALID(buffer) && GST_BUFFER_DURATION_IS_VALID(buffer)
               ? GST_BUFFER_PTS(buffer) + GST_BUFFER_DURATION(buffer)
               : GST_CLOCK_TIME_NONE;
}
static GstFlowReturn mivo_sim_src_create(GstPushSrc* src, GstBuffer** buffer) {
    return mivo::NextFrame(SrcState(src), buffer);
}
static void mivo_sim_src_finalize(GObject* object) {
    auto* self = reinterpret_cast<MivoSimSrc*>(object);
    if (self->state->pool) {
        gst_buffer_pool_set_active(self->state->pool, FALSE);
        gst_object_unref(self->state->pool);
    }
    delete self->state;
    G_OBJECT_CLASS(mivo_sim_src_parent_class)->finalize(object);
}
static void mivo_sim_src_class_init(MivoSimSrcClass* klass) {
    auto* element = GST_ELEMENT_CLASS(klass);
    static GstStaticPadTemplate srcTemplate =
        GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS("video/x-raw; image/jpeg"));
    gst_element_class_add_static_pad_template(element, &srcTemplate);
    gst_element_class_set_static_metadata(element, "Simulated microscope camera", "Source/Video",
                                          "The stage micrometer as a camera sends it", "Mivo");
    auto* base = GST_BASE_SRC_CLASS(klass);
    base->get_caps = mivo_sim_src_get_caps;
    base->set_caps = mivo_sim_src_set_caps;
    base->get_times = mivo_sim_src_get_times;
    GST_PUSH_SRC_CLASS(klass)->create = mivo_sim_src_create;
    G_OBJECT_CLASS(klass)->finalize = mivo_sim_src_finalize;
}
static void mivo_sim_src_init(MivoSimSrc* self) {
    self->state = new mivo::StreamState;
    gst_base_src_set_live(GST_BASE_SRC(self), TRUE);
    gst_base_src_set_format(GST_BASE_SRC(self), GST_FORMAT_TIME);
}

namespace mivo {
namespace {
GstElement* CreateSource(const std::shared_ptr<SimCamera>& camera, const gchar* name) {
    auto* src = static_cast<MivoSimSrc*>(g_object_new(mivo_sim_src_get_type(), "name", name, nullptr));
    src->state->camera = camera;
    src->state->element = GST_ELEMENT(src);
    return GST_ELEMENT(src);
}
}  // namespace
}  // namespace mivo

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
    return self->camera ? mivo::CreateSource(*self->camera, name) : nullptr;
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

QList<QByteArray> SimulatedJpegFrames(int id, const QSize& size) {
    QList<QByteArray> out;
    auto cam = Find(id);
    if (!cam) return out;
    std::scoped_lock lock(cam->jpegMutex);
    for (const auto& loop : cam->jpegLoops)
        if (loop->width == size.width() && loop->height == size.height())
            for (const auto& frame : loop->frames)
                out.append(QByteArray(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size())));
    return out;
}

bool SendSimulatedCorruptFrames(int id, int count) {
    auto cam = Find(id);
    if (!cam || count < 0) return false;
    cam->corruptFrames = count;
    return true;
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
