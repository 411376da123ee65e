#pragma once
// The live view's own conversion of camera frames to the painter's format
// (Format_RGB32, i.e. BGRx bytes) at the view's size, by area averaging: each
// view pixel is the mean of the frame area it covers, so fine dark marks on
// a bright field stay whole when the picture shrinks (no pixel is skipped, as
// a nearest-neighbour scaler would). The frame is read once, row by row; the
// rows of a view line are summed first (a loop over contiguous bytes that the
// compiler vectorises), then the columns of the summed line, so the costly
// part runs on the frame's bytes only once. YUV is averaged before it is
// turned into colour (the conversion is linear), so only the view's pixels
// are converted.
//
// One scaler per thread; it keeps its tables and line buffers between frames.
#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace mivo {

enum class FrameLayout { Yuy2, I420, Nv12, Bgrx };
// The YUV matrix of a frame (video range); BGRx frames ignore it.
enum class YuvMatrix { Bt601, Bt709 };

// A frame's planes: one for YUY2 and BGRx, Y + U + V for I420, Y + UV for NV12.
struct FramePlanes {
    const std::uint8_t* data[3] = {};
    int stride[3] = {};
};

// Per destination pixel of one axis: the source pixels it covers and their
// weights, which sum to 256 exactly (so a flat field stays exact).
struct AreaTaps {
    std::vector<int> first;    // first source pixel
    std::vector<int> count;    // number of source pixels
    std::vector<int> offset;   // index of the first weight in weights
    std::vector<std::uint16_t> weights;
    // The same, every pixel with `width` weights (the widest count), zero
    // where it covers less, from paddedFirst (first, moved back where the
    // padded span would run past the source's end).
    int width = 0;
    std::vector<int> paddedFirst;
    std::vector<std::uint16_t> padded;
};
AreaTaps MakeAreaTaps(int sourceLength, int targetLength);

class ViewScaler {
public:
    // Writes the frame (frameSize pixels) into view, at the view's size; the
    // view must be Format_RGB32 and not shared (its bits are written). False
    // when a size is empty.
    bool Scale(FrameLayout layout, const FramePlanes& frame, QSize frameSize, YuvMatrix matrix, QImage& view);

private:
    struct Plane {
        AreaTaps rows, columns;
        std::vector<std::uint16_t> line;  // summed rows of one view line
    };
    void Prepare(FrameLayout layout, QSize frameSize, QSize viewSize);
    static void SumRows(const Plane& p, int viewRow, const std::uint8_t* data, int stride, int rowBytes,
                        std::uint16_t* line);

    FrameLayout layout_ = FrameLayout::Bgrx;
    QSize frameSize_, viewSize_;
    Plane luma_, chroma_;
    std::vector<std::int32_t> y_, u_, v_;  // one view line, 8.8 fixed point
};

// The colour of one pixel from its video-range Y, U, V in 8.8 fixed point,
// as 0xffRRGGBB (exposed for tests).
std::uint32_t YuvToRgb(int y88, int u88, int v88, YuvMatrix matrix);

}  // namespace mivo
