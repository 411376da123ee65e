#pragma once
// Decoding the JPEG frames of an MJPEG camera. For the live view a frame is
// decoded by TurboJPEG at the smallest scale (1/8, 1/4, 1/2 or full) whose
// picture still covers the view, straight into Y, Cb and Cr planes kept
// between frames, and area-averaged the rest of the way (ViewScaler), which
// turns only the view's pixels into colour; a snapshot decodes one
// frame at full size. A corrupt or truncated frame (a bad cable) is refused
// as a whole, warnings included: nothing half-decoded reaches the picture.
//
// One decoder per thread.
#include "JpegDecompressor.h"
#include "ViewScaler.h"

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mivo {

// The denominator of TurboJPEG's scaling factor (1, 2, 4 or 8) that decodes
// a frame of frameSize to the smallest picture still covering view; 1 for
// an empty view.
int JpegScaleDenominator(QSize frameSize, QSize view);

class JpegFrameDecoder {
public:
    // Writes the frame into view (Format_RGB32, not shared) at the view's
    // size. False, with view untouched, when the frame is not a whole JPEG
    // picture.
    bool DecodeForView(const std::uint8_t* data, std::size_t size, QImage& view);
    // The frame at full size as 24-bit BGR (Format_BGR888); null when it is
    // not a whole JPEG picture or larger than maxPixels.
    QImage DecodeFull(const std::uint8_t* data, std::size_t size, qint64 maxPixels = 100'000'000);
    // The frame's size from its header; empty when it has none.
    QSize FrameSize(const std::uint8_t* data, std::size_t size);

private:
    // Reads the header into the handle, ready for decompression; drops the
    // handle on an error. Every path that then does not decompress drops it
    // too: a handle left between header and data misreads the next frame.
    // The picture's chroma subsampling (TJSAMP_...) goes to subsampling when
    // given: -1 when its planes are not Y, Cb and Cr.
    QSize ReadHeader(const std::uint8_t* data, std::size_t size, int* subsampling = nullptr);

    JpegDecompressor tj_;
    std::vector<std::uint8_t> scaled_;  // the scaled decode: planes, or BGRx
    ViewScaler scaler_;
};

}  // namespace mivo
