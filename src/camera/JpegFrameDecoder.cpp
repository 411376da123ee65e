#include "JpegFrameDecoder.h"

#include <climits>

namespace mivo {
namespace {
// Warnings (data cut short, a marker inside the picture data) stop decoding:
// such a frame would show grey or smeared parts.
constexpr int kFlags = TJFLAG_STOPONWARNING;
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

QSize JpegFrameDecoder::ReadHeader(const std::uint8_t* data, std::size_t size) {
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    if (!data || size == 0 || size > ULONG_MAX || !tj_.Handle()) return {};
    if (tjDecompressHeader3(tj_.Handle(), data, static_cast<unsigned long>(size), &w, &h, &subsampling,
                            &colorspace) != 0 ||
        w <= 0 || h <= 0) {
        tj_.Reset();
        return {};
    }
    return {w, h};
}

QSize JpegFrameDecoder::FrameSize(const std::uint8_t* data, std::size_t size) {
    const QSize frame = ReadHeader(data, size);
    tj_.Reset();  // a header read without its decompression leaves the handle half-way
    return frame;
}

bool JpegFrameDecoder::DecodeForView(const std::uint8_t* data, std::size_t size, QImage& view) {
    const QSize frame = ReadHeader(data, size);
    if (frame.isEmpty() || view.isNull() || qint64(frame.width()) * frame.height() > kMaxFramePixels) {
        tj_.Reset();
        return false;
    }
    const int d = JpegScaleDenominator(frame, view.size());
    const int w = (frame.width() + d - 1) / d, h = (frame.height() + d - 1) / d;
    scaled_.resize(std::size_t(w) * h * 4);
    if (tjDecompress2(tj_.Handle(), data, static_cast<unsigned long>(size), scaled_.data(), w, w * 4, h, TJPF_BGRX,
                      kFlags) != 0) {
        tj_.Reset();
        return false;
    }
    FramePlanes planes;
    planes.data[0] = scaled_.data();
    planes.stride[0] = w * 4;
    return scaler_.Scale(FrameLayout::Bgrx, planes, {w, h}, YuvMatrix::Bt601, view);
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
