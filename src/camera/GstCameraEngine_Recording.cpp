// The camera engine's recording: the live graph with a branch into an AVI
// file, its frame counters, and its finish (see GstCameraEngine.h).
#include "GstCameraEngine.h"

#include "EncoderInput.h"
#include "RecordingFile.h"

#include <QStringList>

#include <vector>

namespace mivo {

bool GstCameraEngine::StartRecording(const RecordingRequest& request, QString* error) {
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

bool GstCameraEngine::StopRecording() {
    if (!recording_) return false;
    const bool complete = FinishRecording();
    Stop();
    return complete;
}

// Counts the frames the camera delivers (kept after a recording until the
// next one starts) and hangs the capture bin on the tee.
bool GstCameraEngine::AddRecordingBranch(GstBin* bin, GstElement* filter, GstElement* tee,
                                         const RecordingRequest& rec, QString* why) {
    delivered_ = 0;
    written_ = 0;
    gst::Pad countPad(gst_element_get_static_pad(filter, "src"));
    gst_pad_add_probe(countPad.get(), GST_PAD_PROBE_TYPE_BUFFER, &GstCameraEngine::OnDelivered, this, nullptr);
    const bool encode = !rec.encoder.isEmpty();
    const bool jpegOrRaw =
        format_->mediaType == QLatin1String("image/jpeg") || format_->mediaType == QLatin1String("video/x-raw");
    gst::Element capture = BuildCapture(rec, jpegOrRaw ? format_->pixelFormat : QString(), encode, why);
    if (!capture) return false;
    gst_bin_add(bin, capture.get());
    if (!gst_element_link(tee, capture.get())) {
        if (why) *why = QStringLiteral("the recording branch does not accept the camera's frames");
        return false;
    }
    captureBin_ = capture.get();
    return true;
}

// The raw frames the capture branch's converter should make, best first
// (empty: none needed); false (with a reason) when the encoder is missing.
bool GstCameraEngine::CaptureInput(const RecordingRequest& rec, const QString& pixelFormat, bool encode,
                                   gst::Caps& input, QString* why) const {
    // The raw formats an AVI file carries.
    static const QStringList aviRaw{"YUY2", "I420", "BGR", "BGRx", "BGRA", "GRAY8", "UYVY", "v210"};
    if (encode) {
        const auto installed = gst::Adopt(gst_element_factory_find(rec.encoder.toUtf8().constData()));
        if (!installed) {
            if (why) *why = QStringLiteral("the compressor %1 is not installed").arg(rec.encoder);
            return false;
        }
        // Decoded JPEG frames are full range; most compressed formats are
        // played as video range: the converter takes the frames to the
        // colours the file will be played in.
        input = EncoderInputCaps(rec.encoder, pixelFormat, format_->width, format_->height);
    } else if (format_->mediaType == QLatin1String("video/x-raw") && !aviRaw.contains(pixelFormat)) {
        input = gst::RawFormatCaps({QStringLiteral("I420")});  // a raw format AVI files do not carry
    }
    return true;
}

// [videoconvert ! capsfilter(BGRx) when only the colour range changes]
// [videoconvert ! capsfilter(input)]; false when a capsfilter is missing.
bool GstCameraEngine::AddConversions(Chain& chain, const RecordingRequest& rec, bool encode,
                                     const gst::Caps& input) {
    // Decoded JPEG frames are full range, raw YUV frames video range.
    const GstVideoColorRange delivered = format_->mediaType == QLatin1String("image/jpeg")
                                             ? GST_VIDEO_COLOR_RANGE_0_255
                                             : GST_VIDEO_COLOR_RANGE_16_235;
    if (encode && RangeNeedsRgbStep(delivered, rec.encoder, format_->width, format_->height)) {
        chain.Make("videoconvert", "capture-to-rgb");
        GstElement* rgb = chain.Make("capsfilter", "capture-rgb");
        if (!rgb) return false;
        gst::Caps full(gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "colorimetry",
                                           G_TYPE_STRING, GST_VIDEO_COLORIMETRY_SRGB, nullptr));
        g_object_set(rgb, "caps", full.get(), nullptr);
    }
    if (encode || input) {
        chain.Make("videoconvert", "capture-convert");
        if (input && !gst_caps_is_empty(input.get())) {
            GstElement* f = chain.Make("capsfilter", "capture-format");
            if (!f) return false;
            g_object_set(f, "caps", input.get(), nullptr);
        }
    }
    return true;
}

// The encoder with the request's settings (those it has).
bool GstCameraEngine::AddEncoder(Chain& chain, const RecordingRequest& rec, QString* why) {
    GstElement* encoder = chain.Make(rec.encoder.toUtf8().constData(), "compressor");
    if (!encoder) {
        if (why) *why = QStringLiteral("the compressor %1 cannot be made").arg(rec.encoder);
        return false;
    }
    for (auto it = rec.encoderSettings.begin(); it != rec.encoderSettings.end(); ++it)
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(encoder), it.key().toUtf8().constData()))
            gst_util_set_object_arg(G_OBJECT(encoder), it.key().toUtf8().constData(), it.value().toUtf8().constData());
    return true;
}

namespace {

// Links the capture bin's elements in the order they were made. The
// multiplexer's video input is asked for by name: linked by caps, a queue
// (any caps) would get an audio input.
bool LinkCapture(const std::vector<GstElement*>& chain, GstElement* mux, QString* why) {
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        if (!(chain[i + 1] == mux ? gst_element_link_pads(chain[i], "src", mux, "video_%u")
                                  : gst_element_link(chain[i], chain[i + 1]))) {
            if (why)
                *why = QStringLiteral("%1 cannot feed %2")
                           .arg(QString::fromUtf8(GST_OBJECT_NAME(chain[i])),
                                QString::fromUtf8(GST_OBJECT_NAME(chain[i + 1])));
            return false;
        }
    return true;
}

}  // namespace

// The capture bin: queue ! [conversions] ! [encoder] ! avimux ! filesink,
// with a ghost "sink" pad. Null (with a reason) when an element is missing
// or the encoder is unknown.
gst::Element GstCameraEngine::BuildCapture(const RecordingRequest& rec, const QString& pixelFormat, bool encode,
                                           QString* why) {
    gst::Element owner = gst::Retain(gst_bin_new("capture"));
    Chain chain{GST_BIN(owner.get())};
    GstElement* queue = chain.Make("queue", "capture-queue");
    if (!queue) return nullptr;
    // Never drops: about a second of frames waits for the encoder.
    g_object_set(queue, "max-size-buffers", 30u, "max-size-bytes", 0u, "max-size-time", guint64(0), nullptr);
    gst::Caps input;
    if (!CaptureInput(rec, pixelFormat, encode, input, why)) return nullptr;
    if (!AddConversions(chain, rec, encode, input)) return nullptr;
    if (encode && !AddEncoder(chain, rec, why)) return nullptr;
    GstElement* last = chain.added.back();
    GstElement* mux = chain.Make("avimux", "mux");
    GstElement* file = chain.Make("filesink", "file");
    if (!mux || !file) {
        if (why) *why = QStringLiteral("the AVI writer is not installed");
        return nullptr;
    }
    g_object_set(file, "location", rec.fileName.toUtf8().constData(), "async", FALSE, nullptr);
    if (!LinkCapture(chain.added, mux, why)) return nullptr;
    WatchCapture(last, file);
    gst::Pad queueSink(gst_element_get_static_pad(queue, "sink"));
    gst_element_add_pad(owner.get(), gst_ghost_pad_new("sink", queueSink.get()));
    return owner;
}

// Counts the frames handed to the multiplexer (after last) and learns when
// end-of-stream reaches the file sink.
void GstCameraEngine::WatchCapture(GstElement* last, GstElement* file) {
    gst::Pad written(gst_element_get_static_pad(last, "src"));
    gst_pad_add_probe(written.get(), GST_PAD_PROBE_TYPE_BUFFER, &GstCameraEngine::OnWritten, this, nullptr);
    gst::Pad fileSink(gst_element_get_static_pad(file, "sink"));
    {
        std::scoped_lock lock(captureMutex_);
        captureEnded_ = false;
    }
    gst_pad_add_probe(fileSink.get(), GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &GstCameraEngine::OnCaptureEvent, this,
                      nullptr);
}

// Sends end-of-stream into the capture bin and waits until it reached the
// file sink (the multiplexer has finished the file), or the time is up.
bool GstCameraEngine::FinishRecording() {
    recording_ = false;
    if (!pipeline_ || !captureBin_) return false;
    gst::Pad sink(gst_element_get_static_pad(captureBin_, "sink"));
    if (!sink) return false;
    gst_pad_send_event(sink.get(), gst_event_new_eos());
    std::unique_lock lock(captureMutex_);
    return captureCv_.wait_for(lock, kFinishTimeout, [this] { return captureEnded_; });
}

// Whether the last push into the capture branch failed (other than by
// flushing).
bool GstCameraEngine::CaptureBranchRefused() const {
    gst::Pad sink(gst_element_get_static_pad(captureBin_, "sink"));
    gst::Pad peer(sink ? gst_pad_get_peer(sink.get()) : nullptr);
    if (!peer) return false;
    const GstFlowReturn flow = gst_pad_get_last_flow_return(peer.get());
    return flow < GST_FLOW_OK && flow != GST_FLOW_FLUSHING;
}

// Streaming threads: frame counters of a recording.
GstPadProbeReturn GstCameraEngine::OnDelivered(GstPad*, GstPadProbeInfo*, gpointer user) {
    ++static_cast<GstCameraEngine*>(user)->delivered_;
    return GST_PAD_PROBE_OK;
}
GstPadProbeReturn GstCameraEngine::OnWritten(GstPad*, GstPadProbeInfo*, gpointer user) {
    ++static_cast<GstCameraEngine*>(user)->written_;
    return GST_PAD_PROBE_OK;
}

// Streaming thread: end-of-stream reached the file sink; the file is
// complete. Wakes FinishRecording.
GstPadProbeReturn GstCameraEngine::OnCaptureEvent(GstPad*, GstPadProbeInfo* info, gpointer user) {
    if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) != GST_EVENT_EOS) return GST_PAD_PROBE_OK;
    auto* self = static_cast<GstCameraEngine*>(user);
    {
        std::scoped_lock lock(self->captureMutex_);
        self->captureEnded_ = true;
    }
    self->captureCv_.notify_all();
    return GST_PAD_PROBE_OK;
}

}  // namespace mivo
