#include "UvcFormats.h"

#include <linux/videodev2.h>

#include <cstdlib>

namespace uvcemu {

namespace {
constexpr int k30 = 333333, k15 = 666666, k7_5 = 1333333;  // 100 ns units
}

const std::vector<PixelFormat>& Formats() {
    // 1280 x 1024 YUY2 at 15 fps would need 39 MB/s: more than USB 2.0 gives
    // an isochronous camera, so it stops at 7.5 fps, as 1280 x 720 at 15.
    static const std::vector<PixelFormat> formats{
        {V4L2_PIX_FMT_MJPEG,
         "Motion-JPEG",
         true,
         {{640, 480, {k30, k15}},
          {800, 600, {k30, k15}},
          {1280, 720, {k30, k15}},
          {1280, 1024, {k30, k15}},
          {1600, 1200, {k30, k15}},
          {1920, 1080, {k30, k15}},
          {2048, 1536, {k30, k15}},
          {2592, 1944, {k30, k15}}}},
        {V4L2_PIX_FMT_YUYV,
         "YUYV 4:2:2",
         false,
         {{640, 480, {k30, k15, k7_5}}, {1280, 720, {k15, k7_5}}, {1280, 1024, {k7_5}}}},
    };
    return formats;
}

const PixelFormat* FindFormat(uint32_t fourcc) {
    for (const PixelFormat& f : Formats())
        if (f.fourcc == fourcc) return &f;
    return nullptr;
}

const FrameSize& NearestSize(const PixelFormat& f, int width, int height) {
    const FrameSize* best = &f.sizes.front();
    long bestDistance = -1;
    for (const FrameSize& s : f.sizes) {
        const long d = std::labs(long(s.width) - width) + std::labs(long(s.height) - height);
        if (bestDistance < 0 || d < bestDistance) best = &s, bestDistance = d;
    }
    return *best;
}

uint32_t BytesPerLine(const PixelFormat& f, int width) { return f.compressed ? 0 : uint32_t(width) * 2; }

uint32_t FrameBufferSize(const PixelFormat&, int width, int height) {
    return uint32_t(width) * uint32_t(height) * 2;  // an MJPG frame never exceeds YUY2's size
}

}  // namespace uvcemu
