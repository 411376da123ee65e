/*
 * Checks PrintedPictureSize, which scales a picture's pixels from 96 per inch to the printer's
 * dots on each axis separately. It then shrinks the result by one factor to fit the printable
 * area, truncating each side, and returns an empty size in the zero cases listed.
 */
#include "PrintLayout.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

TEST(PrintLayout, PictureSizeOnPaper) {
    const QSize kLetter300(2550, 3300);  // 8.5 × 11 in at 300 dpi
    // Larger than any scaled case here, so those rows test the resolution scaling alone.
    const QSize kRoomy(100000, 100000);
    // Worked examples: 640 × 300 / 96 = 2000. For the 12 MP row, 4000 × 3000 becomes 12500 × 9375,
    // and fitting 2550 across gives 9375 × 2550 / 12500 = 1912.5, which is truncated to 1912. A
    // sliver's height would shrink below one dot but is kept at 1.
    const struct {
        const char* what;
        QSize picture;
        int dpiX, dpiY;
        QSize printable;
        QSize expected;
    } cases[] = {
        {"screen resolution", {640, 480}, 96, 96, kRoomy, {640, 480}},
        {"300 dpi", {640, 480}, 300, 300, kRoomy, {2000, 1500}},
        {"600 dpi", {640, 480}, 600, 600, kRoomy, {4000, 3000}},
        {"1200 dpi", {640, 480}, 1200, 1200, kRoomy, {8000, 6000}},
        {"height takes the vertical resolution", {640, 480}, 600, 1200, kRoomy, {4000, 6000}},
        {"truncated, not rounded", {641, 481}, 300, 300, kRoomy, {2003, 1503}},
        {"exactly the printable area", {640, 480}, 600, 600, {4000, 3000}, {4000, 3000}},
        {"12 MP shrunk to the width", {4000, 3000}, 300, 300, kLetter300, {2550, 1912}},
        {"tall picture shrunk to the height", {480, 640}, 96, 96, {1000, 500}, {375, 500}},
        {"shrunk keeping its shape on paper", {640, 480}, 600, 1200, {2000, 6000}, {2000, 3000}},
        {"a sliver keeps one dot", {10000, 1}, 96, 96, {100, 100}, {100, 1}},
        {"empty picture", {0, 0}, 300, 300, kRoomy, {}},
        {"no printable area", {640, 480}, 300, 300, {0, 0}, {}},
        {"no resolution", {640, 480}, 0, 300, kRoomy, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintedPictureSize(c.picture, c.dpiX, c.dpiY, c.printable), c.expected) << c.what;
}

}  // namespace
}  // namespace mivo
