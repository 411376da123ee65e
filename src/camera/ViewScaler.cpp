#include "ViewScaler.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MIVO_AVX2 1
#endif

namespace mivo {
namespace {

// YUV to RGB, coefficients in 4.12 fixed point, the black level of Y in
// 8-bit units.
struct Coefficients {
    int y, rv, gu, gv, bu, black;
};
constexpr Coefficients kBt601{4769, 6537, 1605, 3330, 8263, 16};
constexpr Coefficients kBt709{4769, 7343, 873, 2183, 8652, 16};
constexpr Coefficients kJpeg{4096, 5743, 1410, 2925, 7258, 0};

const Coefficients& CoefficientsOf(YuvMatrix m) {
    return m == YuvMatrix::Bt709 ? kBt709 : m == YuvMatrix::Jpeg ? kJpeg : kBt601;
}

#define MIVO_INLINE inline __attribute__((always_inline))

MIVO_INLINE int Clamp8(int v) { return std::min(std::max(v, 0), 255); }

MIVO_INLINE std::uint32_t Rgb(int y88, int u88, int v88, const Coefficients& c) {
    constexpr int kRound = 1 << 19;  // 8 fraction bits of the input, 12 of the coefficients
    const int y = (y88 - c.black * 256) * c.y + kRound;
    const int u = u88 - 128 * 256, v = v88 - 128 * 256;
    const int r = Clamp8((y + c.rv * v) >> 20);
    const int g = Clamp8((y - c.gu * u - c.gv * v) >> 20);
    const int b = Clamp8((y + c.bu * u) >> 20);
    return 0xff000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

// The loops below are written once and compiled twice, plain and for AVX2
// (the compiler vectorises both for their instruction set).
MIVO_INLINE void RowsBody(const AreaTaps& rows, int viewRow, const std::uint8_t* data, int stride, int rowBytes,
                          std::uint16_t* line) {
    const int first = rows.first[viewRow], count = rows.count[viewRow];
    const std::uint16_t* weights = rows.weights.data() + rows.offset[viewRow];
    auto row = [&](int k) { return data + std::size_t(first + k) * stride; };
    std::uint16_t* __restrict out = line;
    // Up to three rows in one pass (most view lines cover one to three
    // frame rows), so the line is written once, not once per row; more
    // rows are added one at a time. At most 128 x 255 per element: the
    // sums fit in 15 bits.
    const std::uint8_t* __restrict a = row(0);
    const unsigned wa = weights[0];
    if (count == 1) {
        for (int e = 0; e < rowBytes; ++e) out[e] = std::uint16_t(wa * a[e]);
        return;
    }
    const std::uint8_t* __restrict b = row(1);
    const unsigned wb = weights[1];
    if (count == 2) {
        for (int e = 0; e < rowBytes; ++e) out[e] = std::uint16_t(wa * a[e] + wb * b[e]);
        return;
    }
    const std::uint8_t* __restrict c = row(2);
    const unsigned wc = weights[2];
    for (int e = 0; e < rowBytes; ++e) out[e] = std::uint16_t(wa * a[e] + wb * b[e] + wc * c[e]);
    for (int k = 3; k < count; ++k) {
        const std::uint8_t* __restrict src = row(k);
        const unsigned w = weights[k];
        for (int e = 0; e < rowBytes; ++e) out[e] = std::uint16_t(out[e] + w * src[e]);
    }
}

MIVO_INLINE void ColourBody(const Coefficients& c, const std::int32_t* __restrict y, const std::int32_t* __restrict u,
                            const std::int32_t* __restrict v, int n, std::uint32_t* __restrict out) {
    for (int x = 0; x < n; ++x) out[x] = Rgb(y[x], u[x], v[x], c);
}

// A BGRx line: the three sums are the colours themselves.
MIVO_INLINE void BgrBody(const std::int32_t* __restrict b, const std::int32_t* __restrict g,
                         const std::int32_t* __restrict r, int n, std::uint32_t* __restrict out) {
    for (int x = 0; x < n; ++x)
        out[x] = 0xff000000u | std::uint32_t(Clamp8((r[x] + 128) >> 8)) << 16 |
                 std::uint32_t(Clamp8((g[x] + 128) >> 8)) << 8 | std::uint32_t(Clamp8((b[x] + 128) >> 8));
}

// A YUY2 line (Y0 U Y1 V per pair of pixels) split into its channels.
MIVO_INLINE void SplitBody(const std::uint16_t* __restrict line, int pairs, std::uint16_t* __restrict y,
                           std::uint16_t* __restrict u, std::uint16_t* __restrict v) {
    for (int i = 0; i < pairs; ++i) {
        y[2 * i] = line[4 * i];
        u[i] = line[4 * i + 1];
        y[2 * i + 1] = line[4 * i + 2];
        v[i] = line[4 * i + 3];
    }
}

// Columns where each view pixel is one source pixel at full weight: the
// sum of 256 x (128 x sample), kept as 256 x sample, is twice the line.
MIVO_INLINE void CopyBody(const AreaTaps& t, const std::uint16_t* __restrict line, std::int32_t* __restrict out) {
    const int n = int(t.first.size());
    if (t.identity) {
        for (int x = 0; x < n; ++x) out[x] = 2 * std::int32_t(line[x]);
        return;
    }
    if (t.doubling) {
        for (int x = 0; x < n / 2; ++x) out[2 * x] = out[2 * x + 1] = 2 * std::int32_t(line[x]);
        if (n % 2) out[n - 1] = 2 * std::int32_t(line[n / 2]);
        return;
    }
    const int* __restrict first = t.first.data();
    for (int x = 0; x < n; ++x) out[x] = 2 * std::int32_t(line[first[x]]);
}

void SplitPlain(const std::uint16_t* line, int pairs, std::uint16_t* y, std::uint16_t* u, std::uint16_t* v) {
    SplitBody(line, pairs, y, u, v);
}
void CopyPlain(const AreaTaps& t, const std::uint16_t* line, std::int32_t* out) { CopyBody(t, line, out); }

void RowsPlain(const AreaTaps& rows, int viewRow, const std::uint8_t* data, int stride, int rowBytes,
               std::uint16_t* line) {
    RowsBody(rows, viewRow, data, stride, rowBytes, line);
}
void ColourPlain(const Coefficients& c, const std::int32_t* y, const std::int32_t* u, const std::int32_t* v, int n,
                 std::uint32_t* out) {
    ColourBody(c, y, u, v, n, out);
}
void BgrPlain(const std::int32_t* b, const std::int32_t* g, const std::int32_t* r, int n, std::uint32_t* out) {
    BgrBody(b, g, r, n, out);
}

// One view line of one channel from a line of summed rows: the weighted sum
// of the columns each view pixel covers, in 8.8 fixed point. The channel's
// samples lie `step` elements apart from `offset` on.
void ColumnsPlain(const AreaTaps& t, const std::uint16_t* line, int step, int offset, std::int32_t* out) {
    const int n = int(t.first.size());
    for (int x = 0; x < n; ++x) {
        const std::uint16_t* w = t.padded.data() + std::size_t(x) * t.width;
        const std::uint16_t* s = line + t.paddedFirst[x] * step + offset;
        std::int32_t sum = 0;
        for (int k = 0; k < t.width; ++k) sum += std::int32_t(w[k]) * s[k * step];
        out[x] = (sum + 64) >> 7;  // 128 x 256 in the sum, 256 kept
    }
}

#ifdef MIVO_AVX2
__attribute__((target("avx2"))) void RowsAvx2(const AreaTaps& rows, int viewRow, const std::uint8_t* data,
                                              int stride, int rowBytes, std::uint16_t* line) {
    RowsBody(rows, viewRow, data, stride, rowBytes, line);
}
__attribute__((target("avx2"))) void SplitAvx2(const std::uint16_t* line, int pairs, std::uint16_t* y,
                                               std::uint16_t* u, std::uint16_t* v) {
    SplitBody(line, pairs, y, u, v);
}
__attribute__((target("avx2"))) void CopyAvx2(const AreaTaps& t, const std::uint16_t* line, std::int32_t* out) {
    CopyBody(t, line, out);
}
__attribute__((target("avx2"))) void ColourAvx2(const Coefficients& c, const std::int32_t* y, const std::int32_t* u,
                                                const std::int32_t* v, int n, std::uint32_t* out) {
    ColourBody(c, y, u, v, n, out);
}
__attribute__((target("avx2"))) void BgrAvx2(const std::int32_t* b, const std::int32_t* g, const std::int32_t* r,
                                             int n, std::uint32_t* out) {
    BgrBody(b, g, r, n, out);
}

// Eight 32-bit lanes from line + index[lane] (in 16-bit elements): loaded
// one by one, which runs faster than the gather instruction on the
// processors measured here.
__attribute__((target("avx2"))) inline __m256i Gather(const std::uint16_t* line, const int* index, int add) {
    auto at = [&](int lane) {
        std::int32_t v;
        std::memcpy(&v, line + index[lane] + add, sizeof v);
        return v;
    };
    return _mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
}

// Eight view pixels at a time. Each gather reads two neighbouring 16-bit
// sums per pixel as one 32-bit lane, and one multiply-add weighs both: a
// contiguous channel takes its weights in pairs; an interleaved one a weight
// at a time, with zero for the neighbour (another channel's sample).
// `blocks` holds, per block of eight pixels, their first sample and each
// pair of weights, lane by lane (see PairBlocks).
__attribute__((target("avx2"))) void ColumnsAvx2(const AreaTaps& t, const std::vector<std::int32_t>& blocks,
                                                 const std::uint16_t* line, int step, int offset, std::int32_t* out) {
    const int n = int(t.first.size()), pairs = t.width / 2;
    const __m256i round = _mm256_set1_epi32(64), low = _mm256_set1_epi32(0xffff);
    const std::int32_t* b = blocks.data();
    if (step == 1 && pairs <= 2 && t.nearFours) {
        // Two or four weights a pixel, each four pixels starting within six
        // samples of the first of them (a shrink by less than two): per half
        // of the block, one 16-byte load at the four's first sample holds
        // every pixel's first pair and one two samples later its second
        // pair, at the same place; a byte shuffle puts each pixel's pair in
        // its lane.
        const __m256i spread = _mm256_set1_epi32(0x01010101), bytes = _mm256_set1_epi32(0x03020100);
        for (int x = 0; x < n; x += 8, b += 8 * (1 + pairs)) {
            const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
            const std::uint16_t* lo = line + b[0] + offset;
            const std::uint16_t* hi = line + b[4] + offset;
            // Samples after the four's first, as byte offsets: 2d .. 2d + 3.
            const __m256i d = _mm256_sub_epi32(first, _mm256_shuffle_epi32(first, 0));
            const __m256i pick = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_slli_epi32(d, 1), spread), bytes);
            const __m256i a = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(hi),
                                                  reinterpret_cast<const __m128i*>(lo));
            const __m256i w0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 8));
            __m256i sum = _mm256_madd_epi16(_mm256_shuffle_epi8(a, pick), w0);
            if (pairs == 2) {
                const __m256i c = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(hi + 2),
                                                      reinterpret_cast<const __m128i*>(lo + 2));
                const __m256i w1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 16));
                sum = _mm256_add_epi32(sum, _mm256_madd_epi16(_mm256_shuffle_epi8(c, pick), w1));
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                                _mm256_srai_epi32(_mm256_add_epi32(sum, round), 7));
        }
        return;
    }
    if (step == 1 && pairs == 2) {
        // Four weights a pixel (a shrink by up to three): one 64-bit load
        // holds a pixel's four sums, one multiply-add weighs them into two
        // halves, and a horizontal add joins the halves. The weights are the
        // padded table as it is (four a pixel), zero past the end.
        const std::uint16_t* w = t.padded.data();
        for (int x = 0; x < n; x += 8, b += 8 * (1 + pairs), w += 32) {
            auto at = [&](int lane) {
                long long v;
                std::memcpy(&v, line + b[lane] + offset, sizeof v);
                return v;
            };
            const __m256i s0 = _mm256_setr_epi64x(at(0), at(1), at(2), at(3));
            const __m256i s1 = _mm256_setr_epi64x(at(4), at(5), at(6), at(7));
            const __m256i m0 = _mm256_madd_epi16(s0, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w)));
            const __m256i m1 = _mm256_madd_epi16(s1, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + 16)));
            // Lanes 0, 1, 4, 5 | 2, 3, 6, 7: put back in order.
            const __m256i sum = _mm256_permute4x64_epi64(_mm256_hadd_epi32(m0, m1), 0xd8);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                                _mm256_srai_epi32(_mm256_add_epi32(sum, round), 7));
        }
        return;
    }
    if (step == 1 && pairs == 1 && t.enlarging) {
        // Two weights a pixel, the view at least as large as the source: the
        // eight pixels of a block start within eight samples of the first,
        // so two loads hold every pair they weigh. A pixel d samples after
        // the block's first finds its pair in 32-bit lane d / 2 of the load
        // at the first sample (d even) or of the load one sample later (d
        // odd).
        const __m256i one = _mm256_set1_epi32(1);
        for (int x = 0; x < n; x += 8, b += 16) {
            const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
            const int base = b[0] + offset;
            const __m256i even = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + base));
            const __m256i odd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + base + 1));
            const __m256i d = _mm256_sub_epi32(first, _mm256_set1_epi32(b[0]));
            const __m256i lane = _mm256_srli_epi32(d, 1);
            const __m256i isOdd = _mm256_cmpeq_epi32(_mm256_and_si256(d, one), one);
            const __m256i pair = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(even, lane),
                                                    _mm256_permutevar8x32_epi32(odd, lane), isOdd);
            const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 8));
            const __m256i sum = _mm256_madd_epi16(pair, w);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                                _mm256_srai_epi32(_mm256_add_epi32(sum, round), 7));
        }
        return;
    }
    alignas(32) int index[8];
    for (int x = 0; x < n; x += 8, b += 8 * (1 + pairs)) {
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
        _mm256_store_si256(reinterpret_cast<__m256i*>(index),
                           _mm256_add_epi32(_mm256_mullo_epi32(first, _mm256_set1_epi32(step)), _mm256_set1_epi32(offset)));
        __m256i sum = _mm256_setzero_si256();
        if (step == 1) {
            for (int j = 0; j < pairs; ++j) {
                const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 8 * (1 + j)));
                sum = _mm256_add_epi32(sum, _mm256_madd_epi16(Gather(line, index, 2 * j), w));
            }
        } else {
            for (int j = 0; j < pairs; ++j) {
                const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 8 * (1 + j)));
                const __m256i s0 = Gather(line, index, 2 * j * step);
                const __m256i s1 = Gather(line, index, (2 * j + 1) * step);
                sum = _mm256_add_epi32(sum, _mm256_madd_epi16(s0, _mm256_and_si256(w, low)));
                sum = _mm256_add_epi32(sum, _mm256_madd_epi16(s1, _mm256_srli_epi32(w, 16)));
            }
        }
        sum = _mm256_srai_epi32(_mm256_add_epi32(sum, round), 7);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), sum);  // the line has room for whole blocks
    }
}
#endif

// The padded taps of t in blocks of eight pixels for ColumnsAvx2: the
// pixels' first samples, then per pair of weights the pair as one 32-bit
// lane (first weight low). Pixels past the end weigh nothing.
std::vector<std::int32_t> PairBlocks(const AreaTaps& t) {
    const int n = int(t.first.size()), pairs = t.width / 2;
    std::vector<std::int32_t> blocks;
    for (int x0 = 0; x0 < n; x0 += 8) {
        for (int lane = 0; lane < 8; ++lane) blocks.push_back(x0 + lane < n ? t.paddedFirst[x0 + lane] : 0);
        for (int j = 0; j < pairs; ++j)
            for (int lane = 0; lane < 8; ++lane) {
                const int x = x0 + lane;
                if (x >= n) {
                    blocks.push_back(0);
                    continue;
                }
                const std::uint16_t* w = t.padded.data() + std::size_t(x) * t.width + 2 * j;
                blocks.push_back(std::int32_t(std::uint32_t(w[0]) | std::uint32_t(w[1]) << 16));
            }
    }
    return blocks;
}

int RoundUp8(int n) { return (n + 7) / 8 * 8; }

}  // namespace

bool Avx2Available() {
#ifdef MIVO_AVX2
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

AreaTaps MakeAreaTaps(int sourceLength, int targetLength, int unit) {
    // In units of 1 / (sourceLength * targetLength): a source pixel is
    // targetLength long, a target pixel sourceLength.
    AreaTaps t;
    t.first.resize(std::size_t(targetLength));
    t.count.resize(std::size_t(targetLength));
    t.offset.resize(std::size_t(targetLength));
    for (int i = 0; i < targetLength; ++i) {
        const long long begin = (long long)i * sourceLength, end = begin + sourceLength;
        const int first = int(begin / targetLength), last = int((end - 1) / targetLength);
        t.first[i] = first;
        t.count[i] = last - first + 1;
        t.offset[i] = int(t.weights.size());
        long long covered = 0;
        int given = 0;
        for (int j = first; j <= last; ++j) {
            covered += std::min<long long>((long long)(j + 1) * targetLength, end) -
                       std::max<long long>((long long)j * targetLength, begin);
            // Rounded as a running total, so the weights sum to unit exactly.
            const int upTo = int((covered * unit + sourceLength / 2) / sourceLength);
            t.weights.push_back(std::uint16_t(upTo - given));
            given = upTo;
        }
    }
    t.single = std::all_of(t.count.begin(), t.count.end(), [](int c) { return c == 1; });
    t.identity = t.single && sourceLength == targetLength;
    t.enlarging = targetLength >= sourceLength;
    t.doubling = t.single && !t.identity;
    for (int i = 0; i < targetLength && t.doubling; ++i) t.doubling = t.first[i] == i / 2;
    // The padded table: each pixel's span moved left where it would run past
    // the source's end, so every weighed read stays inside the line (a span
    // wider than the source reads zero weights past its end).
    t.width = targetLength > 0 ? *std::max_element(t.count.begin(), t.count.end()) : 0;
    t.width += t.width % 2;
    // Whole blocks of eight pixels, the ones past the end weighing nothing.
    t.padded.assign(std::size_t((targetLength + 7) / 8 * 8) * t.width, 0);
    t.paddedFirst = t.first;
    for (int i = 0; i < targetLength; ++i) {
        const int shift = std::min(t.first[i], std::max(0, t.first[i] + t.width - sourceLength));
        for (int k = 0; k < t.count[i]; ++k)
            t.padded[std::size_t(i) * t.width + shift + k] = t.weights[std::size_t(t.offset[i]) + k];
        t.paddedFirst[i] -= shift;
    }
    t.nearFours = t.width == 2 || t.width == 4;
    for (int i = 0; i < targetLength && t.nearFours; ++i)
        t.nearFours = t.paddedFirst[i] - t.paddedFirst[i & ~3] <= 6;
    return t;
}

std::uint32_t YuvToRgb(int y88, int u88, int v88, YuvMatrix matrix) { return Rgb(y88, u88, v88, CoefficientsOf(matrix)); }

ViewScaler::ViewScaler(ScalerPath path) : path_(path == ScalerPath::Avx2 && !Avx2Available() ? ScalerPath::Plain : path) {}

namespace {
// The chroma planes' size of a frame of w x h.
QSize ChromaSize(FrameLayout layout, int w, int h) {
    switch (layout) {
        case FrameLayout::Yuy2:
        case FrameLayout::I422: return {(w + 1) / 2, h};
        case FrameLayout::I420:
        case FrameLayout::Nv12: return {(w + 1) / 2, (h + 1) / 2};
        case FrameLayout::I444:
        case FrameLayout::Bgrx:
        case FrameLayout::Bgr: break;
    }
    return {w, h};
}
}  // namespace

void ViewScaler::Prepare(FrameLayout layout, QSize frameSize, QSize viewSize) {
    if (layout == layout_ && frameSize == frameSize_ && viewSize == viewSize_) return;
    layout_ = layout;
    frameSize_ = frameSize;
    viewSize_ = viewSize;
    const int w = frameSize.width(), h = frameSize.height();
    const QSize c = ChromaSize(layout, w, h);
    const int cw = c.width(), ch = c.height();
    const int vw = viewSize.width(), vh = viewSize.height();
    luma_.rows = MakeAreaTaps(h, vh, 128);
    luma_.columns = MakeAreaTaps(w, vw);
    // Room past the end of a line for the reads of padded spans and gathers.
    const std::size_t slack = 64;
    switch (layout) {
        case FrameLayout::Yuy2:
            chroma_.columns = MakeAreaTaps(cw, vw);
            luma_.line.assign(std::size_t(cw) * 4 + slack, 0);
            yLine_.assign(std::size_t(cw) * 2 + std::size_t(luma_.columns.width) + slack, 0);
            uLine_.assign(std::size_t(cw) + std::size_t(chroma_.columns.width) + slack, 0);
            vLine_.assign(uLine_.size(), 0);
            break;
        case FrameLayout::I420:
        case FrameLayout::I422:
        case FrameLayout::I444:
        case FrameLayout::Nv12:
            luma_.line.assign(std::size_t(w) + std::size_t(luma_.columns.width) + slack, 0);
            chroma_.rows = MakeAreaTaps(ch, vh, 128);
            chroma_.columns = MakeAreaTaps(cw, vw);
            // U then V (planar), or UV interleaved (NV12).
            chroma_.line.assign(std::size_t(cw) * 2 + std::size_t(chroma_.columns.width) * 2 + slack, 0);
            break;
        case FrameLayout::Bgrx:
        case FrameLayout::Bgr:
            luma_.line.assign(std::size_t(w) * 4 + std::size_t(luma_.columns.width) * 4 + slack, 0);
            break;
    }
    lumaBlocks_ = PairBlocks(luma_.columns);
    const bool rgb = layout == FrameLayout::Bgrx || layout == FrameLayout::Bgr;
    chromaBlocks_ = rgb ? std::vector<std::int32_t>() : PairBlocks(chroma_.columns);
    y_.assign(std::size_t(RoundUp8(vw)), 0);
    u_.assign(std::size_t(RoundUp8(vw)), 0);
    v_.assign(std::size_t(RoundUp8(vw)), 0);
}

void ViewScaler::SumRows(const Plane& p, int viewRow, const std::uint8_t* data, int stride, int rowBytes,
                         std::uint16_t* line) const {
#ifdef MIVO_AVX2
    if (path_ == ScalerPath::Avx2) return RowsAvx2(p.rows, viewRow, data, stride, rowBytes, line);
#endif
    RowsPlain(p.rows, viewRow, data, stride, rowBytes, line);
}

void ViewScaler::SumColumns(const AreaTaps& t, const std::vector<std::int32_t>& blocks, const std::uint16_t* line,
                            int step, int offset, std::int32_t* out) const {
    if (t.single && step == 1) {
#ifdef MIVO_AVX2
        // A whole-factor enlarging reads scattered samples, which the
        // enlarging column pass does faster than a copy by index.
        const bool scattered = !t.identity && !t.doubling && t.enlarging && t.width == 2;
        if (path_ == ScalerPath::Avx2 && !scattered) return CopyAvx2(t, line + offset, out);
        if (path_ == ScalerPath::Avx2) return ColumnsAvx2(t, blocks, line, step, offset, out);
#endif
        return CopyPlain(t, line + offset, out);
    }
#ifdef MIVO_AVX2
    if (path_ == ScalerPath::Avx2) return ColumnsAvx2(t, blocks, line, step, offset, out);
#endif
    (void)blocks;
    ColumnsPlain(t, line, step, offset, out);
}

void ViewScaler::Split(const std::uint16_t* line, int pairs) {
#ifdef MIVO_AVX2
    if (path_ == ScalerPath::Avx2) return SplitAvx2(line, pairs, yLine_.data(), uLine_.data(), vLine_.data());
#endif
    SplitPlain(line, pairs, yLine_.data(), uLine_.data(), vLine_.data());
}

void ViewScaler::ToColour(FrameLayout layout, YuvMatrix matrix, std::uint32_t* out) const {
    const int n = viewSize_.width();
    const bool avx2 = path_ == ScalerPath::Avx2;
    if (layout == FrameLayout::Bgrx || layout == FrameLayout::Bgr) {
#ifdef MIVO_AVX2
        if (avx2) return BgrAvx2(y_.data(), u_.data(), v_.data(), n, out);
#endif
        return BgrPlain(y_.data(), u_.data(), v_.data(), n, out);
    }
    const Coefficients& c = CoefficientsOf(matrix);
#ifdef MIVO_AVX2
    if (avx2) return ColourAvx2(c, y_.data(), u_.data(), v_.data(), n, out);
#endif
    (void)avx2;
    ColourPlain(c, y_.data(), u_.data(), v_.data(), n, out);
}

bool ViewScaler::Scale(FrameLayout layout, const FramePlanes& frame, QSize frameSize, YuvMatrix matrix, QImage& view) {
    if (frameSize.isEmpty() || view.isNull() ||
        (view.format() != QImage::Format_RGB32 && view.format() != QImage::Format_ARGB32))
        return false;
    Prepare(layout, frameSize, view.size());
    const int w = frameSize.width();
    const int cw = ChromaSize(layout, w, frameSize.height()).width();
    const int vh = view.height();
    std::uint8_t* bits = view.bits();
    const qsizetype bytesPerLine = view.bytesPerLine();
    std::uint16_t* luma = luma_.line.data();
    std::uint16_t* chroma = chroma_.line.data();
    const std::size_t vPlane = std::size_t(cw) + std::size_t(chroma_.columns.width) + 32;  // V after U
    for (int r = 0; r < vh; ++r) {
        auto* out = reinterpret_cast<std::uint32_t*>(bits + r * bytesPerLine);
        switch (layout) {
            case FrameLayout::Yuy2:
                SumRows(luma_, r, frame.data[0], frame.stride[0], cw * 4, luma);
                Split(luma, cw);
                SumColumns(luma_.columns, lumaBlocks_, yLine_.data(), 1, 0, y_.data());
                SumColumns(chroma_.columns, chromaBlocks_, uLine_.data(), 1, 0, u_.data());
                SumColumns(chroma_.columns, chromaBlocks_, vLine_.data(), 1, 0, v_.data());
                break;
            case FrameLayout::I420:
            case FrameLayout::I422:
            case FrameLayout::I444:
                SumRows(luma_, r, frame.data[0], frame.stride[0], w, luma);
                SumRows(chroma_, r, frame.data[1], frame.stride[1], cw, chroma);
                SumRows(chroma_, r, frame.data[2], frame.stride[2], cw, chroma + vPlane);
                SumColumns(luma_.columns, lumaBlocks_, luma, 1, 0, y_.data());
                SumColumns(chroma_.columns, chromaBlocks_, chroma, 1, 0, u_.data());
                SumColumns(chroma_.columns, chromaBlocks_, chroma + vPlane, 1, 0, v_.data());
                break;
            case FrameLayout::Nv12:
                SumRows(luma_, r, frame.data[0], frame.stride[0], w, luma);
                SumRows(chroma_, r, frame.data[1], frame.stride[1], cw * 2, chroma);
                SumColumns(luma_.columns, lumaBlocks_, luma, 1, 0, y_.data());
                SumColumns(chroma_.columns, chromaBlocks_, chroma, 2, 0, u_.data());
                SumColumns(chroma_.columns, chromaBlocks_, chroma, 2, 1, v_.data());
                break;
            case FrameLayout::Bgrx:
                SumRows(luma_, r, frame.data[0], frame.stride[0], w * 4, luma);
                SumColumns(luma_.columns, lumaBlocks_, luma, 4, 0, y_.data());  // blue
                SumColumns(luma_.columns, lumaBlocks_, luma, 4, 1, u_.data());  // green
                SumColumns(luma_.columns, lumaBlocks_, luma, 4, 2, v_.data());  // red
                break;
            case FrameLayout::Bgr:
                SumRows(luma_, r, frame.data[0], frame.stride[0], w * 3, luma);
                SumColumns(luma_.columns, lumaBlocks_, luma, 3, 0, y_.data());
                SumColumns(luma_.columns, lumaBlocks_, luma, 3, 1, u_.data());
                SumColumns(luma_.columns, lumaBlocks_, luma, 3, 2, v_.data());
                break;
        }
        ToColour(layout, matrix, out);
    }
    return true;
}

QImage ScaleSmooth(const QImage& picture, QSize size) {
    if (picture.isNull() || size.isEmpty()) return {};
    if (picture.size() == size) return picture;
    QImage source = picture;
    FrameLayout layout = FrameLayout::Bgrx;
    if (picture.format() == QImage::Format_BGR888) {
        layout = FrameLayout::Bgr;
    } else if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32) {
        source = picture.convertToFormat(QImage::Format_RGB32);
    }
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull()) return {};
    FramePlanes planes;
    planes.data[0] = source.constBits();
    planes.stride[0] = int(source.bytesPerLine());
    ViewScaler scaler;
    if (!scaler.Scale(layout, planes, source.size(), YuvMatrix::Bt601, out)) return {};
    return out;
}

}  // namespace mivo
