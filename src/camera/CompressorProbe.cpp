/*
 * Tests which encoders can record a given video format by running a short pipeline: test source,
 * caps filter, converter, encoder-input caps filter, encoder, AVI muxer and discarding sink. It
 * also lists which of a few raw formats an encoder's sink accepts. CompressorProbes runs these
 * tests on one worker thread, one format at a time, and caches a true/false list per compressor
 * under a text key. The queue, results and stop flag are shared under one mutex with a condition
 * variable that wakes both the worker and callers of Recording.
 */
#include "CompressorProbe.h"

#include "Compressors.h"
#include "EncoderInput.h"
#include "GstHandles.h"


namespace mivo {
namespace {

// Formats equal in type, pixel format, size and rate share one key and one probe, e.g.
// "video/x-raw YUY2 640x480 30/1".
QString FormatKey(const VideoFormat& f) {
    return QStringLiteral("%1 %2 %3x%4 %5/%6")
        .arg(f.mediaType, f.pixelFormat)
        .arg(f.width)
        .arg(f.height)
        .arg(f.fps_num)
        .arg(f.fps_den);
}

// A caps filter for raw video in any of `formats` (a list when several).
GstElement* RawFormatFilter(const QStringList& formats, int width, int height, int fps_num, int fps_den) {
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    if (!filter) return nullptr;
    gst::Caps caps = gst::RawFormatCaps(formats);
    // A width of 0 leaves the size open; the height is set only together with the width.
    if (width > 0) gst_caps_set_simple(caps.get(), "width", G_TYPE_INT, width, "height", G_TYPE_INT, height, nullptr);
    // A rate numerator of 0 leaves the frame rate open.
    if (fps_num > 0) gst_caps_set_simple(caps.get(), "framerate", GST_TYPE_FRACTION, fps_num, fps_den, nullptr);
    g_object_set(filter, "caps", caps.get(), nullptr);
    return filter;
}

}  // namespace

QStringList EncoderInputFormats(const QString& factory, const QString& pixelFormat) {
    gst::EnsureInitialised();
    QStringList formats;
    GstElementFactory* encoder = gst_element_factory_find(factory.toUtf8().constData());
    if (!encoder) return formats;
    // Candidates are tried in order (the camera's own pixel format, then I420, then YUY2),
    // skipping empty and repeated ones, so the result keeps that preference order.
    for (const QString& f : {pixelFormat, QStringLiteral("I420"), QStringLiteral("YUY2")}) {
        if (f.isEmpty() || formats.contains(f)) continue;
        gst::Caps c(gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, f.toUtf8().constData(), nullptr));
        for (const GList* t = gst_element_factory_get_static_pad_templates(encoder); t; t = t->next) {
            auto* tmpl = static_cast<GstStaticPadTemplate*>(t->data);
            gst::Caps own(gst_static_pad_template_get_caps(tmpl));
            if (tmpl->direction == GST_PAD_SINK && gst_caps_can_intersect(own.get(), c.get())) {
                formats << f;
                break;
            }
        }
    }
    // The factory found above is released here; an unknown factory already returned an empty list.
    gst_object_unref(encoder);
    return formats;
}

bool EncoderRecords(const QString& factory, const VideoFormat& format, QString* why, int timeout_ms) {
    auto no = [why](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    // Only a raw format with a named pixel format is reproduced; any other camera format is stood
    // in for by I420 test frames.
    const bool raw = format.mediaType == QLatin1String("video/x-raw") && !format.pixelFormat.isEmpty();
    const QString delivered = raw ? format.pixelFormat : QStringLiteral("I420");
    // A format without a rate is tried at 30/1.
    const int fps_num = format.fps_num > 0 ? format.fps_num : 30;
    const int fps_den = format.fps_num > 0 ? format.fps_den : 1;

    gst::Element pipeline = gst::Retain(gst_pipeline_new("compressor-probe"));
    GstElement* source = gst_element_factory_make("videotestsrc", nullptr);
    GstElement* sourceFormat = RawFormatFilter({delivered}, format.width, format.height, fps_num, fps_den);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    // The conversion a recording makes (CaptureCaps in the engine).
    GstElement* encoderFormat = gst_element_factory_make("capsfilter", nullptr);
    if (encoderFormat) {
        gst::Caps input = EncoderInputCaps(factory, delivered, format.width, format.height);
        // With empty input caps the filter keeps its default caps and lets the converter's output
        // through unconstrained.
        if (!gst_caps_is_empty(input.get())) g_object_set(encoderFormat, "caps", input.get(), nullptr);
    }
    GstElement* encoder = gst_element_factory_make(factory.toUtf8().constData(), nullptr);
    GstElement* mux = gst_element_factory_make("avimux", nullptr);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    GstElement* chain[] = {source, sourceFormat, convert, encoderFormat, encoder, mux, sink};
    bool made = true;
    // Every element that was made goes into the bin even when another is missing, so the pipeline
    // frees them all on return.
    for (GstElement* e : chain) {
        if (e) gst_bin_add(GST_BIN(pipeline.get()), e);  // the bin owns it from here
        made = made && e;
    }
    if (!made) return no(QStringLiteral("an element for trying %1 is missing").arg(factory));
    // Three buffers make the source end by itself, so a working chain ends in end-of-stream.
    g_object_set(source, "num-buffers", 3, nullptr);
    if (!gst_element_link_many(source, sourceFormat, convert, encoderFormat, encoder, nullptr) ||
        !gst_element_link_pads(encoder, "src", mux, "video_%u") || !gst_element_link(mux, sink))
        return no(QStringLiteral("%1 cannot feed the AVI multiplexer").arg(factory));

    bool ok = false;
    if (gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        no(QStringLiteral("%1 does not start").arg(factory));
    } else {
        gst::Bus bus(gst_element_get_bus(pipeline.get()));
        gst::Message message(gst_bus_timed_pop_filtered(bus.get(), GstClockTime(timeout_ms) * GST_MSECOND,
                                                        GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
        // Success is an end-of-stream within the timeout; no message means the wait timed out.
        ok = message && GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_EOS;
        if (!message) {
            no(QStringLiteral("%1 did not finish in time").arg(factory));
        } else if (!ok) {
            GError* error = nullptr;
            gst_message_parse_error(message.get(), &error, nullptr);
            no(QStringLiteral("%1: %2").arg(factory, QString::fromUtf8(error ? error->message : "failed")));
            g_clear_error(&error);
        }
    }
    // The pipeline is always brought back to NULL before it is released, whatever the outcome.
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    return ok;
}

CompressorProbes::~CompressorProbes() {
    {
        std::scoped_lock lock(mutex_);
        // Set under the lock so the worker and any caller waiting in Recording see it on waking.
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void CompressorProbes::Start(const VideoFormat& format) {
    std::scoped_lock lock(mutex_);
    const QString key = FormatKey(format);
    // Nothing is queued after stopping or for a format already probed or waiting; the worker
    // starts with the first request.
    if (stopping_ || results_.contains(key)) return;
    for (const VideoFormat& f : waiting_)
        if (FormatKey(f) == key) return;
    waiting_.push_back(format);
    if (!worker_.joinable()) worker_ = std::thread(&CompressorProbes::Run, this);
    changed_.notify_all();
}

QList<bool> CompressorProbes::Recording(const VideoFormat& format) {
    Start(format);
    const QString key = FormatKey(format);
    std::unique_lock lock(mutex_);
    // Blocks until the worker stores this format's results; if stopping comes first, value()
    // returns an empty list.
    changed_.wait(lock, [&] { return stopping_ || results_.contains(key); });
    return results_.value(key);
}

// Worker thread: tries the waiting formats one after the other.
void CompressorProbes::Run() {
    // The compressor list is read once, so each stored list has one entry per compressor in this
    // order.
    const QList<VideoCompressor> compressors = VideoCompressors();
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        const VideoFormat format = waiting_.front();
        // The lock is dropped during the slow probes so other threads can queue formats or wait
        // meanwhile.
        lock.unlock();
        QList<bool> records;
        for (const VideoCompressor& c : compressors) {
            {
                std::scoped_lock check(mutex_);
                // Stopping is checked between compressors, so the destructor waits for one probe
                // at most, not the whole list.
                if (stopping_) return;
            }
            records << EncoderRecords(c.factoryName, format);
        }
        lock.lock();
        // The format leaves the queue only now, so a Start for it during the probe finds it
        // waiting and does not queue it twice.
        waiting_.pop_front();
        results_.insert(FormatKey(format), records);
        changed_.notify_all();
    }
}

}  // namespace mivo
