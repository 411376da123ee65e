// The camera engine on GStreamer: a GstDeviceMonitor on "Video/Source" for
// the device list and hot-plug, and one pipeline at a time. The live picture:
//   source ! capsfilter(chosen format) ! [jpegdec | decodebin]
//     ! (grab probe) ! videoconvertscale ! capsfilter(BGRx, display size) !
//     appsink
// The grab probe keeps a reference to the newest full-size frame in the
// camera's own format (no copy, newest wins); it is converted to BGR only when
// a picture is asked for. The display branch is scaled to the video widget's
// size in one pass, so the widget paints it 1:1.
// An MJPEG camera's frames (when no encoder needs them decoded) skip the
// decoder and scaler: source ! capsfilter ! appsink, and the appsink's
// callback decodes each frame scaled for the view (JpegFrameDecoder) and
// keeps the compressed frame, which GrabFrame decodes at full size. A frame
// that does not decode is dropped and counted. YUY2, I420 and NV12 frames
// take the same short path: the callback converts them to the view's size
// with the engine's own area-averaging converter (ViewScaler).
//
// While recording, a tee splits the stream. Without an encoder it sits right
// after the source, so the file gets the camera's frames as delivered (JPEG
// frames of an MJPEG camera are not decoded for it):
//   source ! capsfilter ! tee ! queue(leaky) ! [decoder] ! <display as above>
//                         tee ! capture
// With an encoder it sits after the decoder, so frames are decoded once:
//   source ! capsfilter ! [decoder] ! tee ! queue(leaky) ! <display>
//                                     tee ! capture
// capture is a bin: queue ! [videoconvert ! capsfilter(BGRx) when only the
//   colour range changes] ! [videoconvert ! capsfilter(I420/YUY2 in the
//   colours the file is played in)] ! [encoder]
//   ! avimux ! filesink. The display queue drops frames when the display
// falls behind; the capture queue never drops, so the file's frames follow
// each other as the camera sent them. Stopping sends end-of-stream into the
// capture bin only and waits until it reaches the file sink: avimux has then
// written its index and header.
//
// The player: filesrc ! avidemux ! (first video stream) decodebin !
//   (grab probe) ! videoconvertscale ! capsfilter ! appsink(synchronised).
// Bus messages of both are watched on the default GLib main context, which
// Qt's event loop runs, so they arrive on the user-interface thread.
#include "CameraEngine.h"
#include "CompressorProbe.h"
#include "EncoderInput.h"
#include "GstHandles.h"
#include "JpegFrameDecoder.h"
#include "RecordingFile.h"
#include "SimulatedCamera.h"
#include "SnapshotButton.h"
#include "ViewScaler.h"

#include <gst/app/gstappsink.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace mivo {
namespace {

QString ValueText(const GValue* v) {
    if (G_VALUE_HOLDS_STRING(v)) return QString::fromUtf8(g_value_get_string(v));
    gst::String s(gst_value_serialize(v));
    return s ? QString::fromUtf8(s.get()) : QString();
}

CaptureDevice DescribeDevice(GstDevice* device) {
    CaptureDevice d;
    gst::String name(gst_device_get_display_name(device));
    if (name) d.friendlyName = QString::fromUtf8(name.get()).trimmed();
    gst::Structure props(gst_device_get_properties(device));
    QMap<QString, QString> map;
    if (props) {
        gst_structure_foreach(
            props.get(),
            [](GQuark field, const GValue* value, gpointer user) -> gboolean {
                (*static_cast<QMap<QString, QString>*>(user))[QString::fromUtf8(g_quark_to_string(field))] =
                    ValueText(value);
                return TRUE;
            },
            &map);
    }
    if (!map.contains(QStringLiteral("device.path")) && map.contains(QStringLiteral("api.v4l2.path")))
        map[QStringLiteral("device.path")] = map[QStringLiteral("api.v4l2.path")];
    d.devicePath = DevicePathFromProperties(map);
    return d;
}

// Appends the formats of one caps structure (lists of formats or frame rates
// expand to one entry each; ranges count as "any").
void AppendFormats(const GstStructure* s, QList<VideoFormat>& out) {
    int w = 0, h = 0;
    if (!gst_structure_get_int(s, "width", &w) || !gst_structure_get_int(s, "height", &h)) return;
    VideoFormat base;
    base.mediaType = QString::fromUtf8(gst_structure_get_name(s));
    base.width = w;
    base.height = h;
    QStringList pixelFormats;
    if (const GValue* f = gst_structure_get_value(s, "format")) {
        if (G_VALUE_HOLDS_STRING(f))
            pixelFormats << QString::fromUtf8(g_value_get_string(f));
        else if (GST_VALUE_HOLDS_LIST(f))
            for (guint i = 0; i < gst_value_list_get_size(f); ++i)
                pixelFormats << ValueText(gst_value_list_get_value(f, i));
    }
    if (pixelFormats.isEmpty()) pixelFormats << QString();
    QList<std::pair<int, int>> rates;
    if (const GValue* r = gst_structure_get_value(s, "framerate")) {
        if (GST_VALUE_HOLDS_FRACTION(r))
            rates.append({gst_value_get_fraction_numerator(r), gst_value_get_fraction_denominator(r)});
        else if (GST_VALUE_HOLDS_LIST(r))
            for (guint i = 0; i < gst_value_list_get_size(r); ++i) {
                const GValue* v = gst_value_list_get_value(r, i);
                if (GST_VALUE_HOLDS_FRACTION(v))
                    rates.append({gst_value_get_fraction_numerator(v), gst_value_get_fraction_denominator(v)});
            }
    }
    if (rates.isEmpty()) rates.append({0, 1});
    for (const QString& pf : pixelFormats)
        for (auto [num, den] : rates) {
            VideoFormat v = base;
            v.pixelFormat = pf;
            v.fps_num = num;
            v.fps_den = den;
            if (!out.contains(v)) out.append(v);
        }
}

GstCaps* CapsFor(const VideoFormat& f) {
    GstStructure* s = gst_structure_new(f.mediaType.toUtf8().constData(), "width", G_TYPE_INT, f.width, "height",
                                        G_TYPE_INT, f.height, nullptr);
    if (!f.pixelFormat.isEmpty())
        gst_structure_set(s, "format", G_TYPE_STRING, f.pixelFormat.toUtf8().constData(), nullptr);
    if (f.fps_num > 0) gst_structure_set(s, "framerate", GST_TYPE_FRACTION, f.fps_num, f.fps_den, nullptr);
    return gst_caps_new_full(s, nullptr);
}

QString ErrorText(GstMessage* msg) {
    GError* err = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(msg, &err, &debug);
    QString text = err ? QString::fromUtf8(err->message) : QStringLiteral("stream error");
    if (err) g_error_free(err);
    g_free(debug);
    return text;
}

// The frame of a sample as a QImage that shares the sample's memory; the
// sample stays referenced until the last copy of the picture is gone.
struct MappedSample {
    gst::Sample sample;
    GstVideoFrame frame{};
};

// The sink's sample handed back at once for one of our own with the same
// buffer and caps (no pixels copied). The sink reuses its sample object and
// may change it (new caps after a seek, the repeat's restart) only while
// nobody else holds it; a frame still shown would hold it.
GstSample* OwnSample(GstSample* pulled) {
    if (!pulled) return nullptr;
    GstSample* own = gst_sample_new(gst_sample_get_buffer(pulled), gst_sample_get_caps(pulled), nullptr, nullptr);
    gst_sample_unref(pulled);
    return own;
}

QImage WrapSample(GstSample* raw) {
    gst::Sample sample(raw);
    GstCaps* caps = gst_sample_get_caps(sample.get());
    GstBuffer* buffer = gst_sample_get_buffer(sample.get());
    GstVideoInfo info;
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps)) return {};
    auto* m = new MappedSample;
    if (!gst_video_frame_map(&m->frame, &info, buffer, GST_MAP_READ)) {
        delete m;
        return {};
    }
    m->sample = std::move(sample);
    return QImage(
        static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&m->frame, 0)), GST_VIDEO_INFO_WIDTH(&info),
        GST_VIDEO_INFO_HEIGHT(&info), GST_VIDEO_FRAME_PLANE_STRIDE(&m->frame, 0), QImage::Format_RGB32,
        [](void* p) {
            auto* m = static_cast<MappedSample*>(p);
            gst_video_frame_unmap(&m->frame);
            delete m;
        },
        m);
}

// A frame of any raw format as a 24-bit BGR picture (Format_BGR888), converted
// straight into the picture's memory; null when the sample cannot be read.
QImage ConvertToBgr(GstSample* sample) {
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoInfo in;
    if (!caps || !buffer || !gst_video_info_from_caps(&in, caps)) return {};
    const int w = GST_VIDEO_INFO_WIDTH(&in), h = GST_VIDEO_INFO_HEIGHT(&in);
    QImage picture(w, h, QImage::Format_BGR888);
    if (picture.isNull()) return {};
    GstVideoInfo out;
    gst_video_info_set_format(&out, GST_VIDEO_FORMAT_BGR, guint(w), guint(h));
    GST_VIDEO_INFO_PLANE_STRIDE(&out, 0) = int(picture.bytesPerLine());
    // The converter only changes format and size: timing and layout match.
    GST_VIDEO_INFO_FPS_N(&out) = GST_VIDEO_INFO_FPS_N(&in);
    GST_VIDEO_INFO_FPS_D(&out) = GST_VIDEO_INFO_FPS_D(&in);
    GST_VIDEO_INFO_PAR_N(&out) = GST_VIDEO_INFO_PAR_N(&in);
    GST_VIDEO_INFO_PAR_D(&out) = GST_VIDEO_INFO_PAR_D(&in);
    GST_VIDEO_INFO_INTERLACE_MODE(&out) = GST_VIDEO_INFO_INTERLACE_MODE(&in);
    GST_VIDEO_INFO_VIEWS(&out) = GST_VIDEO_INFO_VIEWS(&in);
    GST_VIDEO_INFO_SIZE(&out) = gsize(picture.sizeInBytes());
    gst::Buffer target(gst_buffer_new_wrapped_full(GstMemoryFlags(0), picture.bits(), gsize(picture.sizeInBytes()), 0,
                                                   gsize(picture.sizeInBytes()), nullptr, nullptr));
    gst::MappedFrame src(buffer, in, GST_MAP_READ);
    gst::MappedFrame dst(target.get(), out, GST_MAP_WRITE);
    if (!src || !dst) return {};
    std::unique_ptr<GstVideoConverter, decltype(&gst_video_converter_free)> converter(
        gst_video_converter_new(&in, &out, nullptr), gst_video_converter_free);
    if (!converter) return {};
    gst_video_converter_frame(converter.get(), &src.get(), &dst.get());
    return picture;
}

// The raw formats the live view converts itself.
bool OwnRawLayout(const QString& pixelFormat) {
    return pixelFormat == QLatin1String("YUY2") || pixelFormat == QLatin1String("I420") ||
           pixelFormat == QLatin1String("NV12");
}

// The display frames of a view the engine converts itself: camera frames
// (JPEG, or raw in a layout of OwnRawLayout) to Format_RGB32 at the view's
// size (an empty view: the frame's own size). Display frames come from a
// small pool, so a frame's memory is reused once the user-interface thread
// has let go of it. Streaming thread only.
class OwnView {
public:
    bool Convert(GstCaps* caps, GstBuffer* buffer, QSize view, QImage& out) {
        if (gst_structure_has_name(gst_caps_get_structure(caps, 0), "image/jpeg")) {
            GstMapInfo map;
            if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return false;
            bool ok = false;
            // The frame's own size is read only when there is no view.
            const QSize size = view.isEmpty() ? jpeg_.FrameSize(map.data, map.size) : view;
            if (!size.isEmpty()) {
                QImage& target = Target(size);
                ok = !target.isNull() && jpeg_.DecodeForView(map.data, map.size, target);
                if (ok) out = target;
            }
            gst_buffer_unmap(buffer, &map);
            return ok;
        }
        GstVideoInfo info;
        if (!gst_video_info_from_caps(&info, caps)) return false;
        FrameLayout layout;
        switch (GST_VIDEO_INFO_FORMAT(&info)) {
            case GST_VIDEO_FORMAT_YUY2: layout = FrameLayout::Yuy2; break;
            case GST_VIDEO_FORMAT_I420: layout = FrameLayout::I420; break;
            case GST_VIDEO_FORMAT_NV12: layout = FrameLayout::Nv12; break;
            default: return false;
        }
        gst::MappedFrame mapped(buffer, info, GST_MAP_READ);
        if (!mapped) return false;
        FramePlanes planes;
        for (guint i = 0; i < GST_VIDEO_INFO_N_PLANES(&info) && i < 3; ++i) {
            planes.data[i] = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped.get(), i));
            planes.stride[i] = GST_VIDEO_FRAME_PLANE_STRIDE(&mapped.get(), i);
        }
        const QSize frame(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info));
        const YuvMatrix matrix =
            info.colorimetry.matrix == GST_VIDEO_COLOR_MATRIX_BT709 ? YuvMatrix::Bt709 : YuvMatrix::Bt601;
        QImage& target = Target(view.isEmpty() ? frame : view);
        if (target.isNull() || !scaler_.Scale(layout, planes, frame, matrix, target)) return false;
        out = target;
        return true;
    }

private:
    // A picture of the size that no one else holds (written without a
    // copy): a free one of the pool, or a new one when all are still in use.
    QImage& Target(QSize size) {
        for (QImage& picture : pool_)
            if (picture.size() == size && picture.isDetached()) return picture;
        std::erase_if(pool_, [&](const QImage& p) { return p.size() != size; });
        if (pool_.size() >= kPoolSize) pool_.erase(pool_.begin());
        pool_.emplace_back(size, QImage::Format_RGB32);
        return pool_.back();
    }
    static constexpr std::size_t kPoolSize = 4;

    JpegFrameDecoder jpeg_;
    ViewScaler scaler_;
    std::vector<QImage> pool_;
};

class GstCameraEngine final : public CameraEngine {
public:
    GstCameraEngine() {
        gst::EnsureInitialised();
        connect(&SimulatedCameraButtons::Instance(), &SimulatedCameraButtons::SnapshotButtonPressed, this,
                [this](const QString& path) {
                    if (source_ && path == sourceInfo_.devicePath) emit SnapshotButtonPressed();
                });
    }
    ~GstCameraEngine() override {
        Stop();
        if (monitorWatch_) g_source_remove(monitorWatch_);
        if (monitor_) gst_device_monitor_stop(monitor_.get());
    }

    bool StartDeviceMonitor() override {
        if (monitor_) return true;
        monitor_.reset(gst_device_monitor_new());
        gst_device_monitor_add_filter(monitor_.get(), "Video/Source", nullptr);
        gst::Bus bus(gst_device_monitor_get_bus(monitor_.get()));
        monitorWatch_ = gst_bus_add_watch(bus.get(), &GstCameraEngine::OnMonitorMessage, this);
        if (!gst_device_monitor_start(monitor_.get())) return false;
        GList* list = gst_device_monitor_get_devices(monitor_.get());
        for (GList* it = list; it; it = it->next) AddDevice(GST_DEVICE(it->data), false);
        g_list_free_full(list, gst_object_unref);
        return true;
    }

    QList<CaptureDevice> Devices() const override {
        QList<CaptureDevice> out;
        for (const auto& e : devices_) out.append(e.info);
        return out;
    }

    bool SelectSource(int index) override {
        Stop();
        if (index < 0 || index >= int(devices_.size())) return false;
        if (source_.get() != devices_[index].device.get()) format_.reset();
        const bool sameSource = source_.get() == devices_[index].device.get();
        source_ = gst::Retain(devices_[index].device.get());
        sourceInfo_ = devices_[index].info;
        if (!sameSource) WatchSnapshotButton();
        return true;
    }
    bool HasSource() const override { return bool(source_); }
    QString SourcePath() const override { return source_ ? sourceInfo_.devicePath : QString(); }

    QList<VideoFormat> SourceFormats() const override {
        QList<VideoFormat> out;
        if (!source_) return out;
        gst::Caps caps(gst_device_get_caps(source_.get()));
        if (!caps) return out;
        for (guint i = 0; i < gst_caps_get_size(caps.get()); ++i)
            AppendFormats(gst_caps_get_structure(caps.get(), i), out);
        return out;
    }
    bool SetSourceFormat(const VideoFormat& format) override {
        if (!SourceFormats().contains(format)) return false;
        format_ = format;
        return true;
    }
    std::optional<VideoFormat> SourceFormat() const override { return format_; }

    bool Start(QString* error) override {
        Stop();
        if (!ChooseFormat(error)) return false;
        QString why;
        if (!Build(nullptr, &why)) return Fail(error, why.isEmpty() ? kNoGraph : why);
        return Run(error);
    }

    bool StartRecording(const RecordingRequest& request, QString* error) override {
        Stop();
        if (!ChooseFormat(error)) return false;
        // A chosen file that exists stays as it is until the recording runs.
        RecordingTarget target;
        QString why;
        if (!target.Prepare(request.fileName, &why)) return Fail(error, why);
        auto failAndClean = [&](const QString& reason) {
            Fail(error, reason);  // stops the pipeline: the file is closed
            target.Abandon();
            return false;
        };
        RecordingRequest writing = request;
        writing.fileName = target.WritingPath();
        if (!Build(&writing, &why)) return failAndClean(why.isEmpty() ? kNoGraph : why);
        if (!Run(&why)) return failAndClean(why);
        if (!target.Commit(&why)) return failAndClean(why);
        recording_ = true;
        return true;
    }

    bool StopRecording() override {
        if (!recording_) return false;
        const bool complete = FinishRecording();
        Stop();
        return complete;
    }
    bool IsRecording() const override { return recording_; }
    RecordingCounters Recorded() const override { return {delivered_.load(), written_.load()}; }

    bool OpenFile(const QString& fileName, QString* error) override {
        Stop();
        if (!BuildPlayer(fileName)) return Fail(error, QStringLiteral("the player graph could not be built"));
        mode_ = Mode::Player;
        gst::Bus bus(gst_element_get_bus(pipeline_.get()));
        // Preroll: the first frame is decoded before anything plays.
        if (gst_element_set_state(pipeline_.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
            return Fail(error, QStringLiteral("the file cannot be opened"));
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            gst::Message msg(gst_bus_timed_pop_filtered(
                bus.get(), 20 * GST_MSECOND,
                GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS | GST_MESSAGE_ASYNC_DONE)));
            if (msg && GST_MESSAGE_TYPE(msg.get()) == GST_MESSAGE_ERROR) return Fail(error, ErrorText(msg.get()));
            if (msg && GST_MESSAGE_TYPE(msg.get()) == GST_MESSAGE_EOS)
                return Fail(error, QStringLiteral("the file holds no picture"));
            if (msg && GST_MESSAGE_TYPE(msg.get()) == GST_MESSAGE_ASYNC_DONE) break;
            if (waited.elapsed() > kFirstFrameTimeout_ms) return Fail(error, QStringLiteral("the file gave no picture"));
        }
        if (!firstFrame_.load()) return Fail(error, QStringLiteral("the file holds no picture"));
        if (!ChangeState(GST_STATE_PLAYING)) return Fail(error, QStringLiteral("the file cannot be played"));
        pipelineWatch_ = gst_bus_add_watch(bus.get(), &GstCameraEngine::OnPipelineMessage, this);
        return true;
    }

    qint64 Position_ms() const override {
        gint64 pos = -1;
        if (!pipeline_ || !gst_element_query_position(pipeline_.get(), GST_FORMAT_TIME, &pos) || pos < 0) return -1;
        return pos / GST_MSECOND;
    }
    qint64 Duration_ms() const override {
        gint64 length = -1;
        if (!pipeline_ || !gst_element_query_duration(pipeline_.get(), GST_FORMAT_TIME, &length) || length < 0)
            return -1;
        return length / GST_MSECOND;
    }
    bool Seek(qint64 position_ms) override {
        if (!pipeline_ || mode_ != Mode::Player) return false;
        if (!gst_element_seek_simple(pipeline_.get(), GST_FORMAT_TIME,
                                     GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                     std::max<qint64>(0, position_ms) * GST_MSECOND))
            return false;
        // A flushing seek prerolls again; wait (briefly) for the new picture.
        return gst_element_get_state(pipeline_.get(), nullptr, nullptr, kStateChangeTimeout_ns) !=
               GST_STATE_CHANGE_FAILURE;
    }

    bool Pause() override {
        if (!ChangeState(GST_STATE_PAUSED)) return false;
        // A live source stops at once, but a frame already being converted
        // would still replace the grabbed one: the paused picture is the
        // one after it.
        std::scoped_lock wait(conversionMutex_);
        return true;
    }
    bool Resume() override { return ChangeState(GST_STATE_PLAYING); }
    void Stop() override {
        if (recording_) FinishRecording();
        if (pipelineWatch_) {
            g_source_remove(pipelineWatch_);
            pipelineWatch_ = 0;
        }
        if (pipeline_) {
            gst_element_set_state(pipeline_.get(),
                                  GST_STATE_NULL);  // joins the streaming threads
            pipeline_.reset();
        }
        displayFilter_ = nullptr;
        captureBin_ = nullptr;
        mode_ = Mode::Live;
        slot_.Clear();
        {
            std::scoped_lock lock(grabMutex_);
            grabbed_.reset();
        }
        firstFrame_ = false;
    }
    GraphState State() const override {
        if (!pipeline_) return GraphState::Stopped;
        GstState current = GST_STATE_VOID_PENDING, pending = GST_STATE_VOID_PENDING;
        if (gst_element_get_state(pipeline_.get(), &current, &pending, 0) == GST_STATE_CHANGE_FAILURE)
            return GraphState::Other;
        switch (current) {
            case GST_STATE_NULL:
            case GST_STATE_READY: return GraphState::Stopped;
            case GST_STATE_PAUSED: return GraphState::Paused;
            case GST_STATE_PLAYING: return GraphState::Running;
            default: return GraphState::Other;
        }
    }
    FrameSlot& Frames() override { return slot_; }

    std::unique_ptr<CameraControls> OpenControls() override {
        if (!source_) return nullptr;
        if (auto simulated = SimulatedCameraControls(sourceInfo_.devicePath)) return simulated;
        const QString node = sourceInfo_.devicePath.section(QLatin1Char('#'), -1);
        return node.startsWith(QStringLiteral("/dev/video")) ? OpenV4l2Controls(node) : nullptr;
    }

    void SetDisplaySize(const QSize& size) override {
        if (size == displaySize_) return;
        displaySize_ = size;
        viewSize_ = size.isEmpty() ? 0 : std::uint64_t(size.width()) << 32 | std::uint32_t(size.height());
        if (displayFilter_) {
            gst::Caps caps(DisplayCaps());
            g_object_set(displayFilter_, "caps", caps.get(),
                         nullptr);  // renegotiates at the next frame
        }
    }
    QSize DisplaySize() const override { return displaySize_; }
    std::uint64_t CorruptFrames() const override { return corrupt_.load(); }

    QImage GrabFrame() override {
        gst::Sample sample;
        {
            std::scoped_lock lock(grabMutex_);
            if (grabbed_) sample.reset(gst_sample_ref(grabbed_.get()));
        }
        if (!sample) return {};
        if (!gst_structure_has_name(gst_caps_get_structure(gst_sample_get_caps(sample.get()), 0), "image/jpeg"))
            return ConvertToBgr(sample.get());
        GstMapInfo map;
        GstBuffer* buffer = gst_sample_get_buffer(sample.get());
        if (!buffer || !gst_buffer_map(buffer, &map, GST_MAP_READ)) return {};
        QImage picture = grabDecoder_.DecodeFull(map.data, map.size);
        gst_buffer_unmap(buffer, &map);
        return picture;
    }
    std::uint64_t GrabbedFrames() const override {
        std::scoped_lock lock(grabMutex_);
        return grabbed_ ? grabbedSerial_ : 0;
    }

private:
    static constexpr qint64 kFirstFrameTimeout_ms = 4000;

    // Follows the snapshot button of the chosen camera, when it has one: an
    // input device of the same USB device as its video node. The simulated
    // camera's button arrives through SimulatedCameraButtons instead, unless
    // it names an input device of its own.
    void WatchSnapshotButton() {
        button_.reset();
        QString node = SimulatedCameraButtonNode(sourceInfo_.devicePath);
        if (node.isEmpty()) node = FindSnapshotButtonNode(sourceInfo_.devicePath.section(QLatin1Char('#'), -1));
        if (node.isEmpty()) return;
        button_ = std::make_unique<SnapshotButtonReader>(node);
        if (!button_->IsOpen()) {
            button_.reset();  // no rights to read it: the button does nothing
            emit SnapshotButtonUnreadable(node);
            return;
        }
        connect(button_.get(), &SnapshotButtonReader::Pressed, this, &CameraEngine::SnapshotButtonPressed);
    }

    // Changes the state and waits (briefly) until the change is complete.
    bool ChangeState(GstState state) {
        if (!pipeline_) return false;
        if (gst_element_set_state(pipeline_.get(), state) == GST_STATE_CHANGE_FAILURE) return false;
        return gst_element_get_state(pipeline_.get(), nullptr, nullptr, kStateChangeTimeout_ns) !=
               GST_STATE_CHANGE_FAILURE;
    }

    static constexpr GstClockTime kStateChangeTimeout_ns = 2 * GST_SECOND;

    struct Entry {
        gst::Device device;
        CaptureDevice info;
    };

    // The display frames' caps: the painter's format at the display size.
    GstCaps* DisplayCaps() const {
        GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr);
        if (displaySize_.width() > 0 && displaySize_.height() > 0)
            gst_caps_set_simple(caps, "width", G_TYPE_INT, displaySize_.width(), "height", G_TYPE_INT,
                                displaySize_.height(), nullptr);
        return caps;
    }

    static constexpr const char* kNoGraph = "the graph could not be built for this format";
    // The longest wait for a recording's end-of-stream to reach the file.
    static constexpr auto kFinishTimeout = std::chrono::seconds(5);

    bool Fail(QString* error, const QString& why) {
        if (error) *error = why;
        recording_ = false;  // nothing to finish: the file was never complete
        Stop();
        return false;
    }

    bool ChooseFormat(QString* error) {
        if (!source_) return Fail(error, QStringLiteral("no device chosen"));
        if (!format_) {
            const auto formats = SourceFormats();
            if (formats.isEmpty()) return Fail(error, QStringLiteral("the device offers no format"));
            format_ = formats.front();
        }
        return true;
    }

    // Runs the built live graph; returns once the first frame arrived.
    bool Run(QString* error) {
        gst::Bus bus(gst_element_get_bus(pipeline_.get()));
        firstFrame_ = false;
        const GstStateChangeReturn ret = gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING);
        QElapsedTimer waited;
        waited.start();
        while (!firstFrame_.load()) {
            gst::Message msg(gst_bus_timed_pop_filtered(bus.get(), 20 * GST_MSECOND,
                                                        GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS)));
            if (msg) {
                return Fail(error, GST_MESSAGE_TYPE(msg.get()) == GST_MESSAGE_ERROR ? ErrorText(msg.get())
                                                                                   : QStringLiteral("end of stream"));
            }
            if (ret == GST_STATE_CHANGE_FAILURE) return Fail(error, QStringLiteral("the device could not be started"));
            if (waited.elapsed() > kFirstFrameTimeout_ms) return Fail(error, QStringLiteral("the device sent no picture"));
        }
        // The first frame can come before the pipeline has finished going to
        // PLAYING; callers read the state right after Start.
        if (gst_element_get_state(pipeline_.get(), nullptr, nullptr, kStateChangeTimeout_ns) ==
            GST_STATE_CHANGE_FAILURE)
            return Fail(error, QStringLiteral("the device could not be started"));
        pipelineWatch_ = gst_bus_add_watch(bus.get(), &GstCameraEngine::OnPipelineMessage, this);
        return true;
    }

    // Sends end-of-stream into the capture bin and waits until it reached the
    // file sink (the multiplexer has finished the file), or the time is up.
    bool FinishRecording() {
        recording_ = false;
        if (!pipeline_ || !captureBin_) return false;
        gst::Pad sink(gst_element_get_static_pad(captureBin_, "sink"));
        if (!sink) return false;
        gst_pad_send_event(sink.get(), gst_event_new_eos());
        std::unique_lock lock(captureMutex_);
        return captureCv_.wait_for(lock, kFinishTimeout, [this] { return captureEnded_; });
    }

    // Links two elements; a decodebin's pad appears later and is linked then.
    static bool Link(GstElement* from, GstElement* to) {
        GstElementFactory* factory = gst_element_get_factory(from);
        if (factory && g_strcmp0(GST_OBJECT_NAME(factory), "decodebin") == 0) {
            {
                g_signal_connect(from, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer next) {
                                     gst::Caps caps(gst_pad_query_caps(pad, nullptr));
                                     const GstStructure* s = caps && !gst_caps_is_empty(caps.get())
                                                                 ? gst_caps_get_structure(caps.get(), 0)
                                                                 : nullptr;
                                     if (!s || !g_str_has_prefix(gst_structure_get_name(s), "video/")) return;
                                     gst::Pad sinkPad(gst_element_get_static_pad(GST_ELEMENT(next), "sink"));
                                     if (!gst_pad_is_linked(sinkPad.get())) gst_pad_link(pad, sinkPad.get());
                                 }),
                                 to);
                return true;
            }
        }
        return gst_element_link(from, to);
    }

    // The live graph, with a recording branch when rec is given.
    bool Build(const RecordingRequest* rec, QString* why) {
        gst::Element pipeline = gst::Retain(gst_pipeline_new(rec ? "recording" : "preview"));
        GstBin* bin = GST_BIN(pipeline.get());
        bool ok = true;
        auto add = [&](GstElement* e) {
            if (e)
                gst_bin_add(bin, e);
            else
                ok = false;
            return e;
        };
        auto make = [&](const char* factory, const char* name) {
            return add(gst_element_factory_make(factory, name));
        };
        const bool jpeg = format_->mediaType == QLatin1String("image/jpeg");
        const bool raw = format_->mediaType == QLatin1String("video/x-raw");
        const bool encode = rec && !rec->encoder.isEmpty();
        GstElement* src = add(gst_device_create_element(source_.get(), "source"));
        GstElement* filter = make("capsfilter", "format");
        if (!ok) return false;
        gst::Caps caps(CapsFor(*format_));
        g_object_set(filter, "caps", caps.get(), nullptr);
        ok = gst_element_link(src, filter);
        GstElement* prev = filter;
        auto step = [&](GstElement* next) {
            if (!next) {
                ok = false;
                return;
            }
            ok = ok && Link(prev, next);
            prev = next;
        };
        GstElement* tee = nullptr;
        auto split = [&] {
            tee = make("tee", "split");
            step(tee);
            GstElement* q = make("queue", "display-queue");
            if (q)
                g_object_set(q, "leaky", 2 /* downstream */, "max-size-buffers", 2u, "max-size-bytes", 0u,
                             "max-size-time", guint64(0), nullptr);
            step(q);
        };
        if (rec && !encode) split();
        // The camera's frames go to the view as they come when the engine
        // converts them itself: JPEG frames (unless an encoder needs them
        // decoded anyway) and the common raw formats.
        viewPath_ = ViewPath::Gst;
        if (jpeg && !encode)
            viewPath_ = ViewPath::Jpeg;
        else if (raw && OwnRawLayout(format_->pixelFormat))
            viewPath_ = ViewPath::Raw;
        if (viewPath_ == ViewPath::Gst) {
            if (jpeg)
                step(make("jpegdec", "decode"));
            else if (!raw)
                step(make("decodebin", "decode"));
        }
        if (encode) split();
        if (viewPath_ == ViewPath::Gst) {
            GstElement* scale = make("videoconvertscale", "display-scale");
            step(scale);
            if (!ok) return false;
            AddDisplay(bin, scale, ok);
        } else {
            GstElement* sink = make("appsink", "frames");
            step(sink);
            if (!ok) return false;
            AddOwnDisplay(sink);
        }
        if (!ok) return false;

        // Counts the frames the camera delivers (kept after a recording
        // until the next one starts).
        if (rec) {
            delivered_ = 0;
            written_ = 0;
        }
        if (rec) {
            gst::Pad countPad(gst_element_get_static_pad(filter, "src"));
            gst_pad_add_probe(countPad.get(), GST_PAD_PROBE_TYPE_BUFFER, &GstCameraEngine::OnDelivered, this, nullptr);
        }

        if (rec) {
            gst::Element capture = BuildCapture(*rec, jpeg || raw ? format_->pixelFormat : QString(), encode, why);
            if (!capture) return false;
            gst_bin_add(bin, capture.get());
            if (!gst_element_link(tee, capture.get())) {
                if (why) *why = QStringLiteral("the recording branch does not accept the camera's frames");
                return false;
            }
            captureBin_ = capture.get();
        }
        pipeline_ = std::move(pipeline);
        mode_ = rec ? Mode::Recording : Mode::Live;
        return true;
    }

    // The appsink of a view the engine converts itself; the grab probe is
    // replaced by keeping each frame that converted well.
    void AddOwnDisplay(GstElement* sink) {
        g_object_set(sink, "max-buffers", 1u, "drop", TRUE, "sync", FALSE, "enable-last-sample", FALSE, nullptr);
        GstAppSinkCallbacks callbacks{};
        callbacks.new_sample = &GstCameraEngine::OnCameraSample;
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
        corrupt_ = 0;
    }

    // videoconvertscale (added, not yet followed) ! capsfilter ! appsink,
    // with the grab probe in front of the scaler.
    void AddDisplay(GstBin* bin, GstElement* scale, bool& ok, bool synchronised = false) {
        GstElement* display = gst_element_factory_make("capsfilter", "display-size");
        GstElement* sink = gst_element_factory_make("appsink", "frames");
        if (!display || !sink) {
            if (display) gst_object_unref(gst_object_ref_sink(display));
            if (sink) gst_object_unref(gst_object_ref_sink(sink));
            ok = false;
            return;
        }
        gst_bin_add_many(bin, display, sink, nullptr);
        // One pass from the camera's format to the display's: bilinear, so
        // the fine marks of a specimen or a stage micrometer do not break up
        // when the picture is shrunk; chroma taken as it is, no dithering.
        // The widget stretches the picture: no borders.
        g_object_set(scale, "add-borders", FALSE, "method", 1 /* bilinear */, "dither", 0 /* none */, nullptr);
        gst_util_set_object_arg(G_OBJECT(scale), "chroma-mode", "none");
        gst::Caps displayCaps(DisplayCaps());
        g_object_set(display, "caps", displayCaps.get(), nullptr);
        g_object_set(sink, "max-buffers", 1u, "drop", TRUE, "sync", synchronised, "enable-last-sample", FALSE,
                     nullptr);
        GstAppSinkCallbacks callbacks{};
        callbacks.new_sample = &GstCameraEngine::OnNewSample;
        callbacks.new_preroll = &GstCameraEngine::OnNewPreroll;
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
        gst::Pad grabPad(gst_element_get_static_pad(scale, "sink"));
        gst_pad_add_probe(grabPad.get(), GST_PAD_PROBE_TYPE_BUFFER, &GstCameraEngine::OnGrabProbe, this, nullptr);
        ok = ok && gst_element_link_many(scale, display, sink, nullptr);
        displayFilter_ = display;
    }

    // The capture bin: queue ! [videoconvert ! capsfilter] ! [encoder] !
    // avimux ! filesink, with a ghost "sink" pad. Null (with a reason) when
    // an element is missing or the encoder is unknown.
    gst::Element BuildCapture(const RecordingRequest& rec, const QString& pixelFormat, bool encode, QString* why) {
        gst::Element owner = gst::Retain(gst_bin_new("capture"));
        GstElement* capture = owner.get();
        GstBin* bin = GST_BIN(capture);
        std::vector<GstElement*> chain;
        auto make = [&](const char* factory, const char* name) {
            GstElement* e = gst_element_factory_make(factory, name);
            if (e) {
                gst_bin_add(bin, e);
                chain.push_back(e);
            }
            return e;
        };
        GstElement* queue = make("queue", "capture-queue");
        if (!queue) return nullptr;
        // Never drops: about a second of frames waits for the encoder.
        g_object_set(queue, "max-size-buffers", 30u, "max-size-bytes", 0u, "max-size-time", guint64(0), nullptr);
        static const QStringList aviRaw{"YUY2", "I420", "BGR", "BGRx", "BGRA", "GRAY8", "UYVY", "v210"};
        gst::Caps input;  // the raw frames the next element should get, best first
        if (encode) {
            const auto installed = gst::Adopt(gst_element_factory_find(rec.encoder.toUtf8().constData()));
            if (!installed) {
                if (why) *why = QStringLiteral("the compressor %1 is not installed").arg(rec.encoder);
                return nullptr;
            }
            // Decoded JPEG frames are full range; most compressed formats
            // are played as video range: the converter takes the frames to
            // the colours the file will be played in.
            input = EncoderInputCaps(rec.encoder, pixelFormat, format_->width, format_->height);
        } else if (format_->mediaType == QLatin1String("video/x-raw") && !aviRaw.contains(pixelFormat)) {
            input = gst::RawFormatCaps({QStringLiteral("I420")});  // a raw format AVI files do not carry
        }
        // Decoded JPEG frames are full range, raw YUV frames video range.
        const GstVideoColorRange delivered = format_->mediaType == QLatin1String("image/jpeg")
                                                 ? GST_VIDEO_COLOR_RANGE_0_255
                                                 : GST_VIDEO_COLOR_RANGE_16_235;
        if (encode && RangeNeedsRgbStep(delivered, rec.encoder, format_->width, format_->height)) {
            make("videoconvert", "capture-to-rgb");
            GstElement* rgb = make("capsfilter", "capture-rgb");
            if (!rgb) return nullptr;
            gst::Caps full(gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "colorimetry",
                                               G_TYPE_STRING, GST_VIDEO_COLORIMETRY_SRGB, nullptr));
            g_object_set(rgb, "caps", full.get(), nullptr);
        }
        if (encode || input) {
            make("videoconvert", "capture-convert");
            if (input && !gst_caps_is_empty(input.get())) {
                GstElement* f = make("capsfilter", "capture-format");
                if (!f) return nullptr;
                g_object_set(f, "caps", input.get(), nullptr);
            }
        }
        if (encode) {
            GstElement* encoder = make(rec.encoder.toUtf8().constData(), "compressor");
            if (!encoder) {
                if (why) *why = QStringLiteral("the compressor %1 cannot be made").arg(rec.encoder);
                return nullptr;
            }
            for (auto it = rec.encoderSettings.begin(); it != rec.encoderSettings.end(); ++it)
                if (g_object_class_find_property(G_OBJECT_GET_CLASS(encoder), it.key().toUtf8().constData()))
                    gst_util_set_object_arg(G_OBJECT(encoder), it.key().toUtf8().constData(),
                                            it.value().toUtf8().constData());
        }
        GstElement* last = chain.back();
        GstElement* mux = make("avimux", "mux");
        GstElement* file = make("filesink", "file");
        if (!mux || !file) {
            if (why) *why = QStringLiteral("the AVI writer is not installed");
            return nullptr;
        }
        g_object_set(file, "location", rec.fileName.toUtf8().constData(), "async", FALSE, nullptr);
        // The multiplexer's video input is asked for by name: linked by caps,
        // a queue (any caps) would get an audio input.
        for (std::size_t i = 0; i + 1 < chain.size(); ++i)
            if (!(chain[i + 1] == mux ? gst_element_link_pads(chain[i], "src", mux, "video_%u")
                                      : gst_element_link(chain[i], chain[i + 1]))) {
                if (why)
                    *why = QStringLiteral("%1 cannot feed %2")
                               .arg(QString::fromUtf8(GST_OBJECT_NAME(chain[i])),
                                    QString::fromUtf8(GST_OBJECT_NAME(chain[i + 1])));
                return nullptr;
            }
        gst::Pad written(gst_element_get_static_pad(last, "src"));
        gst_pad_add_probe(written.get(), GST_PAD_PROBE_TYPE_BUFFER, &GstCameraEngine::OnWritten, this, nullptr);
        gst::Pad fileSink(gst_element_get_static_pad(file, "sink"));
        {
            std::scoped_lock lock(captureMutex_);
            captureEnded_ = false;
        }
        gst_pad_add_probe(fileSink.get(), GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &GstCameraEngine::OnCaptureEvent, this,
                          nullptr);
        gst::Pad queueSink(gst_element_get_static_pad(queue, "sink"));
        gst_element_add_pad(capture, gst_ghost_pad_new("sink", queueSink.get()));
        return owner;
    }

    // filesrc ! avidemux ! (first video stream) decodebin ! <display>, the
    // display synchronised to the clock.
    bool BuildPlayer(const QString& fileName) {
        gst::Element pipeline = gst::Retain(gst_pipeline_new("player"));
        GstBin* bin = GST_BIN(pipeline.get());
        GstElement* src = gst_element_factory_make("filesrc", "file");
        GstElement* demux = gst_element_factory_make("avidemux", "demux");
        GstElement* decode = gst_element_factory_make("decodebin", "decode");
        GstElement* scale = gst_element_factory_make("videoconvertscale", "display-scale");
        bool ok = src && demux && decode && scale;
        for (GstElement* e : {src, demux, decode, scale})
            if (e) gst_bin_add(bin, e);
        if (!ok) return false;
        g_object_set(src, "location", fileName.toUtf8().constData(), nullptr);
        ok = gst_element_link(src, demux);
        // The first video stream of the file goes to the decoder.
        g_signal_connect(demux, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer next) {
                             if (!g_str_has_prefix(GST_PAD_NAME(pad), "video_")) return;
                             gst::Pad sinkPad(gst_element_get_static_pad(GST_ELEMENT(next), "sink"));
                             if (!gst_pad_is_linked(sinkPad.get())) gst_pad_link(pad, sinkPad.get());
                         }),
                         decode);
        ok = ok && Link(decode, scale);
        AddDisplay(bin, scale, ok, true);
        if (!ok) return false;
        firstFrame_ = false;
        pipeline_ = std::move(pipeline);
        return true;
    }

    void AddDevice(GstDevice* device, bool announce) {
        for (const auto& e : devices_)
            if (e.device.get() == device) return;
        Entry e{gst::Retain(device), DescribeDevice(device)};
        devices_.push_back(std::move(e));
        if (announce) emit DeviceAdded(devices_.back().info);
    }
    void RemoveDevice(GstDevice* device) {
        for (auto it = devices_.begin(); it != devices_.end(); ++it) {
            if (it->device.get() != device) continue;
            const CaptureDevice info = it->info;
            devices_.erase(it);
            emit DeviceRemoved(info);
            return;
        }
    }

    // User-interface thread (default main context).
    static gboolean OnMonitorMessage(GstBus*, GstMessage* msg, gpointer user) {
        auto* self = static_cast<GstCameraEngine*>(user);
        GstDevice* device = nullptr;
        switch (GST_MESSAGE_TYPE(msg)) {
            case GST_MESSAGE_DEVICE_ADDED:
                gst_message_parse_device_added(msg, &device);
                self->AddDevice(device, true);
                break;
            case GST_MESSAGE_DEVICE_REMOVED:
                gst_message_parse_device_removed(msg, &device);
                self->RemoveDevice(device);
                break;
            default: break;
        }
        if (device) gst_object_unref(device);
        return G_SOURCE_CONTINUE;
    }

    // User-interface thread (default main context).
    static gboolean OnPipelineMessage(GstBus*, GstMessage* msg, gpointer user) {
        auto* self = static_cast<GstCameraEngine*>(user);
        QString why;
        if (GST_MESSAGE_TYPE(msg) == GST_MESSAGE_ERROR) {
            why = ErrorText(msg);
        } else if (GST_MESSAGE_TYPE(msg) == GST_MESSAGE_EOS) {
            if (self->mode_ == Mode::Player) {
                emit self->EndOfFile();
                return G_SOURCE_CONTINUE;
            }
            why = QStringLiteral("end of stream");
        } else {
            return G_SOURCE_CONTINUE;
        }
        // An encoder that refuses the frames makes the source give up (its
        // push into the capture branch fails): a failure of the recording,
        // not of the camera.
        const bool captureFailed =
            self->recording_ && self->captureBin_ &&
            (gst_object_has_as_ancestor(GST_MESSAGE_SRC(msg), GST_OBJECT(self->captureBin_)) ||
             self->CaptureBranchRefused());
        self->pipelineWatch_ = 0;  // this watch ends with the callback
        // A recording branch that cannot write passes no end-of-stream on:
        // what it wrote stays as it is. Otherwise the file is completed.
        if (captureFailed) self->recording_ = false;
        self->Stop();
        if (captureFailed)
            emit self->RecordingFailed(why);
        else
            emit self->StreamFailed(why);
        return G_SOURCE_REMOVE;
    }

    // Whether the last push into the capture branch failed (other than by
    // flushing).
    bool CaptureBranchRefused() const {
        gst::Pad sink(gst_element_get_static_pad(captureBin_, "sink"));
        gst::Pad peer(sink ? gst_pad_get_peer(sink.get()) : nullptr);
        if (!peer) return false;
        const GstFlowReturn flow = gst_pad_get_last_flow_return(peer.get());
        return flow < GST_FLOW_OK && flow != GST_FLOW_FLUSHING;
    }

    // Streaming thread: stores the newest frame and wakes the user-interface
    // thread when no wake-up is pending. Touches nothing else of the engine.
    static GstFlowReturn OnNewSample(GstAppSink* sink, gpointer user) {
        auto* self = static_cast<GstCameraEngine*>(user);
        GstSample* sample = OwnSample(gst_app_sink_pull_sample(sink));
        if (!sample) return GST_FLOW_OK;
        QImage frame = WrapSample(sample);
        if (frame.isNull()) return GST_FLOW_OK;
        if (self->slot_.Put(std::move(frame)))
            QMetaObject::invokeMethod(self, &GstCameraEngine::DeliverFrame, Qt::QueuedConnection);
        self->firstFrame_ = true;
        return GST_FLOW_OK;
    }

    // Streaming thread: the picture a paused player shows (after opening or
    // a seek), handed over as a new frame.
    static GstFlowReturn OnNewPreroll(GstAppSink* sink, gpointer user) {
        auto* self = static_cast<GstCameraEngine*>(user);
        QImage frame = WrapSample(OwnSample(gst_app_sink_pull_preroll(sink)));
        if (frame.isNull()) return GST_FLOW_OK;
        if (self->slot_.Put(std::move(frame)))
            QMetaObject::invokeMethod(self, &GstCameraEngine::DeliverFrame, Qt::QueuedConnection);
        self->firstFrame_ = true;
        return GST_FLOW_OK;
    }

    // Streaming threads: frame counters of a recording.
    static GstPadProbeReturn OnDelivered(GstPad*, GstPadProbeInfo*, gpointer user) {
        ++static_cast<GstCameraEngine*>(user)->delivered_;
        return GST_PAD_PROBE_OK;
    }
    static GstPadProbeReturn OnWritten(GstPad*, GstPadProbeInfo*, gpointer user) {
        ++static_cast<GstCameraEngine*>(user)->written_;
        return GST_PAD_PROBE_OK;
    }
    // Streaming thread: end-of-stream reached the file sink; the file is
    // complete. Wakes FinishRecording.
    static GstPadProbeReturn OnCaptureEvent(GstPad*, GstPadProbeInfo* info, gpointer user) {
        if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) != GST_EVENT_EOS) return GST_PAD_PROBE_OK;
        auto* self = static_cast<GstCameraEngine*>(user);
        {
            std::scoped_lock lock(self->captureMutex_);
            self->captureEnded_ = true;
        }
        self->captureCv_.notify_all();
        return GST_PAD_PROBE_OK;
    }

    // Streaming thread: keeps the newest full-size frame (a reference, no
    // copy) for GrabFrame; the previous one is released outside the lock.
    static GstPadProbeReturn OnGrabProbe(GstPad* pad, GstPadProbeInfo* info, gpointer user) {
        auto* self = static_cast<GstCameraEngine*>(user);
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        gst::Caps caps(gst_pad_get_current_caps(pad));
        if (!buffer || !caps) return GST_PAD_PROBE_OK;
        gst::Sample sample(gst_sample_new(buffer, caps.get(), nullptr, nullptr));
        {
            std::scoped_lock lock(self->grabMutex_);
            std::swap(self->grabbed_, sample);
            ++self->grabbedSerial_;
        }
        return GST_PAD_PROBE_OK;
    }

    void DeliverFrame() { emit FrameArrived(); }

    QSize ViewSize() const {
        const std::uint64_t packed = viewSize_.load();
        return {int(packed >> 32), int(packed & 0xffffffffu)};
    }

    // Streaming thread: turns a camera frame into a display frame at the
    // view's size and hands it over; keeps it for GrabFrame. A JPEG frame
    // that does not decode is dropped and counted; the stream goes on.
    static GstFlowReturn OnCameraSample(GstAppSink* sink, gpointer user) {
        auto* self = static_cast<GstCameraEngine*>(user);
        gst::Sample sample(gst_app_sink_pull_sample(sink));
        if (!sample) return GST_FLOW_OK;
        std::scoped_lock converting(self->conversionMutex_);
        GstCaps* caps = gst_sample_get_caps(sample.get());
        GstBuffer* buffer = gst_sample_get_buffer(sample.get());
        if (!caps || !buffer) return GST_FLOW_OK;
        QImage frame;
        if (!self->view_.Convert(caps, buffer, self->ViewSize(), frame)) {
            if (self->viewPath_ == ViewPath::Jpeg) ++self->corrupt_;
            return GST_FLOW_OK;
        }
        {
            std::scoped_lock lock(self->grabMutex_);
            std::swap(self->grabbed_, sample);
            ++self->grabbedSerial_;
        }
        if (self->slot_.Put(std::move(frame)))
            QMetaObject::invokeMethod(self, &GstCameraEngine::DeliverFrame, Qt::QueuedConnection);
        self->firstFrame_ = true;
        return GST_FLOW_OK;
    }

    std::vector<Entry> devices_;
    gst::DeviceMonitor monitor_;
    guint monitorWatch_ = 0;
    gst::Device source_;
    CaptureDevice sourceInfo_;
    std::unique_ptr<SnapshotButtonReader> button_;
    std::optional<VideoFormat> format_;
    gst::Element pipeline_;
    guint pipelineWatch_ = 0;
    FrameSlot slot_;
    std::atomic<bool> firstFrame_{false};
    QSize displaySize_;
    GstElement* displayFilter_ = nullptr;  // owned by pipeline_
    mutable std::mutex grabMutex_;
    gst::Sample grabbed_;              // the newest full-size frame, as the camera sent it
    std::uint64_t grabbedSerial_ = 0;  // counts every grabbed frame; never reset
    JpegFrameDecoder grabDecoder_;     // user-interface thread
    enum class ViewPath { Gst, Jpeg, Raw };
    ViewPath viewPath_ = ViewPath::Gst;  // set while no graph runs
    OwnView view_;                       // streaming thread
    std::atomic<std::uint64_t> viewSize_{0};  // displaySize_ for the streaming thread: width << 32 | height
    std::atomic<std::uint64_t> corrupt_{0};
    std::mutex conversionMutex_;  // held by the streaming thread while it converts a frame

    enum class Mode { Live, Recording, Player };
    Mode mode_ = Mode::Live;
    bool recording_ = false;                // a recording runs and is not finished yet
    GstElement* captureBin_ = nullptr;      // owned by pipeline_
    std::mutex captureMutex_;
    std::condition_variable captureCv_;
    bool captureEnded_ = false;             // end-of-stream reached the file sink
    std::atomic<std::uint64_t> delivered_{0}, written_{0};
};

}  // namespace

std::unique_ptr<CameraEngine> CreateGstCameraEngine() { return std::make_unique<GstCameraEngine>(); }

}  // namespace mivo
