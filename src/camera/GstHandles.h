#pragma once
// Owning handles for GStreamer objects: each releases its reference when it
// goes out of scope, so no early return leaks an element, bus or sample.
#include <gst/gst.h>
#include <gst/video/video.h>

#include <QStringList>

#include <memory>

namespace mivo::gst {

struct ObjectUnref {
    void operator()(gpointer p) const { if (p) gst_object_unref(p); }
};
struct CapsUnref {
    void operator()(GstCaps* p) const { if (p) gst_caps_unref(p); }
};
struct BufferUnref {
    void operator()(GstBuffer* p) const { if (p) gst_buffer_unref(p); }
};
struct SampleUnref {
    void operator()(GstSample* p) const { if (p) gst_sample_unref(p); }
};
struct MessageUnref {
    void operator()(GstMessage* p) const { if (p) gst_message_unref(p); }
};
struct StructureFree {
    void operator()(GstStructure* p) const { if (p) gst_structure_free(p); }
};
struct GFree {
    void operator()(gpointer p) const { g_free(p); }
};

using Element = std::unique_ptr<GstElement, ObjectUnref>;
using Bus = std::unique_ptr<GstBus, ObjectUnref>;
using Pad = std::unique_ptr<GstPad, ObjectUnref>;
using Device = std::unique_ptr<GstDevice, ObjectUnref>;
using DeviceMonitor = std::unique_ptr<GstDeviceMonitor, ObjectUnref>;
using DeviceProvider = std::unique_ptr<GstDeviceProvider, ObjectUnref>;
using Caps = std::unique_ptr<GstCaps, CapsUnref>;
using Buffer = std::unique_ptr<GstBuffer, BufferUnref>;
using Sample = std::unique_ptr<GstSample, SampleUnref>;
using Message = std::unique_ptr<GstMessage, MessageUnref>;
using Structure = std::unique_ptr<GstStructure, StructureFree>;
using String = std::unique_ptr<gchar, GFree>;

// Adopts a reference that the caller already owns (a "transfer full" result).
template <typename T>
std::unique_ptr<T, ObjectUnref> Adopt(T* p) {
    return std::unique_ptr<T, ObjectUnref>(p);
}
// Takes a new reference on a borrowed object, sinking a floating one.
template <typename T>
std::unique_ptr<T, ObjectUnref> Retain(T* p) {
    return std::unique_ptr<T, ObjectUnref>(p ? static_cast<T*>(gst_object_ref_sink(p)) : nullptr);
}

// A mapped video frame; unmapped when the guard ends.
class MappedFrame {
public:
    MappedFrame(GstBuffer* buffer, const GstVideoInfo& info, GstMapFlags flags) {
        ok_ = gst_video_frame_map(&frame_, const_cast<GstVideoInfo*>(&info), buffer, flags);
    }
    ~MappedFrame() {
        if (ok_) gst_video_frame_unmap(&frame_);
    }
    MappedFrame(const MappedFrame&) = delete;
    MappedFrame& operator=(const MappedFrame&) = delete;
    explicit operator bool() const { return ok_; }
    GstVideoFrame& get() { return frame_; }

private:
    GstVideoFrame frame_{};
    bool ok_ = false;
};

// Caps of raw video in any of `formats` ("format" a list of them).
inline Caps RawFormatCaps(const QStringList& formats) {
    GValue list = G_VALUE_INIT;
    gst_value_list_init(&list, guint(formats.size()));
    for (const QString& name : formats) {
        GValue v = G_VALUE_INIT;
        g_value_init(&v, G_TYPE_STRING);
        g_value_set_string(&v, name.toUtf8().constData());
        gst_value_list_append_and_take_value(&list, &v);
    }
    Caps caps(gst_caps_new_empty_simple("video/x-raw"));
    gst_caps_set_value(caps.get(), "format", &list);
    g_value_unset(&list);
    return caps;
}

// Calls gst_init once; safe to call from anywhere on the user-interface thread.
void EnsureInitialised();

}  // namespace mivo::gst
