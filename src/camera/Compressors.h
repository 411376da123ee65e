#pragma once
// The video compressors a recording can use: the GStreamer encoders that take
// raw video and whose output the AVI multiplexer (avimux) accepts, in a fixed
// enumeration order (by element name), each named by its long name. The
// compressor dialog lists them minus the unwanted ones (CompressorListed);
// a compressor number n >= 1 means entry n - 1 of VideoCompressors(), 0 means
// none (the camera's frames as delivered).
//
// Also the writable properties of an encoder, which its configuration dialog
// shows and a recording applies. No widgets here. User-interface thread.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <utility>

namespace mivo {

struct VideoCompressor {
    QString factoryName;  // GStreamer element factory, e.g. "jpegenc"
    QString longName;     // the name shown, e.g. "JPEG image encoder"
    bool operator==(const VideoCompressor&) const = default;
};

// The compressors of this system, in enumeration order.
QList<VideoCompressor> VideoCompressors();

// False for a name that must not be listed: empty, or containing
// (case-sensitively) any of the unwanted names in ExcludedCompressorNames().
bool CompressorListed(const QString& longName);
const QStringList& ExcludedCompressorNames();

inline constexpr int kMaxCompressorPositions = 256;

// The dialog's list: position 0 is "No Compressor" (number 0); position k >= 1
// is a listed compressor, numbered by its enumeration index + 1. At most
// kMaxCompressorPositions positions.
struct CompressorListing {
    QStringList names;
    QList<int> numbers;  // numbers[position]
    int PositionOf(const QString& name) const { return int(names.indexOf(name)); }
};
CompressorListing ListCompressors(const QStringList& enumeratedNames);

// One writable property of an encoder, as its configuration dialog shows it.
struct EncoderProperty {
    enum class Kind { Bool, Int, Double, Enum, Text };
    QString name;   // GObject property name, e.g. "quality"
    QString label;  // its nick
    QString hint;   // its blurb
    Kind kind = Kind::Text;
    double minimum = 0, maximum = 0;  // Int and Double
    QString value;                    // the element's current value as text
    QList<std::pair<QString, QString>> choices;  // Enum: value nick, description
    QString textKey;  // the language text of its label; empty: `label` as it is
};
// Property values as text, by property name (what a recording applies).
using EncoderSettings = QMap<QString, QString>;

// The properties an encoder declares itself (not those every element has)
// that can be written after construction and have a kind listed above, in
// declaration order. Empty for an unknown factory. Values are those of a new
// element with `settings` applied.
QList<EncoderProperty> EncoderProperties(const QString& factoryName, const EncoderSettings& settings = {});

// Of an encoder's properties, those a user changes, in this order, with
// readable labels (`label` in English, `textKey` for the language file):
// quality, bit rate, key-frame interval. Left out where the encoder ignores
// them: no bit rate for the lossless encoders, no key-frame interval where
// every frame is a key frame. The encoder's other options stay as they are.
QList<EncoderProperty> UserEncoderOptions(const QString& factoryName, const QList<EncoderProperty>& properties);

}  // namespace mivo
