/*
 * Each operation first converts the picture to BGR888 with MakeBgr and then works on raw
 * three-byte pixels. Quarter turns fill a new picture of swapped size tile by tile, swap the
 * resolutions, and replace the old picture. Flips swap bytes in place after bits() has unshared
 * the buffer. A null picture returns true untouched.
 */
#include "Editorimage.h"

#include <algorithm>
#include <cstdint>

namespace mivo {
namespace {

// Tiles of 32 x 32 pixels keep both the rows read and the rows written of a
// quarter turn in the cache.
constexpr int kTile = 32;

bool MakeBgr(QImage& bitmap) {
    if (bitmap.format() != QImage::Format_BGR888) {
        QImage converted = bitmap.convertToFormat(QImage::Format_BGR888);
        // A null conversion means no memory; the picture is left as it was.
        if (converted.isNull()) return false;
        bitmap = std::move(converted);
    }
    return true;
}

enum class Turn { Left, Right };

bool QuarterTurn(QImage& bitmap, Turn turn) {
    if (bitmap.isNull()) return true;
    if (!MakeBgr(bitmap)) return false;
    const int width = bitmap.width();
    const int height = bitmap.height();
    // The result is height wide and width tall.
    QImage turned(height, width, QImage::Format_BGR888);
    if (turned.isNull()) return false;
    // Local pointers: a store through uint8_t* could alias a member pointer.
    const std::uint8_t* const src = bitmap.constBits();
    std::uint8_t* const dst = turned.bits();
    const qsizetype srcStride = bitmap.bytesPerLine();
    const qsizetype dstStride = turned.bytesPerLine();
    for (int y0 = 0; y0 < height; y0 += kTile) {
        const int y1 = std::min(y0 + kTile, height);
        for (int x0 = 0; x0 < width; x0 += kTile) {
            const int x1 = std::min(x0 + kTile, width);
            // Within a tile, each source column segment y0..y1 becomes one destination row
            // segment.
            for (int x = x0; x < x1; ++x) {
                // Source column x becomes destination row W-1-x (left) or x (right).
                const std::uint8_t* s = src + y0 * srcStride + 3 * x;
                if (turn == Turn::Left) {
                    // Left: column x goes to row W-1-x and row y to column y, so the destination
                    // steps right; with W = 4, column 0 lands in row 3.
                    std::uint8_t* d = dst + (width - 1 - x) * dstStride + 3 * y0;
                    for (int y = y0; y < y1; ++y, s += srcStride, d += 3) {
                        d[0] = s[0];
                        d[1] = s[1];
                        d[2] = s[2];
                    }
                } else {
                    // Right: row y goes to column H-1-y, so the destination starts at H-1-y0 and
                    // steps left.
                    std::uint8_t* d = dst + x * dstStride + 3 * (height - 1 - y0);
                    for (int y = y0; y < y1; ++y, s += srcStride, d -= 3) {
                        d[0] = s[0];
                        d[1] = s[1];
                        d[2] = s[2];
                    }
                }
            }
        }
    }
    // The axes swap, so the horizontal and vertical resolutions swap too.
    turned.setDotsPerMeterX(bitmap.dotsPerMeterY());
    turned.setDotsPerMeterY(bitmap.dotsPerMeterX());
    bitmap = std::move(turned);
    return true;
}

}  // namespace

bool RotateBitmapLeft(QImage& bitmap) { return QuarterTurn(bitmap, Turn::Left); }

bool RotateBitmapRight(QImage& bitmap) { return QuarterTurn(bitmap, Turn::Right); }

bool FlipBitmapVertical(QImage& bitmap) {
    if (bitmap.isNull()) return true;
    if (!MakeBgr(bitmap)) return false;
    std::uint8_t* const bits = bitmap.bits();  // detaches a shared picture
    if (!bits) return false;
    const qsizetype stride = bitmap.bytesPerLine();
    const qsizetype rowBytes = 3 * qsizetype{bitmap.width()};
    // Rows are swapped from both ends inward, using only width times 3 bytes and not the stride
    // padding; the middle row of an odd height stays put.
    for (int top = 0, bottom = bitmap.height() - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(bits + top * stride, bits + top * stride + rowBytes, bits + bottom * stride);
    return true;
}

bool MirrorBitmapHorizontal(QImage& bitmap) {
    if (bitmap.isNull()) return true;
    if (!MakeBgr(bitmap)) return false;
    std::uint8_t* const bits = bitmap.bits();
    if (!bits) return false;
    const qsizetype stride = bitmap.bytesPerLine();
    const int width = bitmap.width();
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* row = bits + y * stride;
        // The middle pixel of an odd width stays put.
        for (int left = 0, right = width - 1; left < right; ++left, --right) {
            std::uint8_t* a = row + 3 * left;
            std::uint8_t* b = row + 3 * right;
            std::swap(a[0], b[0]);
            std::swap(a[1], b[1]);
            std::swap(a[2], b[2]);
        }
    }
    return true;
}

}  // namespace mivo
