/*
 * Finds the encoders a recording can offer and describes their settings. VideoCompressors reads
 * the plugin registry and keeps the encoders whose sink templates take raw video and whose source
 * templates meet the AVI multiplexer's video caps. It sorts them by factory name, so a compressor
 * number always picks the same encoder whatever order the registry returns. ListCompressors turns
 * long names into the dialog's positions and numbers. EncoderProperties builds a throwaway
 * element, applies saved settings and reads the encoder's own properties back as text;
 * UserEncoderOptions then picks from that result the few that a user edits.
 */
#include "Compressors.h"

#include "GstHandles.h"

#include <algorithm>
#include <initializer_list>
#include <cstring>

namespace mivo {
namespace {

// The AVI multiplexer's video input caps.
gst::Caps AviVideoCaps() {
    // Starts empty, so when avimux is not installed nothing can intersect with these caps and
    // VideoCompressors returns an empty list.
    gst::Caps out(gst_caps_new_empty());
    GstElementFactory* mux = gst_element_factory_find("avimux");
    if (!mux) return out;
    // The multiplexer may have several video sink templates; merging them all means an encoder
    // passes if any one of them accepts its output.
    for (const GList* t = gst_element_factory_get_static_pad_templates(mux); t; t = t->next) {
        auto* tmpl = static_cast<GstStaticPadTemplate*>(t->data);
        if (tmpl->direction == GST_PAD_SINK && g_str_has_prefix(tmpl->name_template, "video"))
            out.reset(gst_caps_merge(out.release(), gst_static_pad_template_get_caps(tmpl)));
    }
    // The factory lookup returned a reference, released here once the templates have been read.
    gst_object_unref(mux);
    return out;
}

// True when at least one static template of the given direction can intersect `caps`; only the
// templates are checked, so an encoder that passes may still fail at run time, which is why
// CompressorProbes tries each one.
bool TemplatesAccept(GstElementFactory* factory, GstPadDirection direction, const GstCaps* caps) {
    for (const GList* t = gst_element_factory_get_static_pad_templates(factory); t; t = t->next) {
        auto* tmpl = static_cast<GstStaticPadTemplate*>(t->data);
        if (tmpl->direction != direction) continue;
        gst::Caps own(gst_static_pad_template_get_caps(tmpl));
        if (gst_caps_can_intersect(own.get(), caps)) return true;
    }
    return false;
}

// Properties that would stop a recording (jpegenc's "snapshot" ends the
// stream after one frame).
bool Harmful(const char* name) { return g_strcmp0(name, "snapshot") == 0; }

}  // namespace

QList<VideoCompressor> VideoCompressors() {
    gst::EnsureInitialised();
    QList<VideoCompressor> out;
    const gst::Caps avi = AviVideoCaps();
    // Caps with no fields, so any raw format that the encoder's sink takes will intersect.
    gst::Caps raw(gst_caps_new_empty_simple("video/x-raw"));
    // Motion-JPEG encoders are classed as image encoders; the caps decide.
    GList* factories = gst_element_factory_list_get_elements(
        GST_ELEMENT_FACTORY_TYPE_ENCODER | GST_ELEMENT_FACTORY_TYPE_MEDIA_VIDEO | GST_ELEMENT_FACTORY_TYPE_MEDIA_IMAGE,
        GST_RANK_NONE);
    // The registry query is broad; the class check and then the two caps checks narrow it down to
    // video or image encoders that AVI can hold.
    for (GList* it = factories; it; it = it->next) {
        auto* factory = GST_ELEMENT_FACTORY(it->data);
        const char* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
        if (!klass || !strstr(klass, "Encoder") || !(strstr(klass, "Video") || strstr(klass, "Image"))) continue;
        if (!TemplatesAccept(factory, GST_PAD_SINK, raw.get()) || !TemplatesAccept(factory, GST_PAD_SRC, avi.get()))
            continue;
        const char* longName = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_LONGNAME);
        out.append({QString::fromUtf8(GST_OBJECT_NAME(factory)), QString::fromUtf8(longName ? longName : "")});
    }
    // Frees the list and drops the factory references, which is why the names are copied into
    // QStrings first.
    gst_plugin_feature_list_free(factories);
    // Sorting by factory name fixes the index, and the dialog stores index + 1 as the compressor
    // number.
    std::sort(out.begin(), out.end(),
              [](const VideoCompressor& a, const VideoCompressor& b) { return a.factoryName < b.factoryName; });
    return out;
}

// Built once on first use. Matching is by substring, so a short entry excludes every long name
// that contains it.
const QStringList& ExcludedCompressorNames() {
    static const QStringList names{
        QStringLiteral("WMVideo8 Encoder DMO"),
        QStringLiteral("WMVideo9 Encoder DMO"),
        QStringLiteral("MSScreen encoder DMO"),
        QStringLiteral("MSScreen 9 encoder DMO"),
        QStringLiteral("Intel 4:2:0 Video V2.50"),
        QStringLiteral("Microsoft H.261 Video Codec"),
        QStringLiteral("Microsoft H.263 Video Codec"),
        QStringLiteral("Microsoft RLE"),
        QStringLiteral("Microsoft Video 1"),
        QStringLiteral("Intel Indeo(R) Video R3.2"),
        QStringLiteral("Intel IndeoR Video 4.5"),
        QStringLiteral("Cinepak Codec by Radius"),
        QStringLiteral("IndeoR video 5.10 Compression Filter"),
        QStringLiteral("Decoder"),
        QStringLiteral("Sunplus"),
        QStringLiteral("Microsoft"),
        QStringLiteral("DMO"),
    };
    return names;
}

bool CompressorListed(const QString& longName) {
    // An encoder without a long name has nothing to show in the list, so it is never listed.
    if (longName.isEmpty()) return false;
    for (const QString& unwanted : ExcludedCompressorNames())
        if (longName.contains(unwanted, Qt::CaseSensitive)) return false;
    return true;
}

// Skipped names still use up their index, so numbers stay tied to the enumeration: for names ["A",
// "B DMO", "C"] the result is names ["No Compressor", "A", "C"] and numbers [0, 1, 3].
CompressorListing ListCompressors(const QStringList& enumeratedNames) {
    CompressorListing l;
    l.names << QStringLiteral("No Compressor");
    l.numbers << 0;
    // The limit counts position 0 as well, so at most 255 compressors are listed.
    for (int i = 0; i < enumeratedNames.size() && l.names.size() < kMaxCompressorPositions; ++i) {
        if (!CompressorListed(enumeratedNames[i])) continue;
        l.names << enumeratedNames[i];
        l.numbers << i + 1;
    }
    return l;
}

QList<EncoderProperty> EncoderProperties(const QString& factoryName, const EncoderSettings& settings) {
    gst::EnsureInitialised();
    QList<EncoderProperty> out;
    // An unknown factory yields no element and so an empty list.
    gst::Element element = gst::Retain(gst_element_factory_make(factoryName.toUtf8().constData(), nullptr));
    if (!element) return out;
    // Saved keys the class does not declare are skipped silently; the rest are parsed from text
    // into the property's own type before being read back below.
    for (auto it = settings.begin(); it != settings.end(); ++it)
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(element.get()), it.key().toUtf8().constData()))
            gst_util_set_object_arg(G_OBJECT(element.get()), it.key().toUtf8().constData(),
                                    it.value().toUtf8().constData());
    guint count = 0;
    GParamSpec** specs = g_object_class_list_properties(G_OBJECT_GET_CLASS(element.get()), &count);
    for (guint i = 0; i < count; ++i) {
        GParamSpec* p = specs[i];
        // Only what the encoder itself declares: not name, parent, qos ...
        // (those of the video encoder base class and its ancestors).
        if (g_type_is_a(GST_TYPE_VIDEO_ENCODER, p->owner_type)) continue;
        // A dialog can only edit properties that are both read and written after construction.
        if (!(p->flags & G_PARAM_WRITABLE) || !(p->flags & G_PARAM_READABLE) || (p->flags & G_PARAM_CONSTRUCT_ONLY) ||
            Harmful(p->name))
            continue;
        EncoderProperty e;
        e.name = QString::fromUtf8(p->name);
        e.label = QString::fromUtf8(g_param_spec_get_nick(p));
        e.hint = QString::fromUtf8(g_param_spec_get_blurb(p));
        const GType t = G_PARAM_SPEC_VALUE_TYPE(p);
        auto range = [&](double lo, double hi) {
            e.minimum = lo;
            e.maximum = hi;
        };
        // Each supported kind records its range or choices; any other value type, such as flags or
        // boxed, leaves the property out entirely.
        if (t == G_TYPE_BOOLEAN) {
            e.kind = EncoderProperty::Kind::Bool;
        } else if (G_IS_PARAM_SPEC_INT(p)) {
            e.kind = EncoderProperty::Kind::Int;
            range(G_PARAM_SPEC_INT(p)->minimum, G_PARAM_SPEC_INT(p)->maximum);
        } else if (G_IS_PARAM_SPEC_UINT(p)) {
            e.kind = EncoderProperty::Kind::Int;
            range(G_PARAM_SPEC_UINT(p)->minimum, G_PARAM_SPEC_UINT(p)->maximum);
        } else if (G_IS_PARAM_SPEC_INT64(p)) {
            e.kind = EncoderProperty::Kind::Int;
            range(double(G_PARAM_SPEC_INT64(p)->minimum), double(G_PARAM_SPEC_INT64(p)->maximum));
        } else if (G_IS_PARAM_SPEC_UINT64(p)) {
            e.kind = EncoderProperty::Kind::Int;
            range(double(G_PARAM_SPEC_UINT64(p)->minimum), double(G_PARAM_SPEC_UINT64(p)->maximum));
        } else if (G_IS_PARAM_SPEC_FLOAT(p)) {
            e.kind = EncoderProperty::Kind::Double;
            range(G_PARAM_SPEC_FLOAT(p)->minimum, G_PARAM_SPEC_FLOAT(p)->maximum);
        } else if (G_IS_PARAM_SPEC_DOUBLE(p)) {
            e.kind = EncoderProperty::Kind::Double;
            range(G_PARAM_SPEC_DOUBLE(p)->minimum, G_PARAM_SPEC_DOUBLE(p)->maximum);
        } else if (G_IS_PARAM_SPEC_ENUM(p)) {
            e.kind = EncoderProperty::Kind::Enum;
            GEnumClass* k = G_PARAM_SPEC_ENUM(p)->enum_class;
            // The value's name is kept as the description shown next to its nick.
            for (guint v = 0; v < k->n_values; ++v)
                e.choices.append({QString::fromUtf8(k->values[v].value_nick), QString::fromUtf8(k->values[v].value_name)});
        } else if (t == G_TYPE_STRING) {
            e.kind = EncoderProperty::Kind::Text;
        } else {
            continue;
        }
        GValue value = G_VALUE_INIT;
        g_value_init(&value, t);
        g_object_get_property(G_OBJECT(element.get()), p->name, &value);
        // Enum values are stored as their nick, so `value` matches the first element of a
        // `choices` entry and can be applied again through gst_util_set_object_arg.
        if (e.kind == EncoderProperty::Kind::Enum) {
            GEnumValue* ev = g_enum_get_value(G_PARAM_SPEC_ENUM(p)->enum_class, g_value_get_enum(&value));
            e.value = ev ? QString::fromUtf8(ev->value_nick) : QString();
        } else if (t == G_TYPE_STRING) {
            e.value = QString::fromUtf8(g_value_get_string(&value));
        } else {
            // Numbers and booleans become their serialised text, for example "50" or "true"; if
            // serialisation fails the value is left empty.
            gst::String text(gst_value_serialize(&value));
            e.value = text ? QString::fromUtf8(text.get()) : QString();
        }
        // Releases any copy the value holds, such as a string; the array freed below holds only
        // pointers, since the specs belong to the class.
        g_value_unset(&value);
        out.append(e);
    }
    g_free(specs);
    return out;
}

namespace {

struct UserOption {
    const char* property;
    const char* textKey;
    const char* label;
    std::initializer_list<const char*> ignoredBy;  // encoders that do nothing with it
};

const UserOption kUserOptions[] = {
    {"quality", "CompressQuality_Dlg", "Quality", {}},
    {"bitrate", "CompressBitRate_Dlg", "Bit rate (bit/s)", {"avenc_huffyuv", "avenc_ffvhuff", "avenc_ffv1", "avenc_ljpeg"}},
    {"gop-size", "CompressKeyFrames_Dlg", "Key-frame interval (frames)",
     {"avenc_huffyuv", "avenc_ffvhuff", "avenc_mjpeg", "avenc_ljpeg", "jpegenc"}},
};

}  // namespace

// The output follows the order of kUserOptions, not the encoder's own order, and an option appears
// only when the encoder declares that property; an encoder listed under both bitrate and gop-size
// gets at most the quality entry.
QList<EncoderProperty> UserEncoderOptions(const QString& factoryName, const QList<EncoderProperty>& properties) {
    QList<EncoderProperty> out;
    for (const UserOption& option : kUserOptions) {
        const auto& ignored = option.ignoredBy;
        if (std::any_of(ignored.begin(), ignored.end(), [&](const char* f) { return factoryName == QLatin1String(f); }))
            continue;
        for (const EncoderProperty& p : properties) {
            if (p.name != QLatin1String(option.property)) continue;
            EncoderProperty shown = p;
            shown.label = QString::fromLatin1(option.label);
            shown.textKey = QString::fromLatin1(option.textKey);
            out << shown;
        }
    }
    return out;
}

}  // namespace mivo
