#pragma once
// Geometry of the live marks and of the reference comparison's split, in
// overlay pixels (origin top left, y downwards). No widgets: the camera
// component paints what these return.
//
// The marks are centred on the panel: cx = W / 2, cy = H / 2, truncated.
// Extents halved in single precision are truncated toward zero, not rounded,
// so odd sizes lose their half pixel the same way on every side.
#include <QImage>
#include <QRect>
#include <QSize>
#include <vector>

namespace mivo {

struct MarkSegment {
    QPoint From, To;
    bool operator==(const MarkSegment&) const = default;
};

// A box by its corners; the right and bottom edges are exclusive, as the
// outline is drawn inside them.
struct MarkBox {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const MarkBox&) const = default;
};

// Pen of a line type: 0 two pixels solid, 1 one pixel solid, 2 dash, 3 dot,
// 4 dash dot, 5 dash dot dot; other types as 0.
struct MarkPen {
    int Width = 2;
    Qt::PenStyle Style = Qt::SolidLine;
    bool operator==(const MarkPen&) const = default;
};
MarkPen LineTypePen(int lineType);

// The cross hair: the horizontal arm, then the vertical one unless the half
// length exceeds the panel height (only the horizontal arm then).
std::vector<MarkSegment> CrossSegments(QSize panel, int halfLength);

// Eight corner brackets of the square of half side `halfSide`; each arm is
// halfSide / 8 + 4 long. The left and top strokes sit one pixel inside.
std::vector<MarkSegment> AreaSegments(QSize panel, int halfSide);

// The rectangle mark: aspect 0 a square of 3 units, 1 a 4:3 box of 4 x 3
// units, any other aspect an empty box at the centre.
MarkBox RectangleBox(QSize panel, int unit, int aspect);

// The box the circle of the given diameter is inscribed in.
MarkBox CircleBox(QSize panel, int diameter);

// Comparison layouts: 0 the whole reference over the video, 1 live video
// left of the split and reference right, 2 reference left and live right,
// 3 live above and reference below, 4 reference above and live below.
inline constexpr int kCompareLayouts = 5;

// The part of a reference of the given size where the live video shows
// (painted in the knockout colour), for split position `ratio` in reference
// pixels. Empty for layout 0 and unknown layouts.
QRect LiveVideoRect(int layout, QSize reference, int ratio);

// Nearest-neighbour scaling that samples each target pixel's centre:
// target index t takes source index ((2t + 1) * source) / (2 * target).
// The result is Format_RGB32; null when either size is empty.
QImage ScaleNearest(const QImage& source, QSize target);

// The first target index whose source index (as ScaleNearest samples) is at
// least `sourceEdge`: maps a split in source pixels onto the scaled picture
// so that both keep exactly the same pixels on each side.
int ScaledEdge(int sourceEdge, int sourceLength, int targetLength);

// The same rectangle on the scaled picture (edges by ScaledEdge).
QRect ScaledRect(const QRect& rect, QSize source, QSize target);

// A 0x00BBGGRR colour as a QRgb (0xAARRGGBB, opaque).
constexpr QRgb ColorRefToRgb(unsigned color) {
    return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

}  // namespace mivo
