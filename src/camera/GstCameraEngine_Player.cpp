// The camera engine's player: an AVI file played in real time, its position
// and seeking (see GstCameraEngine.h).
#include "GstCameraEngine.h"

#include "GstFormats.h"

#include <QElapsedTimer>

#include <algorithm>

namespace mivo {

// Stop runs first so that only the file's graph exists. The graph is paused until its first frame
// is ready and only then set playing, so a file that cannot show a picture fails here rather than
// later.
bool GstCameraEngine::OpenFile(const QString& fileName, QString* error) {
    Stop();
    if (!BuildPlayer(fileName)) return Fail(error, QStringLiteral("the player graph could not be built"));
    mode_ = Mode::Player;
    if (!Preroll(error)) return false;
    if (!ChangeState(GST_STATE_PLAYING)) return Fail(error, QStringLiteral("the file cannot be played"));
    gst::Bus bus(gst_element_get_bus(pipeline_.get()));
    // The watch is added only after Preroll, which takes its messages straight from this bus by
    // popping them itself.
    pipelineWatch_ = gst_bus_add_watch(bus.get(), &GstCameraEngine::OnPipelineMessage, this);
    return true;
}

// Pauses the built player until its first frame is decoded, before anything
// plays.
bool GstCameraEngine::Preroll(QString* error) {
    gst::Bus bus(gst_element_get_bus(pipeline_.get()));
    // Going to PAUSED usually completes asynchronously, so the loop below waits for ASYNC_DONE.
    if (gst_element_set_state(pipeline_.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        return Fail(error, QStringLiteral("the file cannot be opened"));
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // The bus is polled every 20 ms. Messages of other types are discarded by the filtered
        // pop, so only an error, end-of-stream or completed preroll can end the wait.
        gst::Message msg(gst_bus_timed_pop_filtered(
            bus.get(), 20 * GST_MSECOND, GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS | GST_MESSAGE_ASYNC_DONE)));
        if (msg && GST_MESSAGE_TYPE(msg.get()) == GST_MESSAGE_ERROR) return Fail(error, ErrorText(msg.get()));
        if (msg && GST_MESSAGE_TYPE(msg.get()) == GST_MESSAGE_EOS)
            return Fail(error, QStringLiteral("the file holds no picture"));
        if (msg && GST_MESSAGE_TYPE(msg.get()) == GST_MESSAGE_ASYNC_DONE) break;
        // The timeout is checked once per pass, so the wait can run up to one 20 ms poll past
        // kFirstFrameTimeout_ms.
        if (waited.elapsed() > kFirstFrameTimeout_ms) return Fail(error, QStringLiteral("the file gave no picture"));
    }
    // ASYNC_DONE alone is not enough: the flag that BuildPlayer cleared must be set by now, or the
    // file counts as holding no picture.
    if (!firstFrame_.load()) return Fail(error, QStringLiteral("the file holds no picture"));
    return true;
}

// filesrc ! avidemux ! (first video stream) decodebin ! <display>, the
// display synchronised to the clock.
bool GstCameraEngine::BuildPlayer(const QString& fileName) {
    gst::Element pipeline = gst::Retain(gst_pipeline_new("player"));
    GstBin* bin = GST_BIN(pipeline.get());
    GstElement* src = gst_element_factory_make("filesrc", "file");
    GstElement* demux = gst_element_factory_make("avidemux", "demux");
    GstElement* decode = gst_element_factory_make("decodebin", "decode");
    GstElement* scale = gst_element_factory_make("videoconvertscale", "display-scale");
    bool ok = src && demux && decode && scale;
    // Every element that was made is added, even when another is missing, so the bin owns it and
    // it is released with the local pipeline on the early return.
    for (GstElement* e : {src, demux, decode, scale})
        if (e) gst_bin_add(bin, e);
    if (!ok) return false;
    g_object_set(src, "location", fileName.toUtf8().constData(), nullptr);
    ok = gst_element_link(src, demux);
    // The first video stream of the file goes to the decoder.
    g_signal_connect(demux, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer next) {
                         // Only pads named like video_0 are taken, so audio streams are left
                         // unlinked.
                         if (!g_str_has_prefix(GST_PAD_NAME(pad), "video_")) return;
                         gst::Pad sinkPad(gst_element_get_static_pad(GST_ELEMENT(next), "sink"));
                         // The check on the decoder's sink keeps later video streams from
                         // replacing the first one.
                         if (!gst_pad_is_linked(sinkPad.get())) gst_pad_link(pad, sinkPad.get());
                     }),
                     decode);
    ok = ok && Link(decode, scale);
    AddDisplay(bin, scale, ok, true);
    if (!ok) return false;
    // Cleared before the new pipeline is installed, so Preroll sees only this file's first frame.
    firstFrame_ = false;
    pipeline_ = std::move(pipeline);
    return true;
}

qint64 GstCameraEngine::Position_ms() const {
    gint64 pos = -1;
    // Gives -1 when there is no pipeline, the query fails, or the position is negative. For
    // example, 1 500 000 000 ns becomes 1500 ms.
    if (!pipeline_ || !gst_element_query_position(pipeline_.get(), GST_FORMAT_TIME, &pos) || pos < 0) return -1;
    return pos / GST_MSECOND;
}

qint64 GstCameraEngine::Duration_ms() const {
    gint64 length = -1;
    // An unknown length also gives -1, so callers must handle it.
    if (!pipeline_ || !gst_element_query_duration(pipeline_.get(), GST_FORMAT_TIME, &length) || length < 0) return -1;
    return length / GST_MSECOND;
}

bool GstCameraEngine::Seek(qint64 position_ms) {
    // Seeking only applies to a played file, never to the live camera graph.
    if (!pipeline_ || mode_ != Mode::Player) return false;
    // FLUSH drops queued frames, and ACCURATE lands on the exact time rather than a nearby
    // keyframe. A negative request is clamped, so -200 seeks to 0.
    if (!gst_element_seek_simple(pipeline_.get(), GST_FORMAT_TIME,
                                 GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                 std::max<qint64>(0, position_ms) * GST_MSECOND))
        return false;
    // A flushing seek prerolls again; wait (briefly) for the new picture.
    return gst_element_get_state(pipeline_.get(), nullptr, nullptr, kStateChangeTimeout_ns) !=
           GST_STATE_CHANGE_FAILURE;
}

}  // namespace mivo
