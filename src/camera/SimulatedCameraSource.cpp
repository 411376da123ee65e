// The simulated camera's GStreamer source element: a live source paced by
// the clock, offering the camera's formats and sending its frames (drawn by
// SimulatedCameraFrames).
#include "SimulatedCameraFrames.h"

#include <gst/base/gstpushsrc.h>

extern "C" {

// state is created in init and deleted in finalize. CreateSource fills in its camera and element.
struct MivoSimSrc {
    GstPushSrc parent;
    mivo::sim::StreamState* state;
};
struct MivoSimSrcClass {
    GstPushSrcClass parent_class;
};
G_DEFINE_TYPE(MivoSimSrc, mivo_sim_src, GST_TYPE_PUSH_SRC)

static mivo::sim::StreamState& SrcState(gpointer src) { return *reinterpret_cast<MivoSimSrc*>(src)->state; }

static GstCaps* mivo_sim_src_get_caps(GstBaseSrc* src, GstCaps* filter) {
    // Fresh caps on each call. With a filter, the result follows the filter's order and the
    // unfiltered caps are released.
    GstCaps* caps = mivo::sim::CapsOf(SrcState(src).camera->spec);
    if (!filter) return caps;
    GstCaps* both = gst_caps_intersect_full(filter, caps, GST_CAPS_INTERSECT_FIRST);
    gst_caps_unref(caps);
    return both;
}
static gboolean mivo_sim_src_set_caps(GstBaseSrc* src, GstCaps* caps) {
    // False from SetFormat fails negotiation for these caps.
    return mivo::sim::SetFormat(SrcState(src), caps);
}
// Live: each frame waits for its time on the clock, as a camera's would.
static void mivo_sim_src_get_times(GstBaseSrc*, GstBuffer* buffer, GstClockTime* start, GstClockTime* end) {
    *start = GST_BUFFER_PTS(buffer);
    *end = GST_BUFFER_PTS_IS_VALID(buffer) && GST_BUFFER_DURATION_IS_VALID(buffer)
               ? GST_BUFFER_PTS(buffer) + GST_BUFFER_DURATION(buffer)
               : GST_CLOCK_TIME_NONE;
}
static GstFlowReturn mivo_sim_src_create(GstPushSrc* src, GstBuffer** buffer) {
    // An error from NextFrame stops the stream after the error message has been posted.
    return mivo::sim::NextFrame(SrcState(src), buffer);
}
static void mivo_sim_src_finalize(GObject* object) {
    delete reinterpret_cast<MivoSimSrc*>(object)->state;  // releases its frame pool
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
    self->state = new mivo::sim::StreamState;
    // Live in time format: buffers carry PTS and duration, and get_times makes the base class wait
    // for each on the clock.
    gst_base_src_set_live(GST_BASE_SRC(self), TRUE);
    gst_base_src_set_format(GST_BASE_SRC(self), GST_FORMAT_TIME);
}

}  // extern "C"

namespace mivo::sim {

GstElement* CreateSource(const std::shared_ptr<Camera>& camera, const gchar* name) {
    // g_object_new runs init, so state exists before its camera and element are set.
    auto* src = static_cast<MivoSimSrc*>(g_object_new(mivo_sim_src_get_type(), "name", name, nullptr));
    src->state->camera = camera;
    src->state->element = GST_ELEMENT(src);
    return GST_ELEMENT(src);
}

}  // namespace mivo::sim
