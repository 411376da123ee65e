// Between the engine's formats and GStreamer's caps and values.
#include "GstFormats.h"

#include <QStringList>

#include <utility>

namespace mivo {
namespace {

// Reads the structure's "format" field: a single string gives one entry, a list gives one entry
// per item through ValueText, and anything else (a missing field or another value type) gives none
// here.
QStringList PixelFormatsOf(const GstStructure* s) {
    QStringList pixelFormats;
    if (const GValue* f = gst_structure_get_value(s, "format")) {
        if (G_VALUE_HOLDS_STRING(f))
            pixelFormats << QString::fromUtf8(g_value_get_string(f));
        else if (GST_VALUE_HOLDS_LIST(f))
            for (guint i = 0; i < gst_value_list_get_size(f); ++i)
                pixelFormats << ValueText(gst_value_list_get_value(f, i));
    }
    // An empty string stands for "any pixel format", so a structure without usable formats still
    // yields entries in AppendFormats, and CapsFor then sets no "format" field.
    if (pixelFormats.isEmpty()) pixelFormats << QString();
    return pixelFormats;
}

// Frame rates as (numerator, denominator) pairs from a single fraction or from the fractions of a
// list; a range or a missing field adds nothing.
QList<std::pair<int, int>> FrameRatesOf(const GstStructure* s) {
    QList<std::pair<int, int>> rates;
    if (const GValue* r = gst_structure_get_value(s, "framerate")) {
        if (GST_VALUE_HOLDS_FRACTION(r))
            rates.append({gst_value_get_fraction_numerator(r), gst_value_get_fraction_denominator(r)});
        else if (GST_VALUE_HOLDS_LIST(r))
            for (guint i = 0; i < gst_value_list_get_size(r); ++i) {
                const GValue* v = gst_value_list_get_value(r, i);
                // List items that are not fractions, such as ranges inside the list, are skipped.
                if (GST_VALUE_HOLDS_FRACTION(v))
                    rates.append({gst_value_get_fraction_numerator(v), gst_value_get_fraction_denominator(v)});
            }
    }
    // {0, 1} stands for "any rate": CapsFor leaves out "framerate" when the numerator is not
    // positive.
    if (rates.isEmpty()) rates.append({0, 1});
    return rates;
}

}  // namespace

QString ValueText(const GValue* v) {
    if (G_VALUE_HOLDS_STRING(v)) return QString::fromUtf8(g_value_get_string(v));
    // gst_value_serialize returns a string the caller owns; the handle frees it with g_free, and a
    // null result becomes an empty QString.
    gst::String s(gst_value_serialize(v));
    return s ? QString::fromUtf8(s.get()) : QString();
}

void AppendFormats(const GstStructure* s, QList<VideoFormat>& out) {
    int w = 0, h = 0;
    // A structure without fixed integer width and height, for example one holding size ranges,
    // contributes no formats.
    if (!gst_structure_get_int(s, "width", &w) || !gst_structure_get_int(s, "height", &h)) return;
    VideoFormat base;
    base.mediaType = QString::fromUtf8(gst_structure_get_name(s));
    base.width = w;
    base.height = h;
    const QList<std::pair<int, int>> rates = FrameRatesOf(s);
    // Every pixel format is paired with every rate: formats {YUY2, NV12} and rates {30/1, 15/1}
    // give four entries.
    for (const QString& pf : PixelFormatsOf(s))
        for (auto [num, den] : rates) {
            VideoFormat v = base;
            v.pixelFormat = pf;
            v.fps_num = num;
            v.fps_den = den;
            // Duplicates across structures are skipped by VideoFormat equality.
            if (!out.contains(v)) out.append(v);
        }
}

GstCaps* CapsFor(const VideoFormat& f) {
    GstStructure* s = gst_structure_new(f.mediaType.toUtf8().constData(), "width", G_TYPE_INT, f.width, "height",
                                        G_TYPE_INT, f.height, nullptr);
    if (!f.pixelFormat.isEmpty())
        gst_structure_set(s, "format", G_TYPE_STRING, f.pixelFormat.toUtf8().constData(), nullptr);
    if (f.fps_num > 0) gst_structure_set(s, "framerate", GST_TYPE_FRACTION, f.fps_num, f.fps_den, nullptr);
    // The caps take ownership of the structure; the caller owns the returned caps.
    return gst_caps_new_full(s, nullptr);
}

QString ErrorText(GstMessage* msg) {
    GError* err = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(msg, &err, &debug);
    QString text = err ? QString::fromUtf8(err->message) : QStringLiteral("stream error");
    if (err) g_error_free(err);
    // The debug string is not used but still has to be freed.
    g_free(debug);
    return text;
}

}  // namespace mivo
