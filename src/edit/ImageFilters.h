#pragma once
// The five picture filters of image-processing mode (no widgets).
//
// Every filter reads the unfiltered picture and writes a fresh result of the
// same size, so switching filters or moving the strength bar never stacks
// effects. Pictures are 24-bit BGR, rows top to bottom (QImage::Format_BGR888);
// a picture in another format is converted first.
#include <QImage>

#include <cstdint>
#include <optional>

namespace mivo {

// The active filter of the tool bar. None shows the unfiltered picture.
enum class ImageFilter { None, GrayLevel, Complement, EdgeDetection, Binary, HighPass };

// Range of the strength P that the complement and binary filters take.
inline constexpr int kFilterStrengthMin = 0;
inline constexpr int kFilterStrengthMax = 255;

// How a filter button sets up the strength bar when it goes down: the filters
// that take P enable it with this maximum and position; the others leave it
// disabled (nullopt).
struct StrengthBarSetup {
    int Maximum;
    int Position;
};
std::optional<StrengthBarSetup> StrengthBarFor(ImageFilter filter);

// Grey value of one pixel: the low 8 bits of trunc(0.299 R + 0.587 G + 0.114 B)
// with the weights as the nearest doubles and the products and sum taken in
// 80-bit extended precision. The double weights add up to a little less than 1,
// so a neutral pixel (v, v, v) with v >= 1 gives v - 1: white gives 254.
//
// The slow reference computes exactly that with long double; GrayValue gets the
// same result from 32-bit integers (checked against the reference on every colour).
std::uint8_t GrayValueReference(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

namespace gray_detail {
// g = (R * kRed + G * kGreen + B * kBlue + kRound) >> kShift. Found by search
// against the reference; at most 1,069,543,958, so it fits in 32 bits.
// The constants are not the plain rounded weights: they also reproduce the
// colours whose sum lies within about 1e-14 of an integer, where the error of
// the double weights decides whether the sum falls just below the integer
// (most such colours) or on or just above it (those with much blue).
inline constexpr std::uint32_t kRed = 1254093;
inline constexpr std::uint32_t kGreen = 2462045;
inline constexpr std::uint32_t kBlue = 478152;
inline constexpr std::uint32_t kRound = 8;
inline constexpr unsigned kShift = 22;
}  // namespace gray_detail

inline std::uint8_t GrayValue(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    namespace g = gray_detail;
    return static_cast<std::uint8_t>((red * g::kRed + green * g::kGreen + blue * g::kBlue + g::kRound) >> g::kShift);
}

// The filters. Each returns a new W x H BGR picture; an empty picture gives an
// empty result. P outside 0..255 is clamped to it.
QImage GrayLevelFilter(const QImage& original);
// Each byte c becomes |255 - P - c|: P = 0 is the plain negative; bytes above
// the fold point 255 - P rise again.
QImage ComplementFilter(const QImage& original, int strength);
// White where the grey value is greater than P, black otherwise (equal is black).
QImage BinaryFilter(const QImage& original, int strength);
// e = 8 g(x, y) - (sum of g over the eight neighbours), clamped to 0..255. The
// neighbourhood wraps around: the row above row 0 is the last row, the column
// left of column 0 is the last column.
QImage EdgeDetectionFilter(const QImage& original);
// h = 9 g(x, y) - (sum of g over the eight neighbours), clamped, wrapping as above.
QImage HighPassFilter(const QImage& original);

// Runs `filter` with strength P on `original` (None: the unfiltered picture).
QImage ApplyImageFilter(const QImage& original, ImageFilter filter, int strength);

// The same, writing into `result`. A result that already is an unshared W x H
// BGR picture is overwritten in place, so a caller that re-runs the filter as
// the strength bar moves does not allocate a new picture each time.
void ApplyImageFilter(const QImage& original, ImageFilter filter, int strength, QImage& result);

}  // namespace mivo
