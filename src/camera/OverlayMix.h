#pragma once
// Pixel work of the video picture that needs no widgets: turning the picture
// by FlipMode and mixing the overlay bitmap over it (white is the colour key).
#include <QImage>
#include <QSize>
#include <QTransform>

namespace mivo {

// The overlay's transparent colour (0x00BBGGRR: white).
inline constexpr unsigned kOverlayColorKey = 0xFFFFFF;

// FlipMode: 0 mirrored left to right, 1 turned by 180 degrees, 2 upside
// down, 3 as delivered.
inline constexpr int kFlipAsDelivered = 3;
constexpr bool IsFlipMode(int mode) { return mode >= 0 && mode <= 3; }

// The transform that turns a picture of the given size by the mode, mapping
// the picture's rectangle onto itself. Identity for 3 and for invalid modes.
QTransform FlipTransform(int mode, const QSizeF& size);

// The picture turned by the mode (a copy; the same picture for mode 3 or an
// invalid mode).
QImage FlipImage(const QImage& picture, int mode);

// The overlay's colour key as a QRgb (white).
inline constexpr QRgb kOverlayKeyRgb = 0xFFFFFFFFu;

// The overlay as a layer ready for painting: every pixel that is exactly the
// colour key (`key`, a QRgb; its alpha is ignored) is fully transparent,
// every other pixel has the given opacity (clamped to 0..1).
// Format_ARGB32_Premultiplied; null for a null overlay. `visible`, when
// given, tells whether any pixel shows at all.
QImage OverlayLayer(const QImage& overlay, double opacity, QRgb key = kOverlayKeyRgb, bool* visible = nullptr);

// Mixes the overlay over the picture, stretched to the picture's size (nearest
// pixel, the colour key decided before stretching). The picture keeps its
// format; a null overlay or zero opacity leaves it unchanged.
void MixOverlay(QImage& picture, const QImage& overlay, double opacity, QRgb key = kOverlayKeyRgb);

}  // namespace mivo
