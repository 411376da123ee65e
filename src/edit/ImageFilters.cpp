#include "ImageFilters.h"

#include "BgrPicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace mivo {

std::optional<StrengthBarSetup> StrengthBarFor(ImageFilter filter) {
    switch (filter) {
    case ImageFilter::Binary: return StrengthBarSetup{kFilterStrengthMax, 127};
    case ImageFilter::Complement: return StrengthBarSetup{kFilterStrengthMax, 0};
    case ImageFilter::None:
    case ImageFilter::GrayLevel:
    case ImageFilter::EdgeDetection:
    case ImageFilter::HighPass: break;
    }
    return std::nullopt;
}

std::uint8_t GrayValueReference(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // The weights are doubles; widening them to long double keeps their values,
    // and each product and sum below is taken in 80-bit precision.
    const long double weightRed = 0.299;
    const long double weightGreen = 0.587;
    const long double weightBlue = 0.114;
    const long double sum = weightRed * red + weightGreen * green + weightBlue * blue;
    return static_cast<std::uint8_t>(static_cast<long long>(std::trunc(sum)));
}

namespace {

// The row kernels read and write pixels as groups of three bytes; GCC
// vectorises such loops only with byte shuffles (SSSE3 and later), which the
// baseline x86-64 target lacks. Each kernel is therefore also compiled for the
// x86-64-v2 and -v3 levels, and the loader picks the best the processor runs.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define MIVO_ROW_KERNEL __attribute__((target_clones("arch=x86-64-v3", "arch=x86-64-v2", "default")))
#else
#define MIVO_ROW_KERNEL
#endif

// Row kernels. They take plain pointers copied out of the QImage, restrict-
// qualified, so the compiler can vectorise them (a store through a uint8_t*
// could otherwise alias anything, including the picture's own data pointer).
// Pixels are three bytes, blue, green, red.

MIVO_ROW_KERNEL void GrayRow(const std::uint8_t* __restrict bgr, std::uint8_t* __restrict gray, int width) {
    using namespace gray_detail;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t b = bgr[3 * x], g = bgr[3 * x + 1], r = bgr[3 * x + 2];
        gray[x] = static_cast<std::uint8_t>((r * kRed + g * kGreen + b * kBlue + kRound) >> kShift);
    }
}

MIVO_ROW_KERNEL void SpreadGrayRow(const std::uint8_t* __restrict gray, std::uint8_t* __restrict bgr, int width) {
    for (int x = 0; x < width; ++x) {
        const std::uint8_t v = gray[x];
        bgr[3 * x] = v;
        bgr[3 * x + 1] = v;
        bgr[3 * x + 2] = v;
    }
}

MIVO_ROW_KERNEL void ComplementRow(const std::uint8_t* __restrict src, std::uint8_t* __restrict dst, int bytes,
                   std::uint8_t fold) {
    // |fold - c| as two saturating differences, one of which is always 0.
    for (int i = 0; i < bytes; ++i) {
        const std::uint8_t c = src[i];
        const std::uint8_t below = c < fold ? static_cast<std::uint8_t>(fold - c) : 0;
        const std::uint8_t above = c > fold ? static_cast<std::uint8_t>(c - fold) : 0;
        dst[i] = below | above;
    }
}

MIVO_ROW_KERNEL void BinaryRow(const std::uint8_t* __restrict gray, std::uint8_t* __restrict bgr, int width,
                               std::uint8_t threshold) {
    for (int x = 0; x < width; ++x) {
        const std::uint8_t v = gray[x] > threshold ? 255 : 0;
        bgr[3 * x] = v;
        bgr[3 * x + 1] = v;
        bgr[3 * x + 2] = v;
    }
}

// One output row of the 3 x 3 filters. `above`, `centre` and `below` point at
// column 0 of grey rows padded by one wrapped value on each side ([-1] is the
// last column, [width] is column 0). The result is
//   centreWeight * g - (sum of the eight neighbours)
// = (centreWeight + 1) * g - (sum of all nine), clamped to 0..255. The widest
// value is 10 * 255 = 2550, so 16-bit arithmetic holds it exactly.
MIVO_ROW_KERNEL void NeighbourhoodRow(const std::uint8_t* __restrict above, const std::uint8_t* __restrict centre,
                      const std::uint8_t* __restrict below, std::int16_t* __restrict columnSums,
                      std::uint8_t* __restrict bgr, int width, int centreWeight) {
    for (int x = -1; x <= width; ++x)
        columnSums[x + 1] = static_cast<std::int16_t>(above[x] + centre[x] + below[x]);
    const std::int16_t weight = static_cast<std::int16_t>(centreWeight + 1);
    for (int x = 0; x < width; ++x) {
        const std::int16_t sum9 =
            static_cast<std::int16_t>(columnSums[x] + columnSums[x + 1] + columnSums[x + 2]);
        std::int16_t v = static_cast<std::int16_t>(weight * centre[x] - sum9);
        v = v < 0 ? std::int16_t{0} : v > 255 ? std::int16_t{255} : v;
        const auto e = static_cast<std::uint8_t>(v);
        bgr[3 * x] = e;
        bgr[3 * x + 1] = e;
        bgr[3 * x + 2] = e;
    }
}

// Makes `result` an unshared W x H BGR picture, keeping its buffer when it fits.
void PrepareResult(QImage& result, QSize size) {
    if (result.size() != size || result.format() != QImage::Format_BGR888)
        result = QImage(size, QImage::Format_BGR888);
    else
        result.detach();
}

int ClampStrength(int strength) { return std::clamp(strength, kFilterStrengthMin, kFilterStrengthMax); }

// Runs a per-row kernel over the picture: rowFn(srcRow, dstRow).
template <typename RowFn>
void ForEachRow(const QImage& src, QImage& dst, RowFn rowFn) {
    const std::uint8_t* srcData = src.constBits();
    std::uint8_t* dstData = dst.bits();
    const qsizetype srcStride = src.bytesPerLine();
    const qsizetype dstStride = dst.bytesPerLine();
    for (int y = 0, height = src.height(); y < height; ++y)
        rowFn(srcData + y * srcStride, dstData + y * dstStride);
}

void GrayLevelInto(const QImage& src, QImage& dst) {
    const int width = src.width();
    std::vector<std::uint8_t> gray(static_cast<std::size_t>(width));
    std::uint8_t* grayRow = gray.data();
    ForEachRow(src, dst, [&](const std::uint8_t* in, std::uint8_t* out) {
        GrayRow(in, grayRow, width);
        SpreadGrayRow(grayRow, out, width);
    });
}

void ComplementInto(const QImage& src, QImage& dst, int strength) {
    const int bytes = src.width() * 3;
    const auto fold = static_cast<std::uint8_t>(255 - ClampStrength(strength));
    ForEachRow(src, dst, [&](const std::uint8_t* in, std::uint8_t* out) { ComplementRow(in, out, bytes, fold); });
}

void BinaryInto(const QImage& src, QImage& dst, int strength) {
    const int width = src.width();
    const auto threshold = static_cast<std::uint8_t>(ClampStrength(strength));
    std::vector<std::uint8_t> gray(static_cast<std::size_t>(width));
    std::uint8_t* grayRow = gray.data();
    ForEachRow(src, dst, [&](const std::uint8_t* in, std::uint8_t* out) {
        GrayRow(in, grayRow, width);
        BinaryRow(grayRow, out, width, threshold);
    });
}

// Edge detection (centre weight 8) and high-pass (9). Each grey row is computed
// once: rows 0 and H - 1 are kept for the whole run (they are the neighbours
// that wrap around), the rows between pass through a ring of three.
void NeighbourhoodInto(const QImage& src, QImage& dst, int centreWeight) {
    const int width = src.width();
    const int height = src.height();
    const std::uint8_t* srcData = src.constBits();
    std::uint8_t* dstData = dst.bits();
    const qsizetype srcStride = src.bytesPerLine();
    const qsizetype dstStride = dst.bytesPerLine();

    const std::size_t padded = static_cast<std::size_t>(width) + 2;
    std::vector<std::uint8_t> rows(padded * 5);
    std::vector<std::int16_t> columnSums(padded);
    // Pointers to column 0 of each padded row buffer.
    std::uint8_t* const firstRow = rows.data() + 1;
    std::uint8_t* const lastRow = firstRow + padded;
    std::uint8_t* const ring[3] = {lastRow + padded, lastRow + 2 * padded, lastRow + 3 * padded};

    auto computeRow = [&](int y, std::uint8_t* gray) {
        GrayRow(srcData + y * srcStride, gray, width);
        gray[-1] = gray[width - 1];
        gray[width] = gray[0];
    };
    auto grayRow = [&](int y) -> const std::uint8_t* {
        if (y == 0) return firstRow;
        if (y == height - 1) return lastRow;
        return ring[y % 3];
    };

    computeRow(0, firstRow);
    if (height > 1) computeRow(height - 1, lastRow);
    for (int y = 0; y < height; ++y) {
        const int next = y + 1;
        if (next < height - 1) computeRow(next, ring[next % 3]);  // the slot of row y - 2
        const std::uint8_t* above = grayRow(y == 0 ? height - 1 : y - 1);
        const std::uint8_t* below = grayRow(y == height - 1 ? 0 : y + 1);
        NeighbourhoodRow(above, grayRow(y), below, columnSums.data(), dstData + y * dstStride, width,
                         centreWeight);
    }
}

}  // namespace

void ApplyImageFilter(const QImage& original, ImageFilter filter, int strength, QImage& result) {
    // Take the source first: `original` may be `result` itself.
    const QImage src = AsBgr(original);
    if (filter == ImageFilter::None || src.isNull()) {
        result = src;
        return;
    }
    PrepareResult(result, src.size());
    switch (filter) {
    case ImageFilter::GrayLevel: GrayLevelInto(src, result); break;
    case ImageFilter::Complement: ComplementInto(src, result, strength); break;
    case ImageFilter::Binary: BinaryInto(src, result, strength); break;
    case ImageFilter::EdgeDetection: NeighbourhoodInto(src, result, 8); break;
    case ImageFilter::HighPass: NeighbourhoodInto(src, result, 9); break;
    case ImageFilter::None: break;
    }
}

QImage ApplyImageFilter(const QImage& original, ImageFilter filter, int strength) {
    QImage result;
    ApplyImageFilter(original, filter, strength, result);
    return result;
}

QImage GrayLevelFilter(const QImage& original) { return ApplyImageFilter(original, ImageFilter::GrayLevel, 0); }
QImage ComplementFilter(const QImage& original, int strength) {
    return ApplyImageFilter(original, ImageFilter::Complement, strength);
}
QImage BinaryFilter(const QImage& original, int strength) {
    return ApplyImageFilter(original, ImageFilter::Binary, strength);
}
QImage EdgeDetectionFilter(const QImage& original) {
    return ApplyImageFilter(original, ImageFilter::EdgeDetection, 0);
}
QImage HighPassFilter(const QImage& original) { return ApplyImageFilter(original, ImageFilter::HighPass, 0); }

}  // namespace mivo
