// The larger pictures: the logo over the empty video area, the placeholder
// of the empty still-picture area, the splash, the About picture, the
// thumbnail placeholder of a video file and the application icon.
#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>

class QPainter;

namespace mivo::bitmaps {

// Areas other windows lay their own controls over; these stay plain.
inline constexpr QRect kSplashVersionArea{184, 176, 116, 24};
inline constexpr QRect kAboutTextBand{0, 220, 300, 81};
inline constexpr QRect kAboutButtonBand{0, 305, 300, 41};
// Area of the logo picture under the device state line.
inline constexpr QRect kLogoStateBand{0, 240, 400, 60};

// Stylised microscope fitted into box (square is best).
void drawMicroscope(QPainter& p, const QRectF& box);

QImage renderLeftWindowMap();   // 400 x 300
QImage renderRightWindowMap();  // 400 x 300
QImage renderInitialMap();      // 300 x 200
QImage renderAboutMap();        // 300 x 350
QImage renderRecordingThumb();  // 128 x 96
// size x size, transparent background; up to 32 a simplified drawing.
QImage renderAppIcon(int size);

} // namespace mivo::bitmaps
