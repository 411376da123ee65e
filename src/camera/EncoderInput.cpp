/*
 * Builds the raw caps a recording's encoder is given, so camera frames are converted into the
 * colours the file will be played in. EncoderColorimetry decides those colours: full-range BT.601
 * when the encoder's source pads can yield JPEG, otherwise the colorimetry GStreamer assigns to
 * I420 at the frame size. EncoderInputCaps takes its format list from EncoderInputFormats, or else
 * from the encoder's own sink templates, and marks each format with that colorimetry.
 * RangeNeedsRgbStep compares a source range against the same choice.
 */
#include "EncoderInput.h"

#include "CompressorProbe.h"

#include <QStringList>

#include <algorithm>

namespace mivo {
namespace {

// A match on any source pad template is enough; an ANY template also intersects image/jpeg.
bool ProducesJpeg(GstElementFactory* encoder) {
    gst::Caps jpeg(gst_caps_new_empty_simple("image/jpeg"));
    for (const GList* t = gst_element_factory_get_static_pad_templates(encoder); t; t = t->next) {
        auto* tmpl = static_cast<GstStaticPadTemplate*>(t->data);
        gst::Caps own(gst_static_pad_template_get_caps(tmpl));
        if (tmpl->direction == GST_PAD_SRC && gst_caps_can_intersect(own.get(), jpeg.get())) return true;
    }
    return false;
}

// The colour formats named on the encoder's input, in the order it names
// them (grey ones only when it takes nothing else: a colour camera is not
// recorded in grey).
QStringList RawFormatsTaken(GstElementFactory* encoder) {
    QStringList out, grey;
    auto add = [&](const GValue* v) {
        if (!G_VALUE_HOLDS_STRING(v)) return;
        const QString name = QString::fromUtf8(g_value_get_string(v));
        const GstVideoFormatInfo* info = gst_video_format_get_info(gst_video_format_from_string(g_value_get_string(v)));
        QStringList& list = info && GST_VIDEO_FORMAT_INFO_IS_GRAY(info) ? grey : out;
        // A format named in several templates or structures keeps the place of its first mention.
        if (!list.contains(name)) list << name;
    };
    for (const GList* t = gst_element_factory_get_static_pad_templates(encoder); t; t = t->next) {
        auto* tmpl = static_cast<GstStaticPadTemplate*>(t->data);
        if (tmpl->direction != GST_PAD_SINK) continue;
        gst::Caps own(gst_static_pad_template_get_caps(tmpl));
        for (guint i = 0; i < gst_caps_get_size(own.get()); ++i) {
            const GstStructure* st = gst_caps_get_structure(own.get(), i);
            if (!gst_structure_has_name(st, "video/x-raw")) continue;
            const GValue* formats = gst_structure_get_value(st, "format");
            if (!formats) continue;
            if (GST_VALUE_HOLDS_LIST(formats))
                for (guint k = 0; k < gst_value_list_get_size(formats); ++k) add(gst_value_list_get_value(formats, k));
            else
                add(formats);
        }
    }
    // Example: sink formats GRAY8, I420, GRAY16_LE give just I420, while GRAY8 alone gives GRAY8.
    return out.isEmpty() ? grey : out;
}

}  // namespace

GstVideoColorimetry EncoderColorimetry(const QString& factory, int width, int height) {
    gst::EnsureInitialised();
    GstVideoColorimetry c{};
    const auto encoder = gst::Adopt(gst_element_factory_find(factory.toUtf8().constData()));
    if (encoder && ProducesJpeg(encoder.get())) {
        gst_video_colorimetry_from_string(&c, GST_VIDEO_COLORIMETRY_BT601);
        // The BT.601 preset is video range, so only its matrix, transfer and primaries are kept;
        // the range is then set to full.
        c.range = GST_VIDEO_COLOR_RANGE_0_255;
        return c;
    }
    // What GStreamer's own decoders (and so our player) take for frames
    // without colour information.
    GstVideoInfo info;
    // Sizes are raised to at least 16, so a width of 0 still yields valid info; the colorimetry
    // chosen depends on the height passed.
    gst_video_info_set_format(&info, GST_VIDEO_FORMAT_I420, guint(std::max(width, 16)), guint(std::max(height, 16)));
    return info.colorimetry;
}

bool RangeNeedsRgbStep(GstVideoColorRange from, const QString& factory, int width, int height) {
    // Example: full-range frames for a non-JPEG encoder at 1280x720 meet video range, so this is
    // true; for a JPEG encoder both sides are full range, so it is false.
    return from != EncoderColorimetry(factory, width, height).range;
}

gst::Caps EncoderInputCaps(const QString& factory, const QString& pixelFormat, int width, int height) {
    gst::Caps caps(gst_caps_new_empty());
    const auto encoder = gst::Adopt(gst_element_factory_find(factory.toUtf8().constData()));
    // An unknown factory returns before EncoderInputFormats is consulted.
    if (!encoder) return caps;
    QStringList formats = EncoderInputFormats(factory, pixelFormat);
    if (formats.isEmpty()) formats = RawFormatsTaken(encoder.get());
    const GstVideoColorimetry colours = EncoderColorimetry(factory, width, height);
    // When the colorimetry has no string form, colourText is null and YUV formats are left without
    // a colorimetry field.
    gst::String colourText(gst_video_colorimetry_to_string(&colours));
    for (const QString& name : formats) {
        const QByteArray format = name.toUtf8();
        GstStructure* st = gst_structure_new("video/x-raw", "format", G_TYPE_STRING, format.constData(), nullptr);
        const GstVideoFormatInfo* info = gst_video_format_get_info(gst_video_format_from_string(format.constData()));
        // Grey formats, and names GStreamer does not know, are neither YUV nor RGB here and get no
        // colorimetry field.
        if (info && GST_VIDEO_FORMAT_INFO_IS_YUV(info) && colourText)
            gst_structure_set(st, "colorimetry", G_TYPE_STRING, colourText.get(), nullptr);
        // RGB is played as full range; unnamed, the converter would carry
        // the camera's video range over into RGB.
        else if (info && GST_VIDEO_FORMAT_INFO_IS_RGB(info))
            gst_structure_set(st, "colorimetry", G_TYPE_STRING, GST_VIDEO_COLORIMETRY_SRGB, nullptr);
        // Structures keep the order of formats, which negotiation reads as preference.
        gst_caps_append_structure(caps.get(), st);
    }
    return caps;
}

}  // namespace mivo
