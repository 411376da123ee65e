// The camera engine's live graph: source, decoder, display frames and the
// grabbed full-size frame (see GstCameraEngine.h for its shapes).
#include "GstCameraEngine.h"

#include "GstFormats.h"

#include <QElapsedTimer>

namespace mivo {

bool GstCameraEngine::Start(QString* error) {
    Stop();
    if (!ChooseFormat(error)) return false;
    QString why;
    if (!Build(nullptr, &why)) return Fail(error, why.isEmpty() ? kNoGraph : why);
    return Run(error);
}

// Runs the built live graph; returns once the first frame arrived.
bool GstCameraEngine::Run(QString* error) {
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
    if (gst_element_get_state(pipeline_.get(), nullptr, nullptr, kStateChangeTimeout_ns) == GST_STATE_CHANGE_FAILURE)
        return Fail(error, QStringLiteral("the device could not be started"));
    pipelineWatch_ = gst_bus_add_watch(bus.get(), &GstCameraEngine::OnPipelineMessage, this);
    return true;
}

GstElement* GstCameraEngine::Chain::Add(GstElement* e) {
    if (e) {
        gst_bin_add(bin, e);
        added.push_back(e);
    } else {
        ok = false;
    }
    return e;
}

void GstCameraEngine::Chain::Step(GstElement* next) {
    if (!next) {
        ok = false;
        return;
    }
    ok = ok && Link(last, next);
    last = next;
}

GstElement* GstCameraEngine::Chain::Split() {
    GstElement* tee = Make("tee", "split");
    Step(tee);
    GstElement* q = Make("queue", "display-queue");
    if (q)
        g_object_set(q, "leaky", 2 /* downstream */, "max-size-buffers", 2u, "max-size-bytes", 0u, "max-size-time",
                     guint64(0), nullptr);
    Step(q);
    return tee;
}

// The live graph, with a recording branch when rec is given.
bool GstCameraEngine::Build(const RecordingRequest* rec, QString* why) {
    gst::Element pipeline = gst::Retain(gst_pipeline_new(rec ? "recording" : "preview"));
    Chain chain{GST_BIN(pipeline.get())};
    const bool encode = rec && !rec->encoder.isEmpty();
    GstElement* src = chain.Add(gst_device_create_element(source_.get(), "source"));
    GstElement* filter = chain.Make("capsfilter", "format");
    if (!chain.ok) return false;
    gst::Caps caps(CapsFor(*format_));
    g_object_set(filter, "caps", caps.get(), nullptr);
    chain.ok = gst_element_link(src, filter);
    chain.last = filter;
    GstElement* tee = nullptr;
    if (rec && !encode) tee = chain.Split();
    if (!AddView(chain, encode, tee)) return false;
    if (rec && !AddRecordingBranch(chain.bin, filter, tee, *rec, why)) return false;
    pipeline_ = std::move(pipeline);
    mode_ = rec ? Mode::Recording : Mode::Live;
    return true;
}

// The camera's frames go to the view as they come when the engine converts
// them itself: JPEG frames (unless an encoder needs them decoded anyway) and
// the common raw formats.
GstCameraEngine::ViewPath GstCameraEngine::ChooseViewPath(bool encode) const {
    if (format_->mediaType == QLatin1String("image/jpeg") && !encode) return ViewPath::Jpeg;
    if (format_->mediaType == QLatin1String("video/x-raw") && OwnRawLayout(format_->pixelFormat))
        return ViewPath::Raw;
    return ViewPath::Gst;
}

// [decoder] ! [split when encoding] ! <display>, after the chain's last
// element.
bool GstCameraEngine::AddView(Chain& chain, bool encode, GstElement*& tee) {
    const bool jpeg = format_->mediaType == QLatin1String("image/jpeg");
    const bool raw = format_->mediaType == QLatin1String("video/x-raw");
    viewPath_ = ChooseViewPath(encode);
    if (viewPath_ == ViewPath::Gst) {
        if (jpeg)
            chain.Step(chain.Make("jpegdec", "decode"));
        else if (!raw)
            chain.Step(chain.Make("decodebin", "decode"));
    }
    if (encode) tee = chain.Split();
    if (viewPath_ == ViewPath::Gst) {
        GstElement* scale = chain.Make("videoconvertscale", "display-scale");
        chain.Step(scale);
        if (!chain.ok) return false;
        AddDisplay(chain.bin, scale, chain.ok);
    } else {
        GstElement* sink = chain.Make("appsink", "frames");
        chain.Step(sink);
        if (!chain.ok) return false;
        AddOwnDisplay(sink);
    }
    return chain.ok;
}

// Links two elements; a decodebin's pad appears later and is linked then.
bool GstCameraEngine::Link(GstElement* from, GstElement* to) {
    GstElementFactory* factory = gst_element_get_factory(from);
    if (!factory || g_strcmp0(GST_OBJECT_NAME(factory), "decodebin") != 0) return gst_element_link(from, to);
    g_signal_connect(from, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer next) {
                         gst::Caps caps(gst_pad_query_caps(pad, nullptr));
                         const GstStructure* s =
                             caps && !gst_caps_is_empty(caps.get()) ? gst_caps_get_structure(caps.get(), 0) : nullptr;
                         if (!s || !g_str_has_prefix(gst_structure_get_name(s), "video/")) return;
                         gst::Pad sinkPad(gst_element_get_static_pad(GST_ELEMENT(next), "sink"));
                         if (!gst_pad_is_linked(sinkPad.get())) gst_pad_link(pad, sinkPad.get());
                     }),
                     to);
    return true;
}

// The display frames' caps: the painter's format at the display size.
GstCaps* GstCameraEngine::DisplayCaps() const {
    GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr);
    if (displaySize_.width() > 0 && displaySize_.height() > 0)
        gst_caps_set_simple(caps, "width", G_TYPE_INT, displaySize_.width(), "height", G_TYPE_INT,
                            displaySize_.height(), nullptr);
    return caps;
}

void GstCameraEngine::SetDisplaySize(const QSize& size) {
    if (size == displaySize_) return;
    displaySize_ = size;
    viewSize_ = size.isEmpty() ? 0 : std::uint64_t(size.width()) << 32 | std::uint32_t(size.height());
    if (displayFilter_) {
        gst::Caps caps(DisplayCaps());
        g_object_set(displayFilter_, "caps", caps.get(), nullptr);  // renegotiates at the next frame
    }
}

QSize GstCameraEngine::ViewSize() const {
    const std::uint64_t packed = viewSize_.load();
    return {int(packed >> 32), int(packed & 0xffffffffu)};
}

// The appsink of a view the engine converts itself; the grab probe is
// replaced by keeping each frame that converted well.
void GstCameraEngine::AddOwnDisplay(GstElement* sink) {
    g_object_set(sink, "max-buffers", 1u, "drop", TRUE, "sync", FALSE, "enable-last-sample", FALSE, nullptr);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &GstCameraEngine::OnCameraSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
    corrupt_ = 0;
}

// videoconvertscale (added, not yet followed) ! capsfilter ! appsink, with
// the grab probe in front of the scaler.
void GstCameraEngine::AddDisplay(GstBin* bin, GstElement* scale, bool& ok, bool synchronised) {
    GstElement* display = gst_element_factory_make("capsfilter", "display-size");
    GstElement* sink = gst_element_factory_make("appsink", "frames");
    if (!display || !sink) {
        if (display) gst_object_unref(gst_object_ref_sink(display));
        if (sink) gst_object_unref(gst_object_ref_sink(sink));
        ok = false;
        return;
    }
    gst_bin_add_many(bin, display, sink, nullptr);
    // One pass from the camera's format to the display's: bilinear, so the
    // fine marks of a specimen or a stage micrometer do not break up when the
    // picture is shrunk; chroma taken as it is, no dithering. The widget
    // stretches the picture: no borders.
    g_object_set(scale, "add-borders", FALSE, "method", 1 /* bilinear */, "dither", 0 /* none */, nullptr);
    gst_util_set_object_arg(G_OBJECT(scale), "chroma-mode", "none");
    gst::Caps displayCaps(DisplayCaps());
    g_object_set(display, "caps", displayCaps.get(), nullptr);
    g_object_set(sink, "max-buffers", 1u, "drop", TRUE, "sync", synchronised, "enable-last-sample", FALSE, nullptr);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &GstCameraEngine::OnNewSample;
    callbacks.new_preroll = &GstCameraEngine::OnNewPreroll;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
    gst::Pad grabPad(gst_element_get_static_pad(scale, "sink"));
    gst_pad_add_probe(grabPad.get(), GST_PAD_PROBE_TYPE_BUFFER, &GstCameraEngine::OnGrabProbe, this, nullptr);
    ok = ok && gst_element_link_many(scale, display, sink, nullptr);
    displayFilter_ = display;
}

// Streaming thread: hands the display frame over. Touches nothing else of
// the engine.
GstFlowReturn GstCameraEngine::OnNewSample(GstAppSink* sink, gpointer user) {
    auto* self = static_cast<GstCameraEngine*>(user);
    GstSample* sample = OwnSample(gst_app_sink_pull_sample(sink));
    if (!sample) return GST_FLOW_OK;
    QImage frame = WrapSample(sample);
    if (frame.isNull()) return GST_FLOW_OK;
    self->HandOver(std::move(frame));
    return GST_FLOW_OK;
}

// Streaming thread: the picture a paused player shows (after opening or a
// seek), handed over as a new frame.
GstFlowReturn GstCameraEngine::OnNewPreroll(GstAppSink* sink, gpointer user) {
    auto* self = static_cast<GstCameraEngine*>(user);
    QImage frame = WrapSample(OwnSample(gst_app_sink_pull_preroll(sink)));
    if (frame.isNull()) return GST_FLOW_OK;
    self->HandOver(std::move(frame));
    return GST_FLOW_OK;
}

// Streaming thread: the sample becomes the newest full-size frame; the
// previous one comes back in sample and is released outside the lock.
void GstCameraEngine::KeepGrabbed(gst::Sample& sample) {
    std::scoped_lock lock(grabMutex_);
    std::swap(grabbed_, sample);
    ++grabbedSerial_;
}

// Streaming thread: keeps the newest full-size frame (a reference, no copy)
// for GrabFrame.
GstPadProbeReturn GstCameraEngine::OnGrabProbe(GstPad* pad, GstPadProbeInfo* info, gpointer user) {
    auto* self = static_cast<GstCameraEngine*>(user);
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    gst::Caps caps(gst_pad_get_current_caps(pad));
    if (!buffer || !caps) return GST_PAD_PROBE_OK;
    gst::Sample sample(gst_sample_new(buffer, caps.get(), nullptr, nullptr));
    self->KeepGrabbed(sample);
    return GST_PAD_PROBE_OK;
}

// Streaming thread: turns a camera frame into a display frame at the view's
// size and hands it over; keeps it for GrabFrame. A JPEG frame that does not
// decode is dropped and counted; the stream goes on.
GstFlowReturn GstCameraEngine::OnCameraSample(GstAppSink* sink, gpointer user) {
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
    self->KeepGrabbed(sample);
    self->HandOver(std::move(frame));
    return GST_FLOW_OK;
}

QImage GstCameraEngine::GrabFrame() {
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

std::uint64_t GstCameraEngine::GrabbedFrames() const {
    std::scoped_lock lock(grabMutex_);
    return grabbed_ ? grabbedSerial_ : 0;
}

}  // namespace mivo
