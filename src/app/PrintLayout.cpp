#include "PrintLayout.h"

#include <algorithm>
#include <cmath>

namespace mivo {

namespace {
// scale = dpi × (1 / 96) and the product kept in single precision, then
// truncated: a 640-pixel width is 4000 dots at 600 dpi.
int ScaledFrom96(int pixels, int dpi) {
    const float scale = static_cast<float>(dpi) * (1.0f / 96.0f);
    return static_cast<int>(scale * static_cast<float>(pixels));
}
}  // namespace

QSize PrintedPictureSize(QSize picture, int dpiX, int dpiY, QSize printable) {
    if (picture.isEmpty() || printable.isEmpty() || dpiX <= 0 || dpiY <= 0) return {};
    const QSize natural(ScaledFrom96(picture.width(), dpiX), ScaledFrom96(picture.height(), dpiY));
    if (natural.width() <= printable.width() && natural.height() <= printable.height()) return natural;
    // Shrink both directions by one factor, so the picture keeps its shape
    // on paper whatever the two resolutions are.
    const double factor = std::min(static_cast<double>(printable.width()) / natural.width(),
                                   static_cast<double>(printable.height()) / natural.height());
    const int width = std::clamp(static_cast<int>(std::floor(natural.width() * factor)), 1, printable.width());
    const int height = std::clamp(static_cast<int>(std::floor(natural.height() * factor)), 1, printable.height());
    return {width, height};
}

}  // namespace mivo
