// The frame converters of the camera engine (see GstFrames.h).
#include "GstFrames.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace mivo {
namespace {

// A sample mapped for as long as a picture shares its memory.
struct MappedSample {
    // Holds the sample's reference, so the buffer stays alive while the frame is mapped.
    gst::Sample sample;
    // The mapping of the buffer that the picture's pixels point into.
    GstVideoFrame frame{};
};

}  // namespace

// The new sample takes its own references to the same buffer and caps, so dropping the pulled
// reference releases the sink's sample object without copying pixels; null passes through as null.
GstSample* OwnSample(GstSample* pulled) {
    if (!pulled) return nullptr;
    GstSample* own = gst_sample_new(gst_sample_get_buffer(pulled), gst_sample_get_caps(pulled), nullptr, nullptr);
    gst_sample_unref(pulled);
    return own;
}

QImage WrapSample(GstSample* raw) {
    // Adopting the sample first means every early return below releases it.
    gst::Sample sample(raw);
    GstCaps* caps = gst_sample_get_caps(sample.get());
    GstBuffer* buffer = gst_sample_get_buffer(sample.get());
    GstVideoInfo info;
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps)) return {};
    // Allocated on the heap because it must outlive this call; the picture's clean-up function
    // deletes it.
    auto* m = new MappedSample;
    if (!gst_video_frame_map(&m->frame, &info, buffer, GST_MAP_READ)) {
        delete m;
        return {};
    }
    // The sample moves in only after mapping succeeds, so on failure the local handle still
    // releases it.
    m->sample = std::move(sample);
    // Only plane 0 is used, as one packed 32-bit plane. The clean-up function runs when the last
    // copy of the picture goes, unmapping the frame and then dropping the sample with the
    // MappedSample.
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

QImage ConvertToBgr(GstSample* sample) {
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoInfo in;
    if (!caps || !buffer || !gst_video_info_from_caps(&in, caps)) return {};
    const int w = GST_VIDEO_INFO_WIDTH(&in), h = GST_VIDEO_INFO_HEIGHT(&in);
    // The picture is allocated first because its memory becomes the converter's output buffer.
    QImage picture(w, h, QImage::Format_BGR888);
    if (picture.isNull()) return {};
    GstVideoInfo out;
    gst_video_info_set_format(&out, GST_VIDEO_FORMAT_BGR, guint(w), guint(h));
    // The output stride must equal the picture's padded row length: width 641 gives 1923 bytes of
    // BGR, padded to 1924.
    GST_VIDEO_INFO_PLANE_STRIDE(&out, 0) = int(picture.bytesPerLine());
    // The converter only changes format and size: timing and layout match.
    GST_VIDEO_INFO_FPS_N(&out) = GST_VIDEO_INFO_FPS_N(&in);
    GST_VIDEO_INFO_FPS_D(&out) = GST_VIDEO_INFO_FPS_D(&in);
    GST_VIDEO_INFO_PAR_N(&out) = GST_VIDEO_INFO_PAR_N(&in);
    GST_VIDEO_INFO_PAR_D(&out) = GST_VIDEO_INFO_PAR_D(&in);
    GST_VIDEO_INFO_INTERLACE_MODE(&out) = GST_VIDEO_INFO_INTERLACE_MODE(&in);
    GST_VIDEO_INFO_VIEWS(&out) = GST_VIDEO_INFO_VIEWS(&in);
    GST_VIDEO_INFO_SIZE(&out) = gsize(picture.sizeInBytes());
    // The buffer wraps the picture's bytes with no free function, so the picture keeps ownership
    // and must outlive target and dst, which it does here.
    gst::Buffer target(gst_buffer_new_wrapped_full(GstMemoryFlags(0), picture.bits(), gsize(picture.sizeInBytes()), 0,
                                                   gsize(picture.sizeInBytes()), nullptr, nullptr));
    gst::MappedFrame src(buffer, in, GST_MAP_READ);
    gst::MappedFrame dst(target.get(), out, GST_MAP_WRITE);
    if (!src || !dst) return {};
    std::unique_ptr<GstVideoConverter, decltype(&gst_video_converter_free)> converter(
        gst_video_converter_new(&in, &out, nullptr), gst_video_converter_free);
    if (!converter) return {};
    // Writes straight into the picture's memory, so the returned picture already holds the
    // converted frame.
    gst_video_converter_frame(converter.get(), &src.get(), &dst.get());
    return picture;
}

bool OwnRawLayout(const QString& pixelFormat) {
    return pixelFormat == QLatin1String("YUY2") || pixelFormat == QLatin1String("I420") ||
           pixelFormat == QLatin1String("NV12");
}

bool ViewConverter::Convert(GstCaps* caps, GstBuffer* buffer, QSize view, QImage& out) {
    // Only the first caps structure's name decides between the JPEG and the raw paths.
    if (gst_structure_has_name(gst_caps_get_structure(caps, 0), "image/jpeg")) return ConvertJpeg(buffer, view, out);
    return ConvertRaw(caps, buffer, view, out);
}

bool ViewConverter::ConvertJpeg(GstBuffer* buffer, QSize view, QImage& out) {
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return false;
    bool ok = false;
    // The frame's own size is read only when there is no view.
    const QSize size = view.isEmpty() ? jpeg_.FrameSize(map.data, map.size) : view;
    if (!size.isEmpty()) {
        // out shares the pool picture's memory, so that entry stays in use until the receiver lets
        // go of its copy.
        QImage& target = Target(size);
        ok = !target.isNull() && jpeg_.DecodeForView(map.data, map.size, target);
        if (ok) out = target;
    }
    gst_buffer_unmap(buffer, &map);
    return ok;
}

bool ViewConverter::ConvertRaw(GstCaps* caps, GstBuffer* buffer, QSize view, QImage& out) {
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
    // FramePlanes holds at most three planes; YUY2 fills one, NV12 two and I420 three.
    for (guint i = 0; i < GST_VIDEO_INFO_N_PLANES(&info) && i < 3; ++i) {
        planes.data[i] = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped.get(), i));
        planes.stride[i] = GST_VIDEO_FRAME_PLANE_STRIDE(&mapped.get(), i);
    }
    const QSize frame(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info));
    // Only BT.709 caps select the 709 matrix; every other or unknown colorimetry uses BT.601.
    const YuvMatrix matrix =
        info.colorimetry.matrix == GST_VIDEO_COLOR_MATRIX_BT709 ? YuvMatrix::Bt709 : YuvMatrix::Bt601;
    // An empty view keeps the frame's own size.
    QImage& target = Target(view.isEmpty() ? frame : view);
    if (target.isNull() || !scaler_.Scale(layout, planes, frame, matrix, target)) return false;
    out = target;
    return true;
}

// A picture of the size that no one else holds (written without a copy): a
// free one of the pool, or a new one when all are still in use.
QImage& ViewConverter::Target(QSize size) {
    // A picture nobody else holds can be overwritten without Qt detaching a copy.
    for (QImage& picture : pool_)
        if (picture.size() == size && picture.isDetached()) return picture;
    // Once the view size changes, pictures of the old size are dropped.
    std::erase_if(pool_, [&](const QImage& p) { return p.size() != size; });
    // With all four pictures still held elsewhere, the oldest is removed from the pool; the
    // holder's copy keeps its data alive.
    if (pool_.size() >= kPoolSize) pool_.erase(pool_.begin());
    pool_.emplace_back(size, QImage::Format_RGB32);
    return pool_.back();
}

}  // namespace mivo
