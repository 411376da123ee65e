#include "JpegFrameDecoder.h"

#include <climits>

namespace mivo {
namespace {
// Warnings (data cut short, a marker inside the picture data) stop decoding:
// such a frame would show grey or smeared parts.
constexpr int kFlags = TJFLAG_STOPONWARNING;
// The live view takes the faster inverse DCT (as GStreamer's own JPEG
// decoder does by default): a fifth less time at full size, differences of
// a level or two in fine texture; snapshots keep the accurate one.
constexpr int kViewFlags = kFlags | TJFLAG_FASTDCT;
// No camera sends more; a header claiming more is damaged.
constexpr qint64 kMaxFramePixels = 100'000'000;
}  // namespace

int JpegScaleDenominator(QSize frameSize, QSize view) {
    if (view.isEmpty()) return 1;
    for (int d : {8, 4, 2}) {
        const int w = (frameSize.width() + d - 1) / d, h = (frameSize.height() + d - 1) / d;
        if (w >= view.width() && h >= view.height()) return d;
    }
    return 1;
}

QSize JpegFrameDecoder::ReadHeader(const std::uint8_t* data, std::size_t size, int* subsamplingOut) {
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    if (!data || size == 0 || size > ULONG_MAX || !tj_.Handle()) return {};
    if (tjDecompressHeader3(tj_.Handle(), data, static_cast<unsigned long>(size), &w, &h, &subsampling,
                            &colorspace) != 0 ||
        w <= 0 || h <= 0) {
        tj_.Reset();
        return {};
    }
    // Planes hold Y, Cb, Cr only for a YCbCr picture (not CMYK or YCCK).
    if (subsamplingOut) *subsamplingOut = colorspace == TJCS_YCbCr ? subsampling : -1;
    return {w, h};
}

QSize JpegFrameDecoder::FrameSize(const std::uint8_t* data, std::size_t size) {
    const QSize frame = ReadHeader(data, size);
    tj_.Reset();  // a header read without its decompression leaves the handle half-way
    return frame;
}

namespace {
// The planar layout TurboJPEG decodes a picture of this subsampling into;
// other subsamplings (grey, 4:4:0, 4:1:1) are decoded to BGRx.
bool PlanarLayout(int subsampling, FrameLayout* layout) {
    switch (subsampling) {
        case TJSAMP_420: *layout = FrameLayout::I420; return true;
        case TJSAMP_422: *layout = FrameLayout::I422; return true;
        case TJSAMP_444: *layout = FrameLayout::I444; return true;
        default: return false;
    }
}
}  // namespace

bool JpegFrameDecoder::DecodeForView(const std::uint8_t* data, std::size_t size, QImage& view) {
    int subsampling = -1;
    const QSize frame = ReadHeader(data, size, &subsampling);
    if (frame.isEmpty() || view.isNull() || qint64(frame.width()) * frame.height() > kMaxFramePixels) {
        tj_.Reset();
        return false;
    }
    const int d = JpegScaleDenominator(frame, view.size());
    const int w = (frame.width() + d - 1) / d, h = (frame.height() + d - 1) / d;
    FramePlanes planes;
    FrameLayout layout = FrameLayout::Bgrx;
    YuvMatrix matrix = YuvMatrix::Jpeg;
    int failed = 0;
    if (PlanarLayout(subsampling, &layout)) {
        // Straight to Y, U and V at the scaled size: no colour conversion
        // and no chroma upsampling of the whole frame; the scaler averages
        // the planes and converts only the view's pixels.
        std::size_t offsets[3] = {}, total = 0;
        for (int i = 0; i < 3; ++i) {
            planes.stride[i] = tjPlaneWidth(i, w, subsampling);
            offsets[i] = total;
            total += std::size_t(planes.stride[i]) * std::size_t(tjPlaneHeight(i, h, subsampling));
        }
        scaled_.resize(total);
        unsigned char* dst[3];
        for (int i = 0; i < 3; ++i) {
            dst[i] = scaled_.data() + offsets[i];
            planes.data[i] = dst[i];
        }
        failed = tjDecompressToYUVPlanes(tj_.Handle(), data, static_cast<unsigned long>(size), dst, w, planes.stride,
                                         h, kViewFlags);
    } else {
        scaled_.resize(std::size_t(w) * h * 4);
        planes.data[0] = scaled_.data();
        planes.stride[0] = w * 4;
        failed = tjDecompress2(tj_.Handle(), data, static_cast<unsigned long>(size), scaled_.data(), w, w * 4, h,
                               TJPF_BGRX, kViewFlags);
    }
    if (failed != 0) {
        tj_.Reset();
        return false;
    }
    return scaler_.Scale(layout, planes, {w, h}, matrix, view);
}

QImage JpegFrameDecoder::DecodeFull(const std::uint8_t* data, std::size_t size, qint64 maxPixels) {
    const QSize frame = ReadHeader(data, size);
    QImage picture;
    if (!frame.isEmpty() && qint64(frame.width()) * frame.height() <= maxPixels)
        picture = QImage(frame, QImage::Format_BGR888);
    if (picture.isNull()) {
        tj_.Reset();
        return {};
    }
    if (tjDecompress2(tj_.Handle(), data, static_cast<unsigned long>(size), picture.bits(), frame.width(),
                      int(picture.bytesPerLine()), frame.height(), TJPF_BGR, kFlags) != 0) {
        tj_.Reset();
        return {};
    }
    return picture;
}

}  // namespace mivo
