#pragma once
// Which compressors can really record. An encoder whose caps the AVI
// multiplexer accepts on paper may still fail to negotiate with it (or fail to
// start at all), and a recording with it would end seconds later as a stream
// failure. So each compressor is tried once per camera format: a few generated
// frames of that format go through the conversion, the encoder and the
// multiplexer a recording uses, into nothing. The trials run on a worker
// thread; their results are kept for the life of the component.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "CameraEngine.h"

namespace mivo {

// The raw formats a recording hands to `factory`, best first: the camera's
// own when the encoder takes it, else I420, else YUY2 (never RGB when the
// encoder takes YUV). Empty for an unknown factory, or one that takes none of
// them (it then gets whatever the converter makes for it).
QStringList EncoderInputFormats(const QString& factory, const QString& pixelFormat);

// Whether `factory` records frames of `format` into an AVI file. Compressed
// camera formats are decoded before encoding, so they are tried as I420.
// Any thread; blocks for at most `timeout_ms`. `why` gets the reason of a no.
bool EncoderRecords(const QString& factory, const VideoFormat& format, QString* why = nullptr, int timeout_ms = 5000);

class CompressorProbes {
public:
    CompressorProbes() = default;
    ~CompressorProbes();  // stops after the trial under way
    CompressorProbes(const CompressorProbes&) = delete;
    CompressorProbes& operator=(const CompressorProbes&) = delete;

    // Begins trying every compressor at `format` in the background, unless
    // that format was tried or is being tried. Any thread.
    void Start(const VideoFormat& format);
    // For each entry of VideoCompressors(), in order: whether it records at
    // `format`. Starts the trials when needed and waits for them.
    QList<bool> Recording(const VideoFormat& format);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<VideoFormat> waiting_;  // formats not tried yet, the first under way
    QMap<QString, QList<bool>> results_;
    std::thread worker_;
    bool stopping_ = false;
};

}  // namespace mivo
