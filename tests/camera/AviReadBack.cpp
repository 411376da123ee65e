/*
 * Runs the file through a filesrc, avidemux and appsink pipeline and pulls samples until none
 * comes within three seconds. It records the caps and buffer size of the first sample and counts
 * every sample. `ok` is set only when the sink reached end of stream and the bus holds no error
 * message.
 */
#include "AviReadBack.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

namespace mivo::test {

AviReadBack ReadAvi(const QString& fileName) {
    AviReadBack r;
    GError* err = nullptr;
    // A parse error is freed at once. Only a null pipeline ends early, returning the default
    // result with `ok` false.
    GstElement* pipeline = gst_parse_launch(
        "filesrc name=src ! avidemux ! appsink name=out sync=false", &err);
    if (err) g_error_free(err);
    if (!pipeline) return r;
    GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    g_object_set(src, "location", fileName.toUtf8().constData(), nullptr);
    gst_object_unref(src);
    GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    for (;;) {
        // This returns null both at end of stream and after the three-second wait, which is what
        // ends the loop.
        GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(out), 3 * GST_SECOND);
        if (!sample) break;
        if (r.frames == 0) {
            const GstStructure* s = gst_caps_get_structure(gst_sample_get_caps(sample), 0);
            r.mediaType = QString::fromUtf8(gst_structure_get_name(s));
            if (const char* f = gst_structure_get_string(s, "format")) r.pixelFormat = QString::fromUtf8(f);
            // A caps field that is absent leaves the struct's default value, for example `fps_den`
            // stays 1.
            gst_structure_get_int(s, "width", &r.width);
            gst_structure_get_int(s, "height", &r.height);
            gst_structure_get_fraction(s, "framerate", &r.fps_num, &r.fps_den);
            r.firstFrameBytes = qint64(gst_buffer_get_size(gst_sample_get_buffer(sample)));
        }
        ++r.frames;
        gst_sample_unref(sample);
    }
    r.ok = gst_app_sink_is_eos(GST_APP_SINK(out));
    GstBus* bus = gst_element_get_bus(pipeline);
    if (GstMessage* m = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
        r.ok = false;
        gst_message_unref(m);
    }
    gst_object_unref(bus);
    // The pipeline is set to `NULL` state before the last references are dropped, so its elements
    // stop and the file is released.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(out);
    gst_object_unref(pipeline);
    return r;
}

}  // namespace mivo::test
