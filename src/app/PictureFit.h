#pragma once
// Where the main picture view sits in its panel for a picture of a given size.
#include <QRect>

namespace mivo {

// A picture larger than the panel is shrunk to fit, keeping its proportions,
// and centred along the other side; a side smaller than the panel keeps its
// own size and is centred.
QRect FitPictureInPanel(int pictureWidth, int pictureHeight, int panelWidth, int panelHeight);

}  // namespace mivo
