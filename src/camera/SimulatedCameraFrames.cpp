// The simulated camera's frames (see SimulatedCameraFrames.h).
#include "SimulatedCameraFrames.h"

#include "Micrometer.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mivo::sim {
namespace {

// Frames per JPEG loop. The loop spans kJpegLoopPeriod_s, so each encoded frame covers 23/16 ≈
// 1.44 s of drift. At 30 fps about 43 delivered frames in a row share the same JPEG.
constexpr int kJpegLoopFrames = 16;
constexpr double kJpegLoopPeriod_s = 23.0;  // the horizontal drift's period
constexpr int kJpegQuality = 85;

// The picture's brightness, contrast and exposure from the controls, each
// relative to its default (a missing control leaves the picture alone).
struct PictureControls {
    // offset is added in 0..255 sample units after the gain. gain and exposure are multipliers,
    // and 1.0 leaves samples unchanged.
    double offset = 0.0, gain = 1.0, exposure = 1.0;
};
// Reads under the controls' lock. Brightness gives offset = (value − default)·255/span; for
// example range 0..255, default 128, value 160 gives 32. The span is at least 1, so a control
// whose minimum equals its maximum cannot divide by zero. Contrast gives gain = value/default,
// skipped when the default is not positive. The exposure menu counts as manual only when its value
// is 1. With no menu at all, manual stays true.
PictureControls ReadPictureControls(Camera& cam) {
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
    // A second pass, because the exposure menu may be listed after the absolute exposure control.
    // The square root softens the effect: a value four times the default gives exposure 2.
    for (const CameraControl& c : cam.controls.list)
        if (c.id == kControlExposureAbsolute && manual && c.defaultValue > 0)
            p.exposure = std::sqrt(std::max(0.0, double(value(c.id)) / c.defaultValue));
    return p;
}

// Guarded by errorPosted, so each stream posts at most one error however often NextFrame keeps
// failing.
void PostError(StreamState& s, GQuark domain, gint code, const char* text) {
    if (s.errorPosted) return;
    s.errorPosted = true;
    GError* err = g_error_new_literal(domain, code, text);
    gst_element_post_message(s.element, gst_message_new_error(GST_OBJECT(s.element), err, text));
    g_error_free(err);
}

// Draws the grey micrometer onto a canvas larger than the frame by a margin on every side, so a
// drifted window never leaves it. It maps every sample through the picture controls and packs
// pixel pairs as YUY2 (Y0 U Y1 V) with fixed chroma. The version is read before the controls. A
// change that lands during the render therefore leaves renderedVersion behind, and the next
// RawBuffer draws again.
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
        // Exposure scales first, then contrast stretches about mid-grey 128, then brightness
        // shifts. For example v=100, gain 1.5, offset 10 gives (100−128)·1.5+128+10 = 96. Results
        // are clamped to 0..255 and truncated.
        const double y = ((v * p.exposure) - 128.0) * p.gain + 128.0 + p.offset;
        lut[v] = static_cast<guint8>(std::clamp(y, 0.0, 255.0));
    }
    // Two bytes per pixel; assign also resizes when the frame size has changed.
    s.canvas.assign(std::size_t(s.canvasWidth) * 2 * s.canvasHeight, 0);
    for (int y = 0; y < s.canvasHeight; ++y) {
        const uchar* in = grey.constScanLine(y);
        guint8* out = s.canvas.data() + std::size_t(y) * s.canvasWidth * 2;
        // x steps over pixel pairs: each pair fills 4 bytes and shares one U and one V.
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
    // Skips the margin and adds the drift. For example, with margin 10 and dx 3 the frame's first
    // pixel is canvas column 13, byte 26 of the row.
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
            // Stretches video range to full range. Luma 16 → 0, 235 → 255, 126 → 128. Chroma 128
            // stays 128, 16 → 1 (lround rounds 0.5 up), and 240 → 256, clamped to 255.
            luma[v] = guint8(std::clamp(std::lround((v - 16) * 255.0 / 219.0), 0L, 255L));
            chroma[v] = guint8(std::clamp(std::lround((v - 128) * 255.0 / 224.0 + 128.0), 0L, 255L));
        }
    }
};
// A function-local static, so the tables are built once, on first use, and that initialisation is
// thread-safe.
const FullRangeTables& FullRange() {
    static const FullRangeTables tables;
    return tables;
}

// One JPEG frame of the canvas at a drift, as a UVC camera encodes it: from
// its YUV samples taken to full range, baseline, 4:2:2 or 4:2:0.
std::vector<guint8> EncodeFrame(const StreamState& s, const Drift& d, int subsampling, tjhandle tj) {
    // Chroma width is rounded up, and 4:2:0 also halves the height. For example, 641×481 at 4:2:0
    // gives 321×241 chroma planes.
    const int w = s.width, h = s.height, cw = (w + 1) / 2;
    const int ch = subsampling == TJSAMP_420 ? (h + 1) / 2 : h;
    const FullRangeTables& full = FullRange();
    std::vector<guint8> y(std::size_t(w) * h), u(std::size_t(cw) * ch), v(std::size_t(cw) * ch);
    for (int row = 0; row < h; ++row) {
        const guint8* in = CanvasRow(s, d, row);
        for (int x = 0; x < w; ++x) y[std::size_t(row) * w + x] = full.luma[in[2 * x]];
        // For 4:2:0 only even rows give chroma. Odd rows contribute luma only.
        if (subsampling == TJSAMP_420 && row % 2) continue;
        const std::size_t c = std::size_t(subsampling == TJSAMP_420 ? row / 2 : row) * cw;
        for (int x = 0; x < cw; ++x) {
            // Bytes 1 and 3 of pair x are its U and V.
            u[c + x] = full.chroma[in[4 * x + 1]];
            v[c + x] = full.chroma[in[4 * x + 3]];
        }
    }
    const unsigned char* planes[3] = {y.data(), u.data(), v.data()};
    const int strides[3] = {w, cw, cw};
    unsigned char* out = nullptr;
    unsigned long size = 0;
    std::vector<guint8> frame;
    // turbojpeg allocates out itself. On failure the frame stays empty, and SetFormat rejects a
    // loop whose first frame is empty.
    if (tjCompressFromYUVPlanes(tj, planes, w, strides, h, subsampling, &out, &size, kJpegQuality, 0) == 0)
        frame.assign(out, out + size);
    tjFree(out);
    return frame;
}

// The loop of JPEG frames for the stream's size and the camera's controls,
// shared by every stream that needs the same (kept with the camera).
std::shared_ptr<const JpegLoop> MakeJpegLoop(StreamState& s) {
    Camera& cam = *s.camera;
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
    // Frame i shows the drift at time i·23/16 s, matching the index JpegBuffer computes from the
    // stream time.
    for (int i = 0; i < kJpegLoopFrames; ++i)
        loop->frames.push_back(EncodeFrame(s, MicrometerDrift(i * kJpegLoopPeriod_s / kJpegLoopFrames),
                                           loop->subsampling, tj));
    tjDestroy(tj);
    s.canvas = {};  // the loop is all a JPEG stream needs
    std::scoped_lock lock(cam.jpegMutex);
    // Drops every loop of this size, whatever its version, so the camera keeps at most one loop
    // per size. Streams still holding an old loop keep it alive through their shared pointers.
    std::erase_if(cam.jpegLoops, [&](const auto& l) { return l->width == s.width && l->height == s.height; });
    cam.jpegLoops.push_back(loop);
    return loop;
}

// A frame a bad cable spoils, in turn: cut short, without its start marker,
// or ended in the middle of its picture data.
std::vector<guint8> Spoil(std::vector<guint8> frame, int kind) {
    // Frames under 16 bytes become empty. Otherwise kind cycles through three faults: when
    // corruptFrames is 3, the next frames are halved, then cut at their data, then have their head
    // zeroed.
    if (frame.size() < 16) return {};
    switch (kind % 3) {
        case 0: frame.resize(frame.size() / 2); break;
        // Zeroes the first four bytes, which hold the start-of-image marker.
        case 1: std::fill(frame.begin(), frame.begin() + 4, guint8(0)); break;
        default: {
            // Halfway through the picture data, after the start-of-scan marker.
            const guint8 sos[] = {0xFF, 0xDA};
            const auto data = std::search(frame.begin(), frame.end(), std::begin(sos), std::end(sos));
            // An end-of-image marker goes midway between the start-of-scan and the end, and the
            // frame keeps its length. For example, size 10000 with the scan marker at 600 puts it
            // at 5300. With no scan marker found, at equals the size and the marker lands in the
            // last two bytes.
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
    // For example t = 5 s gives floor(5·16/23) = 3. The modulo wraps the index around the loop,
    // and max guards a negative time.
    const int index = int(std::floor(t_s * kJpegLoopFrames / kJpegLoopPeriod_s)) % kJpegLoopFrames;
    const std::vector<guint8>& frame = loop.frames[std::size_t(std::max(0, index))];
    int spoiled = s.camera->corruptFrames.load();
    // Takes one count only while the counter is positive. A failed exchange reloads spoiled, so
    // every count is consumed by exactly one frame. The value before the decrement becomes the
    // spoil kind.
    while (spoiled > 0 && !s.camera->corruptFrames.compare_exchange_weak(spoiled, spoiled - 1)) {
    }
    if (spoiled > 0) {
        auto bad = std::make_unique<std::vector<guint8>>(Spoil(frame, spoiled));
        // Allocates at least one byte, then shrinks the buffer to the spoiled size, which may be
        // zero.
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, std::max<std::size_t>(1, bad->size()), nullptr);
        gst_buffer_fill(buffer, 0, bad->data(), bad->size());
        gst_buffer_set_size(buffer, gssize(bad->size()));
        return buffer;
    }
    // The bytes stay with the loop; the buffer keeps the loop alive.
    auto* keep = new std::shared_ptr<const JpegLoop>(s.loop);
    // The frame's bytes are wrapped read-only, without copying. The heap shared pointer is deleted
    // by the buffer's notify, so the loop outlives every buffer made from it even after it is
    // replaced.
    return gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY, const_cast<guint8*>(frame.data()), frame.size(), 0,
                                       frame.size(), keep,
                                       [](gpointer p) { delete static_cast<std::shared_ptr<const JpegLoop>*>(p); });
}

GstBuffer* RawBuffer(StreamState& s, double t_s) {
    // Redraws when the controls changed since the canvas was last drawn.
    if (s.renderedVersion != s.camera->controlsVersion.load()) RenderCanvas(s);
    GstBuffer* buffer = nullptr;
    if (gst_buffer_pool_acquire_buffer(s.pool, &buffer, nullptr) != GST_FLOW_OK) return nullptr;
    gst::MappedFrame frame(buffer, s.info, GST_MAP_WRITE);
    if (!frame) return buffer;
    const Drift d = MicrometerDrift(t_s);
    auto* dst = static_cast<guint8*>(GST_VIDEO_FRAME_PLANE_DATA(&frame.get(), 0));
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame.get(), 0);
    // Copies width·2 bytes per row. The destination stride may be wider than that because of
    // padding.
    for (int y = 0; y < s.height; ++y)
        std::memcpy(dst + std::size_t(y) * stride, CanvasRow(s, d, y), std::size_t(s.width) * 2);
    return buffer;
}

void ReleasePool(StreamState& s) {
    if (!s.pool) return;
    // Deactivates the pool before dropping the reference.
    gst_buffer_pool_set_active(s.pool, FALSE);
    gst_object_unref(s.pool);
    s.pool = nullptr;
}

}  // namespace

StreamState::~StreamState() { ReleasePool(*this); }

bool SetFormat(StreamState& s, GstCaps* caps) {
    const GstStructure* st = gst_caps_get_structure(caps, 0);
    // Every early return below leaves the stream without a usable format, and negotiation fails.
    s.jpeg = gst_structure_has_name(st, "image/jpeg");
    if (!gst_structure_get_int(st, "width", &s.width) || !gst_structure_get_int(st, "height", &s.height))
        return false;
    if (!gst_structure_get_fraction(st, "framerate", &s.fps_n, &s.fps_d) || s.fps_n <= 0) return false;
    // Restarts timestamps at zero for the new format.
    s.frameCount = 0;
    // Released on both paths, so switching from YUY2 to JPEG frees the old pool.
    ReleasePool(s);
    if (s.jpeg) {
        s.loop = MakeJpegLoop(s);
        return !s.loop->frames.empty() && !s.loop->frames.front().empty();
    }
    if (!gst_video_info_from_caps(&s.info, caps)) return false;
    // -1 differs from the version the camera starts at (0), so the first RawBuffer draws the
    // canvas.
    s.renderedVersion = -1;
    s.pool = gst_video_buffer_pool_new();
    GstStructure* config = gst_buffer_pool_get_config(s.pool);
    // The buffer size comes from the caps. At least two buffers are kept, and 0 sets no maximum.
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
    // For example, 30/1 gives 33,333,333 ns per frame, so frame 30 is stamped 999,999,990 ns.
    const GstClockTime duration = gst_util_uint64_scale(GST_SECOND, guint64(s.fps_d), guint64(s.fps_n));
    const GstClockTime pts = s.frameCount * duration;
    const double t_s = pts / double(GST_SECOND);
    // A controls change makes a new loop at the current version, reusing a cached loop if another
    // stream has already made one.
    if (s.jpeg && s.loop->controlsVersion != s.camera->controlsVersion.load()) s.loop = MakeJpegLoop(s);
    GstBuffer* buffer = s.jpeg ? JpegBuffer(s, t_s) : RawBuffer(s, t_s);
    if (!buffer) return GST_FLOW_ERROR;
    GST_BUFFER_PTS(buffer) = pts;
    GST_BUFFER_DURATION(buffer) = duration;
    // The offset is the frame's number, counted per format from SetFormat.
    GST_BUFFER_OFFSET(buffer) = s.frameCount++;
    *out = buffer;
    return GST_FLOW_OK;
}

GstCaps* CapsOf(const SimulatedCameraSpec& spec) {
    // Lists one YUY2 structure per raw size at the spec's rate, then each JPEG format at its own
    // rate.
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

}  // namespace mivo::sim
