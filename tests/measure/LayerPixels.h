#pragma once
// Reading painted layers in tests: colours as 0x00BBGGRR and columns of a row.
#include <QImage>
#include <QRect>

#include <vector>

namespace mivo::test {

inline unsigned BgrAt(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return unsigned(qRed(c)) | unsigned(qGreen(c)) << 8 | unsigned(qBlue(c)) << 16;
}

// The columns of row y holding the colour.
inline std::vector<int> ColumnsOf(const QImage& image, int y, unsigned bgr) {
    std::vector<int> xs;
    for (int x = 0; x < image.width(); ++x)
        if (BgrAt(image, x, y) == bgr) xs.push_back(x);
    return xs;
}

inline int CountIn(const QImage& image, const QRect& area, unsigned bgr) {
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += BgrAt(image, x, y) == bgr;
    return n;
}

}  // namespace mivo::test
