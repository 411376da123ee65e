#pragma once
// The live view's own conversion of camera frames to the painter's format
// (Format_RGB32, i.e. BGRx bytes) at the view's size, by area averaging: each
// view pixel is the mean of the frame area it covers, so fine dark marks on
// a bright field stay whole when the picture shrinks (no pixel is skipped, as
// a nearest-neighbour scaler would). The frame is read once, row by row; the
// rows of a view line are summed first into 16-bit lanes (weights of 1/128,
// so a sum of 8-bit samples stays below 32768), then the columns of the
// summed line (weights of 1/256, two neighbours per multiply-add), so the
// costly part runs on the frame's bytes only once. A YUY2 line is split into
// its channels before the columns. An axis where each view pixel is one
// frame pixel (the same size, or a whole factor larger) is copied, not summed. YUV is averaged before it
// is turned into colour (the conversion is linear), so only the view's
// pixels are converted.
//
// Both passes exist twice: hand-written for AVX2 and plain for any x86-64 or
// other processor; the AVX2 one is taken when the processor has it. The two
// give the same pixels.
//
// One scaler per thread; it keeps its tables and line buffers between frames.
#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace mivo {

// Planar layouts name their chroma subsampling: I420 halves both axes,
// I422 the width only, I444 neither. Bgr is three bytes a pixel (the
// program's pictures), Bgrx four.
enum class FrameLayout { Yuy2, I420, I422, I444, Nv12, Bgrx, Bgr };
// The YUV matrix of a frame: video range BT.601 or BT.709, or the full range
// BT.601 of JPEG pictures; BGRx frames ignore it.
enum class YuvMatrix { Bt601, Bt709, Jpeg };
// Which code runs the passes.
enum class ScalerPath { Plain, Avx2 };

// Whether this processor runs the AVX2 path.
bool Avx2Available();

// A frame's planes: one for YUY2 and BGRx, Y + U + V for the planar ones,
// Y + UV for NV12.
struct FramePlanes {
    const std::uint8_t* data[3] = {};
    int stride[3] = {};
};

// Per destination pixel of one axis: the source pixels it covers and their
// weights, which sum to `unit` exactly (so a flat field stays exact).
struct AreaTaps {
    std::vector<int> first;    // first source pixel
    std::vector<int> count;    // number of source pixels
    std::vector<int> offset;   // index of the first weight in weights
    std::vector<std::uint16_t> weights;
    // The same, every pixel with `width` weights (the widest count rounded up
    // to even, so weights go in pairs), zero where it covers less, from
    // paddedFirst (first, moved back where the padded span would run past
    // the source's end).
    int width = 0;
    std::vector<int> paddedFirst;
    std::vector<std::uint16_t> padded;
    // Every pixel is one source pixel at full weight (the same size, or an
    // enlarging by a whole factor): a copy, no sums. identity: pixel x is
    // source pixel x; doubling: pixel x is source pixel x / 2 (the chroma of
    // a 4:2:2 frame at its own size).
    bool single = false, identity = false, doubling = false;
    // The target at least as long as the source: a pixel's first source
    // pixel is at most one after its left neighbour's.
    bool enlarging = false;
    // Two or four weights a pixel, and the padded spans of each four pixels
    // (from a multiple of four) starting within six pixels of the first's.
    bool nearFours = false;
};
AreaTaps MakeAreaTaps(int sourceLength, int targetLength, int unit = 256);

class ViewScaler {
public:
    // The AVX2 path when the processor has it; a path it lacks falls back
    // to the plain one.
    explicit ViewScaler(ScalerPath path = Avx2Available() ? ScalerPath::Avx2 : ScalerPath::Plain);
    ScalerPath Path() const { return path_; }

    // Writes the frame (frameSize pixels) into view, at the view's size; the
    // view must be Format_RGB32 or Format_ARGB32 and not shared (its bits are
    // written). False when a size is empty.
    bool Scale(FrameLayout layout, const FramePlanes& frame, QSize frameSize, YuvMatrix matrix, QImage& view);

private:
    struct Plane {
        AreaTaps rows, columns;
        std::vector<std::uint16_t> line;  // summed rows of one view line
    };
    void Prepare(FrameLayout layout, QSize frameSize, QSize viewSize);
    void SumRows(const Plane& p, int viewRow, const std::uint8_t* data, int stride, int rowBytes,
                 std::uint16_t* line) const;
    void SumColumns(const AreaTaps& t, const std::vector<std::int32_t>& blocks, const std::uint16_t* line, int step,
                    int offset, std::int32_t* out) const;
    void Split(const std::uint16_t* line, int pairs);
    void ToColour(FrameLayout layout, YuvMatrix matrix, std::uint32_t* out) const;

    ScalerPath path_;
    FrameLayout layout_ = FrameLayout::Bgrx;
    QSize frameSize_, viewSize_;
    Plane luma_, chroma_;
    std::vector<std::int32_t> lumaBlocks_, chromaBlocks_;  // the column taps as the AVX2 path reads them
    std::vector<std::int32_t> y_, u_, v_;  // one view line, 8.8 fixed point
    // A YUY2 line of summed rows split into its channels, so the column
    // sums read neighbouring samples of one channel.
    std::vector<std::uint16_t> yLine_, uLine_, vLine_;
};

// A still picture (any format) area-averaged to `size`, as the live view is:
// a stage micrometer's ticks come out even, none lost or doubled. The
// picture itself when it already has that size; null when a size is empty.
QImage ScaleSmooth(const QImage& picture, QSize size);

// The colour of one pixel from its Y, U, V in 8.8 fixed point, as 0xffRRGGBB
// (exposed for tests).
std::uint32_t YuvToRgb(int y88, int u88, int v88, YuvMatrix matrix);

}  // namespace mivo
