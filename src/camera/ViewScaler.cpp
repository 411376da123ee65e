#include "ViewScaler.h"

#include <algorithm>

namespace mivo {
namespace {

// Video-range YUV to RGB, coefficients in 4.12 fixed point.
struct Coefficients {
    int y, rv, gu, gv, bu;
};
constexpr Coefficients kBt601{4769, 6537, 1605, 3330, 8263};
constexpr Coefficients kBt709{4769, 7343, 873, 2183, 8652};

inline int Clamp8(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

inline std::uint32_t Rgb(int y88, int u88, int v88, const Coefficients& c) {
    constexpr int kRound = 1 << 19;  // 8 fraction bits of the input, 12 of the coefficients
    const int y = (y88 - 16 * 256) * c.y + kRound;
    const int u = u88 - 128 * 256, v = v88 - 128 * 256;
    const int r = Clamp8((y + c.rv * v) >> 20);
    const int g = Clamp8((y - c.gu * u - c.gv * v) >> 20);
    const int b = Clamp8((y + c.bu * u) >> 20);
    return 0xff000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

// One view line of one channel from a line of summed rows: the weighted sum
// of the columns each view pixel covers, in 8.8 fixed point. The channel's
// samples lie `step` elements apart from `offset` on. Every view pixel gets
// `taps` weights (the widest span, zero-padded), a count the compiler unrolls.
template <int taps>
void SumColumnsOf(const AreaTaps& t, const std::uint16_t* line, int step, int offset, std::int32_t* out) {
    const int n = int(t.first.size());
    const std::uint16_t* w = t.padded.data();
    for (int x = 0; x < n; ++x, w += taps) {
        const std::uint16_t* s = line + t.paddedFirst[x] * step + offset;
        std::uint32_t sum = 0;
        for (int k = 0; k < taps; ++k) sum += std::uint32_t(w[k]) * s[k * step];
        out[x] = std::int32_t((sum + 128) >> 8);
    }
}

void SumColumns(const AreaTaps& t, const std::uint16_t* line, int step, int offset, std::int32_t* out) {
    switch (t.width) {
        case 1: return SumColumnsOf<1>(t, line, step, offset, out);
        case 2: return SumColumnsOf<2>(t, line, step, offset, out);
        case 3: return SumColumnsOf<3>(t, line, step, offset, out);
        case 4: return SumColumnsOf<4>(t, line, step, offset, out);
        case 5: return SumColumnsOf<5>(t, line, step, offset, out);
        case 6: return SumColumnsOf<6>(t, line, step, offset, out);
        case 7: return SumColumnsOf<7>(t, line, step, offset, out);
        case 8: return SumColumnsOf<8>(t, line, step, offset, out);
        default: break;
    }
    const int n = int(t.first.size());
    for (int x = 0; x < n; ++x) {
        const std::uint16_t* w = t.padded.data() + std::size_t(x) * t.width;
        const std::uint16_t* s = line + t.paddedFirst[x] * step + offset;
        std::uint32_t sum = 0;
        for (int k = 0; k < t.width; ++k) sum += std::uint32_t(w[k]) * s[k * step];
        out[x] = std::int32_t((sum + 128) >> 8);
    }
}

}  // namespace

AreaTaps MakeAreaTaps(int sourceLength, int targetLength) {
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
            // Rounded as a running total, so the weights sum to 256 exactly.
            const int upTo = int((covered * 256 + sourceLength / 2) / sourceLength);
            t.weights.push_back(std::uint16_t(upTo - given));
            given = upTo;
        }
    }
    // The padded table: each pixel's span moved left where it would run past
    // the source's end, so every read stays inside the line.
    t.width = targetLength > 0 ? *std::max_element(t.count.begin(), t.count.end()) : 0;
    t.width = std::min(t.width, sourceLength);
    t.padded.assign(std::size_t(targetLength) * t.width, 0);
    t.paddedFirst = t.first;
    for (int i = 0; i < targetLength; ++i) {
        const int shift = std::max(0, t.first[i] + t.width - sourceLength);
        for (int k = 0; k < t.count[i]; ++k)
            t.padded[std::size_t(i) * t.width + shift + k] = t.weights[std::size_t(t.offset[i]) + k];
        t.paddedFirst[i] -= shift;
    }
    return t;
}

std::uint32_t YuvToRgb(int y88, int u88, int v88, YuvMatrix matrix) {
    return Rgb(y88, u88, v88, matrix == YuvMatrix::Bt709 ? kBt709 : kBt601);
}

void ViewScaler::Prepare(FrameLayout layout, QSize frameSize, QSize viewSize) {
    if (layout == layout_ && frameSize == frameSize_ && viewSize == viewSize_) return;
    layout_ = layout;
    frameSize_ = frameSize;
    viewSize_ = viewSize;
    const int w = frameSize.width(), h = frameSize.height(), cw = (w + 1) / 2, ch = (h + 1) / 2;
    const int vw = viewSize.width(), vh = viewSize.height();
    luma_.rows = MakeAreaTaps(h, vh);
    luma_.columns = MakeAreaTaps(w, vw);
    switch (layout) {
        case FrameLayout::Yuy2:
            luma_.line.assign(std::size_t(cw) * 4, 0);
            chroma_.columns = MakeAreaTaps(cw, vw);
            break;
        case FrameLayout::I420:
        case FrameLayout::Nv12:
            luma_.line.assign(std::size_t(w), 0);
            chroma_.rows = MakeAreaTaps(ch, vh);
            chroma_.columns = MakeAreaTaps(cw, vw);
            chroma_.line.assign(std::size_t(cw) * 2, 0);
            break;
        case FrameLayout::Bgrx: luma_.line.assign(std::size_t(w) * 4, 0); break;
    }
    y_.assign(std::size_t(vw), 0);
    u_.assign(std::size_t(vw), 0);
    v_.assign(std::size_t(vw), 0);
}

// Built twice, for AVX2 and for any x86-64, the better chosen at load time:
// the row sums are the one loop that runs over every byte of the frame.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void ViewScaler::SumRows(const Plane& p, int viewRow, const std::uint8_t* data, int stride, int rowBytes,
                         std::uint16_t* line) {
    const int first = p.rows.first[viewRow];
    const std::uint16_t* weights = p.rows.weights.data() + p.rows.offset[viewRow];
    for (int k = 0; k < p.rows.count[viewRow]; ++k) {
        const std::uint8_t* __restrict src = data + std::size_t(first + k) * stride;
        std::uint16_t* __restrict out = line;
        const unsigned w = weights[k];
        // At most 256 x 255 per element: the sums fit in 16 bits.
        if (k == 0)
            for (int e = 0; e < rowBytes; ++e) out[e] = std::uint16_t(w * src[e]);
        else
            for (int e = 0; e < rowBytes; ++e) out[e] = std::uint16_t(out[e] + w * src[e]);
    }
}

bool ViewScaler::Scale(FrameLayout layout, const FramePlanes& frame, QSize frameSize, YuvMatrix matrix, QImage& view) {
    if (frameSize.isEmpty() || view.isNull() || view.format() != QImage::Format_RGB32) return false;
    Prepare(layout, frameSize, view.size());
    const int w = frameSize.width(), cw = (w + 1) / 2;
    const int vw = view.width(), vh = view.height();
    const Coefficients& c = matrix == YuvMatrix::Bt709 ? kBt709 : kBt601;
    std::uint8_t* bits = view.bits();
    const qsizetype bytesPerLine = view.bytesPerLine();
    std::uint16_t* luma = luma_.line.data();
    std::uint16_t* chroma = chroma_.line.data();
    for (int r = 0; r < vh; ++r) {
        auto* out = reinterpret_cast<std::uint32_t*>(bits + r * bytesPerLine);
        switch (layout) {
            case FrameLayout::Yuy2:
                SumRows(luma_, r, frame.data[0], frame.stride[0], cw * 4, luma);
                SumColumns(luma_.columns, luma, 2, 0, y_.data());
                SumColumns(chroma_.columns, luma, 4, 1, u_.data());
                SumColumns(chroma_.columns, luma, 4, 3, v_.data());
                break;
            case FrameLayout::I420:
                SumRows(luma_, r, frame.data[0], frame.stride[0], w, luma);
                SumRows(chroma_, r, frame.data[1], frame.stride[1], cw, chroma);
                SumRows(chroma_, r, frame.data[2], frame.stride[2], cw, chroma + cw);
                SumColumns(luma_.columns, luma, 1, 0, y_.data());
                SumColumns(chroma_.columns, chroma, 1, 0, u_.data());
                SumColumns(chroma_.columns, chroma + cw, 1, 0, v_.data());
                break;
            case FrameLayout::Nv12:
                SumRows(luma_, r, frame.data[0], frame.stride[0], w, luma);
                SumRows(chroma_, r, frame.data[1], frame.stride[1], cw * 2, chroma);
                SumColumns(luma_.columns, luma, 1, 0, y_.data());
                SumColumns(chroma_.columns, chroma, 2, 0, u_.data());
                SumColumns(chroma_.columns, chroma, 2, 1, v_.data());
                break;
            case FrameLayout::Bgrx:
                SumRows(luma_, r, frame.data[0], frame.stride[0], w * 4, luma);
                SumColumns(luma_.columns, luma, 4, 0, y_.data());  // blue
                SumColumns(luma_.columns, luma, 4, 1, u_.data());  // green
                SumColumns(luma_.columns, luma, 4, 2, v_.data());  // red
                for (int x = 0; x < vw; ++x)
                    out[x] = 0xff000000u | std::uint32_t(Clamp8((v_[x] + 128) >> 8)) << 16 |
                             std::uint32_t(Clamp8((u_[x] + 128) >> 8)) << 8 | std::uint32_t(Clamp8((y_[x] + 128) >> 8));
                continue;
        }
        for (int x = 0; x < vw; ++x) out[x] = Rgb(y_[x], u_[x], v_[x], c);
    }
    return true;
}

}  // namespace mivo
