#pragma once
// Where the main picture lands on a printed page. No widgets: the print
// handler asks this for the rectangle and paints the picture into it.
#include <QSize>

namespace mivo {

// The size in printer dots that a picture of `picture` pixels has on paper
// when each pixel is as large as on a 96 dots-per-inch screen: each direction
// scaled by its own resolution, truncated. When that does not fit into the
// printable area, the picture is shrunk, keeping its proportions on paper,
// to the largest size that does. An empty picture or area gives an empty size.
QSize PrintedPictureSize(QSize picture, int dpiX, int dpiY, QSize printable);

}  // namespace mivo
