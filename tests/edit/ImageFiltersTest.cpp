// The picture filters: grey value exactness, each filter on small hand-computed
// pictures, wrap-around at the edges, row padding and degenerate sizes.
#include "ImageFilters.h"

#include "BgrPixel.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace mivo {
namespace {

using test::Bgr;

// A BGR picture from pixels given row by row. The padding bytes at the end of
// each row are filled with junk so a filter that reads them shows it.
QImage MakePicture(int width, int height, const std::vector<Bgr>& pixels) {
    QImage picture(width, height, QImage::Format_BGR888);
    picture.fill(0);
    for (int y = 0; y < height; ++y) {
        uchar* row = picture.scanLine(y);
        std::fill(row + 3 * width, row + picture.bytesPerLine(), uchar{0xA5});
        for (int x = 0; x < width; ++x) {
            const Bgr& p = pixels[static_cast<std::size_t>(y * width + x)];
            row[3 * x] = static_cast<uchar>(p.b);
            row[3 * x + 1] = static_cast<uchar>(p.g);
            row[3 * x + 2] = static_cast<uchar>(p.r);
        }
    }
    return picture;
}

// A picture of neutral pixels whose grey values are `grays`: (v, v, v) has grey
// value v - 1, so each pixel is gray + 1.
QImage MakeGrayPicture(int width, int height, const std::vector<int>& grays) {
    std::vector<Bgr> pixels;
    for (int g : grays) pixels.push_back({g + 1, g + 1, g + 1});
    return MakePicture(width, height, pixels);
}

std::vector<Bgr> Pixels(const QImage& picture) {
    std::vector<Bgr> pixels;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* row = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x) pixels.push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
    }
    return pixels;
}

// The output of a grey-producing filter as one value per pixel; fails the test
// when a pixel's three bytes differ.
std::vector<int> Grays(const QImage& picture) {
    std::vector<int> grays;
    for (const Bgr& p : Pixels(picture)) {
        EXPECT_TRUE(p.b == p.g && p.g == p.r) << "not grey: " << testing::PrintToString(p);
        grays.push_back(p.b);
    }
    return grays;
}

void ExpectShape(const QImage& result, const QImage& original) {
    EXPECT_EQ(result.size(), original.size());
    EXPECT_EQ(result.format(), QImage::Format_BGR888);
}

// --- Grey value --------------------------------------------------------------

TEST(GrayValue, ReferenceKnownColours) {
    struct Case {
        int r, g, b, expected;
        const char* why;
    };
    const Case cases[] = {
        {0, 0, 0, 0, "black"},
        {255, 255, 255, 254, "white: the double weights add up to less than 1"},
        {1, 1, 1, 0, "neutral v gives v - 1 even at 1"},
        {255, 0, 0, 76, "red: 76.245"},
        {0, 255, 0, 149, "green: 149.685"},
        {0, 0, 255, 29, "blue: 29.07"},
        {0, 10, 45, 10, "sum just below 11; double arithmetic rounds it up to 11"},
        {0, 2, 209, 25, "much blue: the sum does not fall below 25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(GrayValueReference(c.r, c.g, c.b), c.expected);
        EXPECT_EQ(GrayValue(c.r, c.g, c.b), c.expected);
    }
    for (int v = 1; v <= 255; ++v) EXPECT_EQ(GrayValueReference(v, v, v), v - 1) << "neutral " << v;
}

// The fast path is checked on all 16,777,216 colours, both the inline value and
// the row loop inside the grey level filter (one 4096 x 4096 picture holding
// every colour once).
TEST(GrayValue, FastPathAgreesWithReferenceOnEveryColour) {
    QImage all(4096, 4096, QImage::Format_BGR888);
    for (int y = 0; y < 4096; ++y) {
        uchar* row = all.scanLine(y);
        for (int x = 0; x < 4096; ++x) {
            const int colour = y * 4096 + x;
            row[3 * x] = static_cast<uchar>(colour);
            row[3 * x + 1] = static_cast<uchar>(colour >> 8);
            row[3 * x + 2] = static_cast<uchar>(colour >> 16);
        }
    }
    const QImage gray = GrayLevelFilter(all);
    ASSERT_EQ(gray.size(), all.size());
    long mismatches = 0;
    for (int y = 0; y < 4096; ++y) {
        const uchar* in = all.constScanLine(y);
        const uchar* out = gray.constScanLine(y);
        for (int x = 0; x < 4096; ++x) {
            const uchar b = in[3 * x], g = in[3 * x + 1], r = in[3 * x + 2];
            const int expected = GrayValueReference(r, g, b);
            if (GrayValue(r, g, b) != expected || out[3 * x] != expected || out[3 * x + 1] != expected ||
                out[3 * x + 2] != expected) {
                if (++mismatches <= 5)
                    ADD_FAILURE() << "R" << int(r) << " G" << int(g) << " B" << int(b) << ": reference " << expected
                                  << ", fast " << int(GrayValue(r, g, b)) << ", filter " << int(out[3 * x]);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// --- Point filters -----------------------------------------------------------

TEST(GrayLevelFilter, GivesEachPixelsGreyValueAcrossPaddedRows) {
    // Width 3: 9 bytes of pixels in a 12-byte row.
    const QImage original = MakePicture(3, 2,
                                        {{255, 255, 255}, {0, 0, 0}, {0, 0, 255},  // white, black, red
                                         {0, 255, 0}, {255, 0, 0}, {45, 10, 0}});  // green, blue, sum just below 11
    const QImage result = GrayLevelFilter(original);
    ExpectShape(result, original);
    EXPECT_EQ(Grays(result), (std::vector<int>{254, 0, 76, 149, 29, 10}));
}

TEST(GrayLevelFilter, AppliedTwiceDarkensEveryNonBlackPixelByOne) {
    const QImage once = GrayLevelFilter(MakeGrayPicture(3, 1, {0, 1, 200}));
    EXPECT_EQ(Grays(once), (std::vector<int>{0, 1, 200}));
    EXPECT_EQ(Grays(GrayLevelFilter(once)), (std::vector<int>{0, 0, 199}));
}

TEST(ComplementFilter, FoldsEachByteAroundTwoFiftyFiveMinusP) {
    struct Case {
        int strength;
        Bgr expected;
    };
    const Bgr pixel{10, 200, 255};
    const Case cases[] = {
        {0, {245, 55, 0}},      // plain negative
        {100, {145, 45, 100}},  // fold point 155: 200 and 255 rise again
        {255, {10, 200, 255}},  // fold point 0: unchanged
        {-20, {245, 55, 0}},    // below the range: as P = 0
        {400, {10, 200, 255}},  // above the range: as P = 255
    };
    // Width 5 pads each row by one byte; every pixel must come out the same.
    const QImage original = MakePicture(5, 2, std::vector<Bgr>(10, pixel));
    for (const Case& c : cases) {
        SCOPED_TRACE("P = " + std::to_string(c.strength));
        const QImage result = ComplementFilter(original, c.strength);
        ExpectShape(result, original);
        EXPECT_EQ(Pixels(result), std::vector<Bgr>(10, c.expected));
    }
}

TEST(BinaryFilter, WhiteOnlyWhereGreyIsAboveP) {
    struct Case {
        int strength;
        std::vector<int> expected;
    };
    // Grey values 0, 1, 127, 128, 254 (the largest a pixel can have).
    const QImage original = MakeGrayPicture(5, 1, {0, 1, 127, 128, 254});
    const Case cases[] = {
        {0, {0, 255, 255, 255, 255}},    // every pixel with g >= 1
        {127, {0, 0, 0, 255, 255}},      // the starting position; g = P is black
        {253, {0, 0, 0, 0, 255}},
        {254, {0, 0, 0, 0, 0}},
        {255, {0, 0, 0, 0, 0}},          // all black
        {-1, {0, 255, 255, 255, 255}},   // clamped to 0
        {1000, {0, 0, 0, 0, 0}},         // clamped to 255
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("P = " + std::to_string(c.strength));
        const QImage result = BinaryFilter(original, c.strength);
        ExpectShape(result, original);
        EXPECT_EQ(Grays(result), c.expected);
    }
}

// --- Neighbourhood filters ---------------------------------------------------

struct NeighbourhoodCase {
    const char* id;  // test name suffix
    const char* name;
    ImageFilter filter;
    int width, height;
    std::vector<int> grays;
    std::vector<int> expected;
};

void PrintTo(const NeighbourhoodCase& c, std::ostream* os) { *os << c.id; }

// 5 x 4 pictures (5 pads the rows) with one odd pixel in a corner: its
// neighbours across the picture's edges are the ones that change, and rows 2
// (or 1) and columns 2, 3 (or 1, 2) are untouched.
const NeighbourhoodCase kNeighbourhoodCases[] = {
    {"EdgeDarkSpotTopLeft", "edge, dark spot top left: spot clamps to 0, wrapped neighbours see it",
     ImageFilter::EdgeDetection, 5, 4,
     {40, 50, 50, 50, 50,
      50, 50, 50, 50, 50,
      50, 50, 50, 50, 50,
      50, 50, 50, 50, 50},
     {0, 10, 0, 0, 10,
      10, 10, 0, 0, 10,
      0, 0, 0, 0, 0,
      10, 10, 0, 0, 10}},
    {"HighPassBrightSpotBottomRight", "high-pass, bright spot bottom right", ImageFilter::HighPass, 5,
     4,
     {50, 50, 50, 50, 50,
      50, 50, 50, 50, 50,
      50, 50, 50, 50, 50,
      50, 50, 50, 50, 60},
     {40, 50, 50, 40, 40,
      50, 50, 50, 50, 50,
      40, 50, 50, 40, 40,
      40, 50, 50, 40, 140}},
    {"HighPassClampsHigh", "high-pass clamps to 255", ImageFilter::HighPass, 5, 4,
     {10, 10, 10, 10, 10,
      10, 10, 10, 10, 10,
      10, 10, 200, 10, 10,
      10, 10, 10, 10, 10},
     {10, 10, 10, 10, 10,
      10, 0, 0, 0, 10,
      10, 0, 255, 0, 10,
      10, 0, 0, 0, 10}},
    {"EdgeUniform", "edge, uniform picture gives 0", ImageFilter::EdgeDetection, 3, 2, std::vector<int>(6, 90),
     std::vector<int>(6, 0)},
    {"HighPassUniform", "high-pass, uniform picture gives g", ImageFilter::HighPass, 3, 2, std::vector<int>(6, 90),
     std::vector<int>(6, 90)},
    // One pixel wide or high: the pixel is its own left and right (or upper
    // and lower) neighbour, so h = 7 g - 3 (a + b) and e = 6 g - 3 (a + b).
    {"HighPassOneWide", "high-pass, 1 x 3", ImageFilter::HighPass, 1, 3, {40, 30, 20}, {130, 30, 0}},
    {"EdgeOneWide", "edge, 1 x 3", ImageFilter::EdgeDetection, 1, 3, {40, 30, 20}, {90, 0, 0}},
    {"HighPassOneHigh", "high-pass, 3 x 1", ImageFilter::HighPass, 3, 1, {40, 30, 20}, {130, 30, 0}},
    {"EdgeOneHigh", "edge, 3 x 1", ImageFilter::EdgeDetection, 3, 1, {40, 30, 20}, {90, 0, 0}},
    {"HighPassOnePixel", "high-pass, 1 x 1 is its own eight neighbours", ImageFilter::HighPass, 1, 1, {77}, {77}},
    {"EdgeOnePixel", "edge, 1 x 1", ImageFilter::EdgeDetection, 1, 1, {77}, {0}},
};

class NeighbourhoodFilterCase : public testing::TestWithParam<NeighbourhoodCase> {};

TEST_P(NeighbourhoodFilterCase, HandComputedPicture) {
    const NeighbourhoodCase& c = GetParam();
    SCOPED_TRACE(c.name);
    const QImage original = MakeGrayPicture(c.width, c.height, c.grays);
    const QImage result = ApplyImageFilter(original, c.filter, 0);
    ExpectShape(result, original);
    EXPECT_EQ(Grays(result), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NeighbourhoodFilterCase, testing::ValuesIn(kNeighbourhoodCases),
                         [](const testing::TestParamInfo<NeighbourhoodCase>& info) {
                             return std::string(info.param.id);
                         });

// Coloured random pictures of many shapes against the definition written out
// directly: grey values by the reference, neighbours by index modulo the size.
TEST(NeighbourhoodFilter, MatchesDirectDefinitionOnRandomPictures) {
    const std::array<std::array<int, 2>, 9> sizes{{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {1, 7}, {7, 1}, {7, 5}, {13, 4},
                                                   {33, 9}}};
    std::mt19937 random(7);
    for (const auto& [width, height] : sizes) {
        std::vector<Bgr> pixels;
        for (int i = 0; i < width * height; ++i)
            pixels.push_back({int(random() % 256), int(random() % 256), int(random() % 256)});
        const QImage original = MakePicture(width, height, pixels);
        auto g = [&](int x, int y) {
            const Bgr& p = pixels[static_cast<std::size_t>(((y + height) % height) * width + (x + width) % width)];
            return int(GrayValueReference(p.r, p.g, p.b));
        };
        for (const auto& [filter, centre] : {std::pair{ImageFilter::EdgeDetection, 8}, {ImageFilter::HighPass, 9}}) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + ", centre weight " +
                         std::to_string(centre));
            std::vector<int> expected;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    int sum = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (dx != 0 || dy != 0) sum += g(x + dx, y + dy);
                    expected.push_back(std::clamp(centre * g(x, y) - sum, 0, 255));
                }
            }
            EXPECT_EQ(Grays(ApplyImageFilter(original, filter, 0)), expected);
        }
    }
}

// --- Whole API ---------------------------------------------------------------

constexpr ImageFilter kAllFilters[] = {ImageFilter::None,          ImageFilter::GrayLevel, ImageFilter::Complement,
                                       ImageFilter::EdgeDetection, ImageFilter::Binary,    ImageFilter::HighPass};

TEST(ApplyImageFilter, EmptyPictureGivesEmptyResult) {
    for (ImageFilter filter : kAllFilters) {
        EXPECT_TRUE(ApplyImageFilter(QImage(), filter, 127).isNull());
        QImage result(4, 4, QImage::Format_BGR888);
        ApplyImageFilter(QImage(), filter, 127, result);
        EXPECT_TRUE(result.isNull());
    }
}

TEST(ApplyImageFilter, NoneGivesTheUnfilteredPicture) {
    const QImage original = MakePicture(2, 1, {{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(Pixels(ApplyImageFilter(original, ImageFilter::None, 0)), Pixels(original));
}

// The main window re-runs filters into the picture it shows, always from the
// unfiltered picture: switching filters must not stack them, and the
// unfiltered picture must not change even when the result shares its data.
TEST(ApplyImageFilter, SwitchingFiltersNeverAccumulates) {
    const QImage original = MakePicture(3, 2, {{10, 200, 255}, {0, 0, 0}, {90, 90, 90},
                                               {255, 255, 255}, {1, 2, 3}, {40, 80, 120}});
    const std::vector<Bgr> before = Pixels(original);
    QImage shown = original;  // shares the unfiltered picture's data
    for (ImageFilter filter : kAllFilters) {
        for (int strength : {0, 127, 255}) {
            ApplyImageFilter(original, filter, strength, shown);
            EXPECT_EQ(Pixels(shown), Pixels(ApplyImageFilter(original, filter, strength)));
        }
    }
    EXPECT_EQ(Pixels(original), before);

    QImage same = original;  // filtering a picture into itself reads it before writing
    ApplyImageFilter(same, ImageFilter::Complement, 0, same);
    EXPECT_EQ(Pixels(same), Pixels(ComplementFilter(original, 0)));
    EXPECT_EQ(Pixels(original), before);
}

TEST(ApplyImageFilter, OtherFormatsAreTakenAsTheirColours) {
    const QImage original = MakePicture(3, 2, {{10, 200, 255}, {0, 0, 0}, {90, 90, 90},
                                               {255, 255, 255}, {1, 2, 3}, {40, 80, 120}});
    const QImage rgb32 = original.convertToFormat(QImage::Format_RGB32);
    for (ImageFilter filter : kAllFilters) {
        const QImage result = ApplyImageFilter(rgb32, filter, 100);
        ExpectShape(result, original);
        EXPECT_EQ(Pixels(result), Pixels(ApplyImageFilter(original, filter, 100)));
    }
}

TEST(StrengthBarFor, OnlyComplementAndBinaryUseTheBar) {
    const auto binary = StrengthBarFor(ImageFilter::Binary);
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->Maximum, 255);
    EXPECT_EQ(binary->Position, 127);
    const auto complement = StrengthBarFor(ImageFilter::Complement);
    ASSERT_TRUE(complement);
    EXPECT_EQ(complement->Maximum, 255);
    EXPECT_EQ(complement->Position, 0);
    for (ImageFilter filter :
         {ImageFilter::None, ImageFilter::GrayLevel, ImageFilter::EdgeDetection, ImageFilter::HighPass})
        EXPECT_FALSE(StrengthBarFor(filter));
}

}  // namespace
}  // namespace mivo
