/*
 * Produces each emulated frame from one micrometer picture. Stage renders that picture with a
 * drift margin and keeps it until the frame size changes. Luma cuts a drifted window out of it and
 * maps every level through the exposure settings. Render then packs those grey levels as YUYV or
 * compresses them with neutral chroma. The picture, the level and chroma buffers and the
 * compressor persist between calls, and any format other than YUYV is encoded as JPEG.
 */
#include "FrameSource.h"

#include "Micrometer.h"

#include <linux/videodev2.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace uvcemu {

FrameSource::~FrameSource() {
    if (jpeg_) tjDestroy(static_cast<tjhandle>(jpeg_));
}

// The stage picture is drawn once per frame size (the numbers take a while at
// 5 MP); each frame is a drifted window on it.
const QImage& FrameSource::Stage(int width, int height) {
    // The margin is the drift amplitude scaled from 640-wide pixels, plus 2; at 1280 wide it is
    // twice the amplitude plus 2.
    const int margin = mivo::kDriftAmplitude_px * width / 640 + 2;
    const QSize size(width + 2 * margin, height + 2 * margin);
    if (stage_.size() != size) stage_ = mivo::RenderMicrometer(size, width);
    return stage_;
}

void FrameSource::Luma(int width, int height, double time_s, const Exposure& e) {
    const QImage& stage = Stage(width, height);
    const int margin = (stage.width() - width) / 2;
    const mivo::Drift drift = mivo::MicrometerDrift(time_s);
    // Clamping keeps the window on the picture even if the drift outgrows the margin.
    const int x0 = std::clamp(margin + drift.dx_px * width / 640, 0, stage.width() - width);
    const int y0 = std::clamp(margin + drift.dy_px * width / 640, 0, stage.height() - height);
    // The sensor: exposure and gain scale the light, contrast spreads the
    // levels around mid-grey, brightness shifts them.
    const double light = (e.autoExposure ? 1.0 : e.exposure / 250.0) * (1.0 + e.gain / 50.0);
    const double spread = e.contrast / 32.0;
    uint8_t lut[256];
    for (int v = 0; v < 256; ++v) {
        const double lit = std::min(255.0, v * light);
        const double out = (lit - 128.0) * spread + 128.0 + e.brightness * 2.0;
        // Results are held to 16..235; with default settings, level 0 becomes 16 and level 255
        // becomes 235.
        lut[v] = uint8_t(std::clamp(std::lround(out), 16L, 235L));
    }
    y_.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar* src = stage.constScanLine(y0 + y) + x0;
        uint8_t* dst = y_.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) dst[x] = lut[src[x]];
    }
}

size_t FrameSource::Render(uint32_t fourcc, int width, int height, double time_s, const Exposure& e,
                           std::vector<uint8_t>& out) {
    Luma(width, height, time_s, e);
    if (fourcc == V4L2_PIX_FMT_YUYV) {
        const size_t size = size_t(width) * size_t(height) * 2;
        out.resize(size);
        for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
            out[2 * i] = y_[i];
            out[2 * i + 1] = 128;  // the micrometer is grey
        }
        return size;
    }
    if (!jpeg_) jpeg_ = tjInitCompress();
    // Chroma planes round up, so 641 wide gives 321 columns.
    const int cw = (width + 1) / 2, ch = (height + 1) / 2;
    chroma_.assign(size_t(cw) * size_t(ch), 128);
    const unsigned char* planes[3] = {y_.data(), chroma_.data(), chroma_.data()};
    const int strides[3] = {width, cw, cw};
    // out is sized for the worst case, and TJFLAG_NOREALLOC makes TurboJPEG write into it. size
    // then holds the JPEG's real length, which is returned, or 0 on failure.
    out.resize(tjBufSize(width, height, TJSAMP_420));
    unsigned char* buffer = out.data();
    unsigned long size = out.size();
    if (tjCompressFromYUVPlanes(static_cast<tjhandle>(jpeg_), planes, width, strides, height, TJSAMP_420, &buffer,
                                &size, 85, TJFLAG_NOREALLOC | TJFLAG_FASTDCT) != 0)
        return 0;
    return size;
}

}  // namespace uvcemu
