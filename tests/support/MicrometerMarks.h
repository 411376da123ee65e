#pragma once
// Where the simulated micrometer's marks are in a picture the program shows:
// measuring from the pixels, not from the renderer's formula, catches a
// picture that was turned, scaled or shifted on its way.
#include <QImage>

#include <vector>

namespace mivo::test {

// The columns of the marks along a row: the centres of the dark runs.
inline std::vector<double> MarkCentres(const QImage& picture, int row) {
    std::vector<double> centres;
    int start = -1;
    for (int x = 0; x <= picture.width(); ++x) {
        const bool dark = x < picture.width() && qGray(picture.pixel(x, row)) < 130;
        if (dark && start < 0) start = x;
        if (!dark && start >= 0) {
            centres.push_back((start + x) / 2.0);
            start = -1;
        }
    }
    return centres;
}

}  // namespace mivo::test
