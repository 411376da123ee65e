#pragma once
// The picture of a stage micrometer as the simulated microscope camera sees
// it: a 1 mm scale in 100 divisions of 0.01 mm (longer marks every 0.05 mm and
// 0.1 mm, numbered every 0.1 mm), dark lines on a bright field. The camera's
// field of view is kFieldOfView_mm wide whatever the frame size, so the scale
// has a known number of pixels per millimetre at every resolution.
#include <QImage>
#include <QSize>

namespace mivo {

inline constexpr double kFieldOfView_mm = 1.28;
inline constexpr double kDivision_mm = 0.01;
inline constexpr int kMicrometerBackground = 225;  // grey level of the field
inline constexpr int kMicrometerLine = 35;         // grey level of the marks

constexpr double MicrometerPixelsPerMm(int frameWidth_px) { return frameWidth_px / kFieldOfView_mm; }

// Renders the scale centred in a grey picture (Format_Grayscale8) of the given
// size, drawn for a frame of frameWidth_px (the picture may be larger to leave
// room for drifting). Mark k (0..100) lies at column
// round(centre - 0.5 mm * ppm + k * 0.01 mm * ppm); the base line is the row
// size.height() / 2 and the marks rise above it.
QImage RenderMicrometer(const QSize& size, int frameWidth_px);

// Column of mark k in a picture of the given width (see above).
int MicrometerMarkColumn(int pictureWidth_px, int frameWidth_px, int k);

// The slow drift of the specimen stage at a time, in pixels: a gentle
// oscillation of at most kDriftAmplitude_px, even horizontally.
inline constexpr int kDriftAmplitude_px = 16;
struct Drift {
    int dx_px;
    int dy_px;
};
Drift MicrometerDrift(double time_s);

}  // namespace mivo
