/*
 * Turns video pictures by one of four flip modes and keys the overlay bitmap into a layer that is
 * painted over the picture. FlipTransform and FlipImage give the same turn, one as a painter
 * transform and one as a turned copy. OverlayLayer decides transparency per source pixel before
 * any stretching. MixOverlay builds that layer, stretches it over the picture with a painter, and
 * converts the result back to the picture's format.
 */
#include "OverlayMix.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace mivo {

QTransform FlipTransform(int mode, const QSizeF& size) {
    switch (mode) {
        // Maps x to width - x and keeps y, so on a 640 wide picture a point at x = 10 lands at x =
        // 630; modes 1 and 2 apply the same idea to both axes and to y alone.
        case 0: return QTransform(-1, 0, 0, 1, size.width(), 0);
        case 1: return QTransform(-1, 0, 0, -1, size.width(), size.height());
        case 2: return QTransform(1, 0, 0, -1, 0, size.height());
        default: return {};
    }
}

QImage FlipImage(const QImage& picture, int mode) {
    switch (mode) {
        case 0: return picture.mirrored(true, false);
        case 1: return picture.mirrored(true, true);
        case 2: return picture.mirrored(false, true);
        default: return picture;
    }
}

QImage OverlayLayer(const QImage& overlay, double opacity, QRgb key, bool* visible) {
    if (visible) *visible = false;
    if (overlay.isNull()) return {};
    const double a = std::clamp(opacity, 0.0, 1.0);
    const QImage src = overlay.convertToFormat(QImage::Format_RGB32);
    QImage layer(src.size(), QImage::Format_ARGB32_Premultiplied);
    // Opacity rounds to the nearest alpha step: 0.5 gives 127.5 + 0.5, truncated to 128.
    const int alpha = static_cast<int>(a * 255.0 + 0.5);
    const int w = src.width();
    // Only the colour bytes are compared, so a key given with any alpha matches, and the RGB32
    // source's filler byte plays no part.
    const std::uint32_t keyRgb = key & 0xFFFFFFu;
    std::uint32_t shown = 0;  // any pixel not keyed out
    // The opaque case (marks, split layouts) without a division per pixel,
    // written so that the compiler can vectorise it: the overlay is keyed
    // again after every change, 2 million pixels at 1920 x 1080.
    const auto opaqueRow = [w, keyRgb](const std::uint32_t* __restrict in, std::uint32_t* __restrict out) {
        std::uint32_t any = 0;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t rgb = in[x] & 0xFFFFFFu;
            // A kept pixel becomes opaque (alpha 255, which needs no premultiplying) and a keyed
            // pixel becomes 0, fully transparent in premultiplied form; OR-ing the masks tells
            // whether the row kept anything.
            const std::uint32_t keep = rgb == keyRgb ? 0u : 0xFFFFFFFFu;
            out[x] = (rgb | 0xFF000000u) & keep;
            any |= keep;
        }
        return any;
    };
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(src.constScanLine(y));
        auto* out = reinterpret_cast<std::uint32_t*>(layer.scanLine(y));
        if (alpha == 255) {
            shown |= opaqueRow(in, out);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const std::uint32_t rgb = in[x] & 0xFFFFFFu;
            if (rgb == keyRgb) {
                out[x] = 0;
                continue;
            }
            shown = 1;
            // Premultiplies each channel by alpha with truncation, for example red 200 at alpha
            // 128 gives 25600 / 255 = 100.
            const std::uint32_t r = ((rgb >> 16) & 0xFF) * alpha / 255;
            const std::uint32_t g = ((rgb >> 8) & 0xFF) * alpha / 255;
            const std::uint32_t b = (rgb & 0xFF) * alpha / 255;
            out[x] = (std::uint32_t(alpha) << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // An opacity small enough to round to alpha 0 leaves every pixel transparent, so nothing
    // counts as visible even when pixels were not keyed.
    if (visible) *visible = shown != 0 && alpha > 0;
    return layer;
}

void MixOverlay(QImage& picture, const QImage& overlay, double opacity, QRgb key) {
    if (picture.isNull() || overlay.isNull() || opacity <= 0.0) return;
    const QImage layer = OverlayLayer(overlay, opacity, key);
    // The painter draws onto the picture's own format only for RGB32 and premultiplied ARGB32; any
    // other format is painted as an RGB32 copy and converted back at the end.
    QImage target = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32_Premultiplied
                        ? picture
                        : picture.convertToFormat(QImage::Format_RGB32);
    {
        // The painter lives in its own block so that it has finished with target before target is
        // copied back into picture.
        QPainter p(&target);
        // Without smoothing the stretch picks whole pixels, so the hard transparent edges decided
        // before stretching are not blended into half-transparent ones.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QRect(QPoint(0, 0), target.size()), layer);
    }
    picture = target.format() == picture.format() ? target : target.convertToFormat(picture.format());
}

}  // namespace mivo
