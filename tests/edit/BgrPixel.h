#pragma once
// One pixel of a 24-bit BGR picture as the edit tests compare it, printed
// readably when an expectation fails.
#include <QImage>

#include <ostream>

namespace mivo::test {

struct Bgr {
    int b, g, r;
    bool operator==(const Bgr&) const = default;
};

inline void PrintTo(const Bgr& p, std::ostream* os) { *os << "(B" << p.b << " G" << p.g << " R" << p.r << ")"; }

inline Bgr At(const QImage& picture, int x, int y) {
    const uchar* p = picture.constScanLine(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

}  // namespace mivo::test
