#pragma once
// Writes an AVI file of JPEG pictures, one picture a frame (Motion JPEG, no
// widgets, no GStreamer): a time-lapse series assembled into a video. The
// JPEG files go in as they are, so nothing is encoded twice.
//
// The file is written under a temporary name and renamed over the final one
// only when it is whole, so a failure never leaves a half-written video.
// Thread rule: reentrant.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace mivo {

// The largest video written (the RIFF sizes of a plain AVI are 32-bit, and
// some players stop at 2 GiB).
inline constexpr std::int64_t kMaxMjpegAviBytes = std::int64_t{2000} * 1024 * 1024;

// Hands over frame `index` (0 ...) as the bytes of a JPEG file; false when it
// cannot be read (the writing fails).
using MjpegFrameSource = std::function<bool(int index, QByteArray* jpeg, QString* error)>;

// Writes `frameCount` frames of width x height at `framesPerSecond`. False
// with *error set (when not null) on failure; no file is left then.
bool WriteMjpegAvi(const QString& path, int width, int height, double framesPerSecond, int frameCount,
                   const MjpegFrameSource& frame, QString* error);

}  // namespace mivo
