// Shared look of the generated pictures: palette, pens, the button panel,
// the disabled (grey) form and the conversion to 24-bit pictures.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QSize>

class QPainter;

namespace mivo::bitmaps {

namespace palette {
inline const QColor windowFace{0xf0, 0xf0, 0xf0};
inline const QColor panelTop{0xea, 0xf0, 0xf7};
inline const QColor panelBottom{0xc8, 0xd4, 0xe2};
inline const QColor panelEdge{0x93, 0xa3, 0xb6};
inline const QColor ink{0x26, 0x30, 0x3c};
inline const QColor blue{0x3b, 0x7d, 0xd6};
inline const QColor blueDark{0x24, 0x57, 0xa3};
inline const QColor blueLight{0xa8, 0xcc, 0xf2};
inline const QColor red{0xdb, 0x3a, 0x2c};
inline const QColor redDark{0xa3, 0x20, 0x16};
inline const QColor green{0x35, 0xa0, 0x4a};
inline const QColor greenLight{0x9c, 0xd6, 0x8a};
inline const QColor yellow{0xf4, 0xbc, 0x33};
inline const QColor pink{0xee, 0x8f, 0x9a};
inline const QColor wood{0xee, 0xcf, 0x9e};
inline const QColor brown{0xa0, 0x6b, 0x3c};
inline const QColor slate{0x4b, 0x58, 0x6b};
inline const QColor metal{0xc5, 0xce, 0xd8};
inline const QColor metalDark{0x7c, 0x89, 0x98};
inline const QColor paper{0xfc, 0xfd, 0xfe};
inline const QColor logoNavy{0x1d, 0x3b, 0x66};
inline const QColor logoTeal{0x1f, 0x9a, 0xa8};
inline const QColor logoBackground{0xff, 0xff, 0xff};
} // namespace palette

inline constexpr QSize kButtonSize{80, 60};

// Antialiased painter settings used for every picture.
void prepare(QPainter& p);

// Dark outline pen of the given width with round joins and caps.
QPen outlinePen(qreal width = 2.0);

// The light grey-blue rounded panel every main button sits on.
void drawButtonPanel(QPainter& p);

// Bold sans-serif font of the given pixel size for the logo word.
QFont logoFont(int pixelSize, bool bold = true);

// Grey-scale, lightened copy of a picture: the disabled look of a button.
QImage disabledForm(const QImage& image);

// Copy of a picture as 24-bit RGB without alpha, as BMP files want it.
QImage toRgb24(const QImage& image);

} // namespace mivo::bitmaps
