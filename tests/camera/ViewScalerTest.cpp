// The live view's own converter: flat fields stay exact in every layout and
// at odd sizes, fine lines survive shrinking, colours follow the matrix.
#include "ViewScaler.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

using namespace mivo;

namespace {

// A frame of one layout, filled per pixel by f(x, y) -> {Y, U, V} (or
// {B, G, R} for BGRx); chroma is taken at the even pixel of its block.
struct Frame {
    std::vector<std::uint8_t> planes[3];
    FramePlanes view;
};
template <typename F>
Frame MakeFrame(FrameLayout layout, int w, int h, F f) {
    Frame fr;
    const int cw = (w + 1) / 2;
    switch (layout) {
        case FrameLayout::Yuy2:
            fr.planes[0].resize(std::size_t(cw) * 4 * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < cw * 2; ++x) {
                    const auto p = f(std::min(x, w - 1), y), c = f(x & ~1, y);
                    std::uint8_t* row = fr.planes[0].data() + std::size_t(y) * cw * 4;
                    row[2 * x] = p[0];
                    row[2 * x + 1] = x % 2 ? c[2] : c[1];
                }
            fr.view.stride[0] = cw * 4;
            break;
        case FrameLayout::I420:
        case FrameLayout::I422:
        case FrameLayout::I444:
        case FrameLayout::Nv12: {
            const bool nv12 = layout == FrameLayout::Nv12;
            // Chroma: every other column and row (4:2:0), every other column
            // (4:2:2), or every pixel (4:4:4).
            const int sx = layout == FrameLayout::I444 ? 1 : 2, sy = sx == 2 && layout != FrameLayout::I422 ? 2 : 1;
            const int pw = (w + sx - 1) / sx, ph = (h + sy - 1) / sy;
            fr.planes[0].resize(std::size_t(w) * h);
            fr.planes[1].resize(std::size_t(pw) * ph * (nv12 ? 2 : 1));
            fr.planes[2].resize(std::size_t(pw) * ph);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) fr.planes[0][std::size_t(y) * w + x] = f(x, y)[0];
            for (int y = 0; y < ph; ++y)
                for (int x = 0; x < pw; ++x) {
                    const auto c = f(sx * x, sy * y);
                    if (nv12) {
                        fr.planes[1][(std::size_t(y) * pw + x) * 2] = c[1];
                        fr.planes[1][(std::size_t(y) * pw + x) * 2 + 1] = c[2];
                    } else {
                        fr.planes[1][std::size_t(y) * pw + x] = c[1];
                        fr.planes[2][std::size_t(y) * pw + x] = c[2];
                    }
                }
            fr.view.stride[0] = w;
            fr.view.stride[1] = nv12 ? pw * 2 : pw;
            fr.view.stride[2] = pw;
            break;
        }
        case FrameLayout::Bgrx:
            fr.planes[0].resize(std::size_t(w) * 4 * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const auto p = f(x, y);
                    for (int c = 0; c < 3; ++c) fr.planes[0][(std::size_t(y) * w + x) * 4 + c] = p[c];
                }
            fr.view.stride[0] = w * 4;
            break;
    }
    for (int i = 0; i < 3; ++i) fr.view.data[i] = fr.planes[i].data();
    return fr;
}

using Pixel = std::array<std::uint8_t, 3>;

QImage Scale(FrameLayout layout, const Frame& frame, QSize from, QSize to, YuvMatrix m = YuvMatrix::Bt601,
             ScalerPath path = Avx2Available() ? ScalerPath::Avx2 : ScalerPath::Plain) {
    ViewScaler scaler(path);
    QImage view(to, QImage::Format_RGB32);
    view.fill(0u);
    EXPECT_TRUE(scaler.Scale(layout, frame.view, from, m, view));
    return view;
}

struct FlatCase {
    FrameLayout layout;
    QSize from, to;
};
class FlatField : public ::testing::TestWithParam<FlatCase> {};

TEST_P(FlatField, StaysExactlyItsColourEverywhere) {
    const FlatCase c = GetParam();
    const Pixel colour{181, 97, 160};
    const Frame frame = MakeFrame(c.layout, c.from.width(), c.from.height(), [&](int, int) { return colour; });
    const QImage view = Scale(c.layout, frame, c.from, c.to);
    const std::uint32_t expected = c.layout == FrameLayout::Bgrx
                                       ? 0xff000000u | 160u << 16 | 97u << 8 | 181u
                                       : YuvToRgb(181 * 256, 97 * 256, 160 * 256, YuvMatrix::Bt601);
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x) ASSERT_EQ(view.pixel(x, y), expected) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(
    LayoutsAndSizes, FlatField,
    ::testing::Values(FlatCase{FrameLayout::Yuy2, {1920, 1080}, {400, 300}},
                      FlatCase{FrameLayout::Yuy2, {17, 13}, {5, 4}},     // odd frame, odd view
                      FlatCase{FrameLayout::Yuy2, {3, 2}, {7, 5}},       // larger view
                      FlatCase{FrameLayout::I420, {1920, 1080}, {960, 540}},
                      FlatCase{FrameLayout::I420, {33, 17}, {10, 9}},
                      FlatCase{FrameLayout::I422, {1920, 1080}, {1024, 768}},  // JPEG frames
                      FlatCase{FrameLayout::I422, {1, 1}, {3, 2}},             // one pixel
                      FlatCase{FrameLayout::I444, {37, 29}, {20, 11}},
                      FlatCase{FrameLayout::Nv12, {1280, 720}, {400, 300}},
                      FlatCase{FrameLayout::Nv12, {15, 11}, {15, 11}},   // same size
                      FlatCase{FrameLayout::Yuy2, {640, 480}, {640, 480}},  // copied, chroma doubled
                      FlatCase{FrameLayout::Yuy2, {16, 4}, {48, 4}},        // three times as wide
                      FlatCase{FrameLayout::Yuy2, {640, 480}, {800, 600}},  // enlarged
                      FlatCase{FrameLayout::Bgrx, {648, 486}, {400, 300}},
                      FlatCase{FrameLayout::Bgrx, {5, 3}, {2, 2}}));

TEST(ViewScaler, AveragesTheAreaEachViewPixelCovers) {
    // Columns alternate black and white: each view pixel of a halving covers
    // one of each; a third of the way, the weights are 2:1 and 1:2.
    auto stripes = [](int x, int) { return x % 2 ? Pixel{255, 255, 255} : Pixel{0, 0, 0}; };
    const QImage half = Scale(FrameLayout::Bgrx, MakeFrame(FrameLayout::Bgrx, 8, 2, stripes), {8, 2}, {4, 1});
    for (int x = 0; x < 4; ++x) EXPECT_EQ(qRed(half.pixel(x, 0)), 128);
    const QImage third = Scale(FrameLayout::Bgrx, MakeFrame(FrameLayout::Bgrx, 3, 1, stripes), {3, 1}, {2, 1});
    EXPECT_EQ(qRed(third.pixel(0, 0)), 85);   // 1.5 source pixels: black, half of white
    EXPECT_EQ(qRed(third.pixel(1, 0)), 85);   // half of white, black
}

TEST(ViewScaler, FineLinesOfAMicrometerStayWhole) {
    // Dark lines one pixel wide every 15 pixels on a bright field, as the
    // stage micrometer's 0.01 mm marks at 1920 x 1080: shrunk to 400 x 300
    // each still darkens the picture where it lies.
    constexpr int kPitch = 15, kBright = 225, kDark = 35;
    auto lines = [](int x, int) { return Pixel{std::uint8_t(x % kPitch == 7 ? kDark : kBright), 128, 128}; };
    const Frame frame = MakeFrame(FrameLayout::Yuy2, 1920, 1080, lines);
    const QImage view = Scale(FrameLayout::Yuy2, frame, {1920, 1080}, {400, 300});
    const int background = qGreen(YuvToRgb(kBright * 256, 128 * 256, 128 * 256, YuvMatrix::Bt601));
    for (int line = 7; line < 1920; line += kPitch) {
        // The line (1 / 4.8 of a view pixel wide) lies in one or two view
        // pixels; the one holding more of it holds at least half.
        const int x = line * 400 / 1920, next = std::min(x + 1, 399);
        const int darker = std::min(qGreen(view.pixel(x, 150)), qGreen(view.pixel(next, 150)));
        EXPECT_LE(darker, background - 20) << "the line at column " << line;
    }
}

// The AVX2 path and the plain one give the same pixels, on a picture that is
// different everywhere, at sizes with and without a whole block of eight
// view pixels, shrinking by any factor and enlarging.
struct PathCase {
    FrameLayout layout;
    QSize from, to;
};
class ScalerPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(ScalerPaths, GiveTheSamePixels) {
    if (!Avx2Available()) GTEST_SKIP() << "this processor has no AVX2";
    const PathCase c = GetParam();
    auto noise = [](int x, int y) {
        const unsigned h = unsigned(x) * 2654435761u ^ unsigned(y) * 40503u;
        return Pixel{std::uint8_t(h >> 7), std::uint8_t(h >> 13), std::uint8_t(h >> 21)};
    };
    const Frame frame = MakeFrame(c.layout, c.from.width(), c.from.height(), noise);
    for (YuvMatrix m : {YuvMatrix::Bt601, YuvMatrix::Jpeg}) {
        const QImage plain = Scale(c.layout, frame, c.from, c.to, m, ScalerPath::Plain);
        const QImage avx2 = Scale(c.layout, frame, c.from, c.to, m, ScalerPath::Avx2);
        for (int y = 0; y < c.to.height(); ++y)
            for (int x = 0; x < c.to.width(); ++x) ASSERT_EQ(avx2.pixel(x, y), plain.pixel(x, y)) << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    LayoutsAndSizes, ScalerPaths,
    ::testing::Values(PathCase{FrameLayout::I422, {1920, 1080}, {1024, 768}},
                      PathCase{FrameLayout::I420, {2592, 1944}, {400, 300}},   // 6.5 columns a pixel
                      PathCase{FrameLayout::I420, {1296, 972}, {1440, 1080}},  // enlarged
                      PathCase{FrameLayout::I444, {23, 9}, {5, 3}},            // under one block
                      PathCase{FrameLayout::Yuy2, {640, 480}, {1280, 960}},
                      PathCase{FrameLayout::Yuy2, {1920, 1080}, {1023, 767}},
                      PathCase{FrameLayout::Nv12, {1280, 720}, {401, 299}},
                      PathCase{FrameLayout::Bgrx, {1920, 1080}, {1024, 768}},
                      PathCase{FrameLayout::Bgrx, {7, 5}, {1600, 3}},           // 200 pixels for one
                      PathCase{FrameLayout::Bgrx, {3000, 2}, {1, 1}},           // 3000 columns for one
                      PathCase{FrameLayout::Yuy2, {640, 480}, {640, 480}},      // copied, chroma doubled
                      PathCase{FrameLayout::Yuy2, {17, 13}, {17, 13}},          // odd: chroma not doubled
                      PathCase{FrameLayout::Yuy2, {640, 480}, {800, 600}},      // enlarged
                      PathCase{FrameLayout::Yuy2, {640, 480}, {1920, 1001}},    // three times as wide
                      PathCase{FrameLayout::Yuy2, {640, 480}, {1334, 1001}},
                      PathCase{FrameLayout::I422, {1920, 1080}, {1920, 1001}},  // columns copied
                      PathCase{FrameLayout::I422, {960, 540}, {1024, 768}},
                      PathCase{FrameLayout::I420, {1, 1}, {9, 3}},              // one pixel, enlarged
                      PathCase{FrameLayout::I444, {1999, 8}, {1000, 4}},        // shrunk by just under two
                      PathCase{FrameLayout::I444, {2001, 8}, {1000, 4}},        // just over two
                      PathCase{FrameLayout::I444, {2500, 8}, {1000, 4}},        // four weights, farther apart
                      PathCase{FrameLayout::Yuy2, {1920, 1080}, {1280, 720}},
                      PathCase{FrameLayout::Yuy2, {1920, 1080}, {1440, 1080}}));  // two weights a pixel

// Shown at its own size, a YUY2 frame keeps every pixel: each is its own
// Y with the chroma of its pair, in either path.
TEST(ViewScaler, YuyvAtItsOwnSizeKeepsEveryPixel) {
    auto noise = [](int x, int y) {
        const unsigned h = unsigned(x) * 2654435761u ^ unsigned(y) * 40503u;
        return Pixel{std::uint8_t(h >> 7), std::uint8_t(h >> 13), std::uint8_t(h >> 21)};
    };
    const QSize size(64, 9);
    const Frame frame = MakeFrame(FrameLayout::Yuy2, size.width(), size.height(), noise);
    for (ScalerPath path : {ScalerPath::Plain, ScalerPath::Avx2}) {
        const QImage view = Scale(FrameLayout::Yuy2, frame, size, size, YuvMatrix::Bt601, path);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const Pixel p = noise(x, y), c = noise(x & ~1, y);
                ASSERT_EQ(view.pixel(x, y), YuvToRgb(p[0] * 256, c[1] * 256, c[2] * 256, YuvMatrix::Bt601))
                    << x << ", " << y << (path == ScalerPath::Avx2 ? " (AVX2)" : " (plain)");
            }
    }
}

// A micrometer's marks enlarged, where the view's pitch of the marks is a
// whole number of pixels: every mark comes out the same, wherever it falls
// in the blocks of eight pixels the columns are weighed in.
struct EnlargeCase {
    int width, pitch, viewWidth;
};
class EnlargedMarks : public ::testing::TestWithParam<EnlargeCase> {};

TEST_P(EnlargedMarks, AllLookTheSame) {
    const EnlargeCase c = GetParam();
    auto marks = [&](int x, int) { return Pixel{std::uint8_t(x % c.pitch == 1 ? 30 : 220), 128, 128}; };
    const Frame frame = MakeFrame(FrameLayout::Yuy2, c.width, 4, marks);
    const int viewPitch = c.pitch * c.viewWidth / c.width;
    for (ScalerPath path : {ScalerPath::Plain, ScalerPath::Avx2}) {
        const QImage view = Scale(FrameLayout::Yuy2, frame, {c.width, 4}, {c.viewWidth, 6}, YuvMatrix::Bt601, path);
        for (int mark = 1; mark + 1 < c.width / c.pitch; ++mark)
            for (int dx = 0; dx < viewPitch; ++dx)
                ASSERT_EQ(view.pixel(mark * viewPitch + dx, 3), view.pixel(dx, 3))
                    << "mark " << mark << ", pixel " << dx << (path == ScalerPath::Avx2 ? " (AVX2)" : " (plain)");
    }
}

INSTANTIATE_TEST_SUITE_P(Factors, EnlargedMarks,
                         ::testing::Values(EnlargeCase{640, 4, 800},     // 1.25: five pixels a mark
                                           EnlargeCase{640, 8, 1920},    // three times
                                           EnlargeCase{640, 10, 1024},   // 1.6
                                           EnlargeCase{600, 6, 1200}));  // twice: the doubling copy

struct ColourCase {
    int y, u, v;
    YuvMatrix matrix;
    QRgb rgb;
};
class YuvColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(YuvColours, FollowTheMatrix) {
    const ColourCase c = GetParam();
    const QRgb got = YuvToRgb(c.y * 256, c.u * 256, c.v * 256, c.matrix);
    EXPECT_NEAR(qRed(got), qRed(c.rgb), 1);
    EXPECT_NEAR(qGreen(got), qGreen(c.rgb), 1);
    EXPECT_NEAR(qBlue(got), qBlue(c.rgb), 1);
}

INSTANTIATE_TEST_SUITE_P(Colours, YuvColours,
                         ::testing::Values(ColourCase{16, 128, 128, YuvMatrix::Bt601, qRgb(0, 0, 0)},
                                           ColourCase{235, 128, 128, YuvMatrix::Bt601, qRgb(255, 255, 255)},
                                           ColourCase{126, 128, 128, YuvMatrix::Bt709, qRgb(128, 128, 128)},
                                           ColourCase{81, 90, 240, YuvMatrix::Bt601, qRgb(255, 0, 0)},
                                           ColourCase{63, 102, 240, YuvMatrix::Bt709, qRgb(255, 0, 0)},
                                           ColourCase{41, 240, 110, YuvMatrix::Bt601, qRgb(0, 0, 255)},
                                           // JPEG pictures: full range
                                           ColourCase{0, 128, 128, YuvMatrix::Jpeg, qRgb(0, 0, 0)},
                                           ColourCase{255, 128, 128, YuvMatrix::Jpeg, qRgb(255, 255, 255)},
                                           ColourCase{76, 85, 255, YuvMatrix::Jpeg, qRgb(254, 0, 0)},
                                           ColourCase{29, 255, 107, YuvMatrix::Jpeg, qRgb(0, 0, 254)}));

}  // namespace
