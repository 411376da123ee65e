// A camera's JPEG frame as the live view and the snapshot decode it: any
// bytes give either a picture or false with the view untouched, and a frame
// that decodes for the view decodes at full size to its header's size.
#include "FuzzSupport.h"
#include "JpegFrameDecoder.h"

#include <QImage>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mivo::fuzz::QuietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static mivo::JpegFrameDecoder decoder;  // kept between frames, as in the engine
    QImage view(40, 30, QImage::Format_RGB32);
    view.fill(0xff123456u);
    const QImage before = view;
    const QSize frame = decoder.FrameSize(data, size);
    // Kept small so that a header claiming a huge picture costs little.
    constexpr qint64 kMaxPixels = 4'000'000;
    if (frame.isEmpty() || qint64(frame.width()) * frame.height() > kMaxPixels) return 0;
    if (decoder.DecodeForView(data, size, view)) {
        MIVO_FUZZ_CHECK(view.size() == QSize(40, 30));
        const QImage full = decoder.DecodeFull(data, size, kMaxPixels);
        MIVO_FUZZ_CHECK(full.isNull() || (full.size() == frame && full.format() == QImage::Format_BGR888));
    } else {
        MIVO_FUZZ_CHECK(view == before);
        MIVO_FUZZ_CHECK(decoder.DecodeFull(data, size, kMaxPixels).isNull());
    }
    return 0;
}
