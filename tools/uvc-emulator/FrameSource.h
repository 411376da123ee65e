#pragma once
// The pictures the emulated camera sends: the drifting stage micrometer the
// simulated camera shows (500 px per mm at 640 wide), with brightness,
// contrast, gain and exposure applied as a sensor would, packed as YUY2 or
// encoded as baseline JPEG (4:2:0; its size varies with the picture).
#include <QImage>

#include <cstdint>
#include <vector>

namespace uvcemu {

struct Exposure {
    int brightness = 0;   // -64..64
    int contrast = 32;    // 0..64, 32 = unchanged
    int gain = 0;         // 0..100
    int exposure = 250;   // 100 us units; 250 = unchanged
    bool autoExposure = true;
};

class FrameSource {
public:
    ~FrameSource();
    // Renders the frame at time_s into out (resized to fit) and returns its
    // size in bytes; for MJPG out holds the JPEG file.
    size_t Render(uint32_t fourcc, int width, int height, double time_s, const Exposure& e,
                  std::vector<uint8_t>& out);

private:
    const QImage& Stage(int width, int height);
    void Luma(int width, int height, double time_s, const Exposure& e);

    QImage stage_;           // the micrometer with room to drift
    std::vector<uint8_t> y_; // the frame's grey levels
    std::vector<uint8_t> chroma_;
    void* jpeg_ = nullptr;   // TurboJPEG compressor
};

}  // namespace uvcemu
