#pragma once
// A photograph-like picture for the picture file benchmarks: smooth light,
// colour and fine texture, so its entropy-coded data are as large as a real
// microscope picture's. Pictures of other seeds differ in colour.
#include <QImage>

#include <cstdint>

namespace mivo::bench {

inline QImage CameraPicture(int width, int height, int seed = 0) {
    QImage picture(width, height, QImage::Format_BGR888);
    std::uint32_t noise = 2463534242u + static_cast<std::uint32_t>(seed);
    for (int y = 0; y < height; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int grain = static_cast<int>(noise & 15u);
            row[3 * x] = static_cast<uchar>((x * 255 / width + grain + seed * 40) & 255);
            row[3 * x + 1] = static_cast<uchar>(((y * 255 / height) ^ (x / 64 % 2 * 32)) + grain / 2);
            row[3 * x + 2] = static_cast<uchar>(((x + y) / 24 % 200) + grain);
        }
    }
    return picture;
}

}  // namespace mivo::bench
