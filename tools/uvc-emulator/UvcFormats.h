#pragma once
// The picture formats the emulated microscope camera offers, as a USB 2.0 UVC
// camera reports them: uncompressed YUY2 only at the sizes and rates the bus
// can carry, MJPG from 640 x 480 up to its 5 MP sensor.
#include <cstdint>
#include <vector>

namespace uvcemu {

struct FrameSize {
    int width;
    int height;
    std::vector<int> intervals_100ns;  // frame intervals, fastest first
};

struct PixelFormat {
    uint32_t fourcc;
    const char* description;
    bool compressed;
    std::vector<FrameSize> sizes;
};

const std::vector<PixelFormat>& Formats();
const PixelFormat* FindFormat(uint32_t fourcc);
// The size of a format closest to the asked one (the driver's rounding).
const FrameSize& NearestSize(const PixelFormat& f, int width, int height);
// Bytes of one frame buffer: YUY2 exactly, MJPG the worst case a frame may take.
uint32_t FrameBufferSize(const PixelFormat& f, int width, int height);
uint32_t BytesPerLine(const PixelFormat& f, int width);

}  // namespace uvcemu
