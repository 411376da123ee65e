#pragma once
// Still picture files: 24-bit BMP and baseline JPEG, written and read (no widgets).
//
// Pictures are 24-bit BGR, rows top to bottom (QImage::Format_BGR888); a picture
// in another format is converted before it is written.
//
// Writing goes to a temporary file in the target's folder that is renamed over
// the final name only when every byte is on disk, so a failed or interrupted
// save never leaves a half-written file under the final name (an existing file
// of that name stays as it was).
//
// Reading checks the file's header against the limits below before anything
// large is allocated, so a damaged file or one whose header claims a huge size
// is refused with an error instead of exhausting memory.
//
// Every function returns true on success. On failure it returns false, leaves
// *out untouched and, when error is not null, stores a text that names the file.
// Thread rule: reentrant; each thread keeps its own JPEG compressor.
#include <QImage>
#include <QString>

#include "PictureScale.h"

#include <cstdint>

namespace mivo {

// The JPEG quality the camera component starts with ("Middle" in the quality menu).
inline constexpr int kDefaultJpegQuality = 90;

// Largest picture a loader accepts, in pixels (width x height).
inline constexpr std::int64_t kMaxLoadPixels = 100'000'000;
// Largest file a loader reads, in bytes.
inline constexpr std::int64_t kMaxLoadFileBytes = std::int64_t{512} * 1024 * 1024;

// Writes a Windows BMP: 24 bits per pixel, uncompressed, rows bottom-up, each
// row padded to a multiple of 4 bytes. A known scale goes into the header's
// pixels-per-metre fields (PictureScale.h).
bool SaveBmpFile(const QString& path, const QImage& image, QString* error, const PictureScale& scale = {});

// Writes a baseline colour JPEG with 4:2:0 chroma subsampling at `quality`
// (clamped to 1..100). A known scale is recorded in the JFIF density and an
// XMP segment (PictureScale.h).
bool SaveJpgFile(const QString& path, const QImage& image, int quality, QString* error,
                 const PictureScale& scale = {});

// Reads a BMP file into a BGR picture. Uncompressed 24-bit files are read
// directly; other BMP kinds (palette, 16/32-bit, bit fields, RLE) go through
// Qt's reader after the same header checks.
bool LoadBmpFile(const QString& path, QImage* out, QString* error);

// Reads a JPEG file into a BGR picture. A file that decodes only with a warning
// (truncated data, corrupt entropy-coded segments) is refused.
bool LoadJpgFile(const QString& path, QImage* out, QString* error);

}  // namespace mivo
