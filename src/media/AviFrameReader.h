#pragma once
// Reading one frame of an AVI file into a picture, without anything on screen
// (no widgets): the gallery's AVI thumbnails and the player's stopped picture
// both show frame 8.
//
// The frame count and rate come from the file's own headers (AviHeaders.h).
// The frame is decoded by a GStreamer pipeline
//   filesrc ! avidemux ! (first video stream) decodebin ! videoconvert ! BGR appsink
// which prerolls, seeks accurately to the middle of the frame and hands over
// the sample the sink prerolled on. The sample's time stamp must lie inside
// the frame asked for; when it does not, or the seek is refused or finds no
// frame, the frames are decoded in order from the start instead. avidemux turns bottom-up
// uncompressed pictures the right way up.
//
// Every wait (state change, seek, pull) is bounded by one deadline per call,
// kAviReadTimeout_ms; errors on the pipeline's bus end the wait at once, so a
// damaged file costs no more than decoding it.
//
// Thread rule: an AviFrameReader belongs to the thread that calls it (the
// user-interface thread in the program); GetAviFrame blocks that thread until
// the frame is read or the deadline passes. Separate readers may run on
// separate threads.
#include "AviHeaders.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace mivo {

inline constexpr unsigned kAviStillFrame = 8;  // the frame both callers read
inline constexpr int kAviReadTimeout_ms = 5000;
// The frame buffer: allocated on first use with this many bytes, zero-filled,
// and reused. A larger frame grows it; one above kMaxAviFrameBytes is refused.
inline constexpr std::int64_t kInitialAviFrameBufferBytes = 6'000'000;
inline constexpr std::int64_t kMaxAviFrameBytes = std::int64_t{8192} * 8192 * 3;

// How the reader reaches the frame. Accurate seeks and checks the time stamp
// of what it got, falling back to Sequential; Sequential decodes every frame
// from the start up to the one asked for.
enum class AviFrameSeek { Accurate, Sequential };

// The reader's record of the last file it read.
struct GetAviFrameData {
    QString FileName;
    AviStreamInfo Stream;               // the first video stream, from the headers
    std::int64_t FrameBufferSize = -1;  // bytes the last frame took in the buffer; -1: none yet
    bool Allocated = false;
    // BGR rows, top to bottom, each padded to a multiple of 4 bytes (as a
    // Format_BGR888 picture's).
    std::vector<std::uint8_t> FrameBuffer;
};

class AviFrameReader {
public:
    // Loads frame `frameIndex` of the first video stream of `fileName` into
    // `target` as a Format_BGR888 picture of the decoded size, rows top to
    // bottom. Fails, leaving target unchanged, for a file that cannot be read
    // or decoded, that is not an AVI, that has no frame `frameIndex` (fewer
    // than frameIndex + 1 frames), or whose frame is larger than
    // kMaxAviFrameBytes. Data() describes the file whenever its headers could
    // be read.
    bool GetAviFrame(const QString& fileName, QImage* target, unsigned frameIndex);

    // Resets the reader's buffer: size -1, not allocated, no buffer.
    void BufferInitialGetAviFrame();
    // Frees the buffer and marks it not allocated.
    void ReleaseGetAviFrameBuffer();

    const GetAviFrameData& Data() const { return data_; }
    // Why the last GetAviFrame failed; empty after a success.
    const QString& LastError() const { return error_; }

    // Seams for tests: force one way of reaching the frame; how the last
    // GetAviFrame that got as far as decoding reached (or missed) it.
    void SetSeek(AviFrameSeek seek) { seek_ = seek; }
    AviFrameSeek ReachedBy() const { return reachedBy_; }

private:
    bool Fail(const QString& text);
    // Makes room for `bytes` in the buffer: allocates it on first use, grows
    // it for a larger frame. False when `bytes` is above the limit.
    bool ReserveFrameBuffer(std::int64_t bytes);

    GetAviFrameData data_;
    QString error_;
    AviFrameSeek seek_ = AviFrameSeek::Accurate;
    AviFrameSeek reachedBy_ = AviFrameSeek::Accurate;
};

}  // namespace mivo
