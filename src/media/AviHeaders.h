#pragma once
// The headers of an AVI file (no widgets, no GStreamer): what the main header
// ('avih') and the first video stream's headers ('strh', 'strf') say about that
// stream. The file is outside input: every size is checked against the bytes
// that are really there, and a file whose RIFF chunk runs past its end counts
// as truncated.
// Thread rule: reentrant.
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace mivo {

// A four-character code as it is stored ("vids" -> 's' << 24 | ... | 'v').
constexpr std::uint32_t FourCc(const char (&text)[5]) {
    return std::uint32_t(std::uint8_t(text[0])) | std::uint32_t(std::uint8_t(text[1])) << 8 |
           std::uint32_t(std::uint8_t(text[2])) << 16 | std::uint32_t(std::uint8_t(text[3])) << 24;
}

// The largest width or height accepted from a header, in pixels.
// The little-endian 32-bit value at p (AVI fields are little-endian).
inline std::uint32_t AviLe32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

inline constexpr int kMaxAviSide_px = 16384;
// The frame rates accepted, frames per second.
inline constexpr double kMinAviFrameRate = 1.0 / 3600;
inline constexpr double kMaxAviFrameRate = 100000;
// How much of the file's beginning is read for its headers.
inline constexpr std::int64_t kMaxAviHeaderBytes = 1 << 20;

struct AviStreamInfo {
    int StreamIndex = -1;               // position of the stream among the file's streams
    std::uint32_t Handler = 0;          // strh fccHandler
    std::uint32_t Compression = 0;      // strf biCompression: 0 for uncompressed RGB, else a four-character code
    int BitCount = 0;                   // strf biBitCount
    int Width = 0;                      // pixels
    int Height = 0;                     // pixels: the absolute value of the stored height
    bool StoredHeightNegative = false;  // the stored height was negative
    std::uint32_t Rate = 0;             // frames per second = Rate / Scale
    std::uint32_t Scale = 0;
    double FrameRate = 0;  // frames per second
    double Length_s = 0;   // stream length, seconds
    // Stream length times frame rate, truncated. Computed from the stream's
    // length in frames, so 9 frames never become 8.999... and then 8.
    std::int64_t FrameCount = 0;

    // Time at which frame `index` starts, in nanoseconds.
    std::int64_t FrameStart_ns(std::int64_t index) const;
};

// Parses the headers at the start of an AVI file. `data` is the beginning of
// the file (all of it, or at least its header list); `fileSize` the size of the
// whole file. Fails (info untouched, *error set when not null) for anything
// that is not a well-formed AVI with a video stream of usable size and rate.
//
// The frame rate is the first video stream's Rate / Scale; when either is 0
// the main header's microseconds per frame are used instead. The frame count
// is that stream's length in frames ('strh' dwLength).
bool ParseAviHeaders(QByteArrayView data, std::int64_t fileSize, AviStreamInfo* info, QString* error = nullptr);

// Reads at most kMaxAviHeaderBytes of the file and parses them.
bool ReadAviHeaders(const QString& path, AviStreamInfo* info, QString* error = nullptr);

}  // namespace mivo
