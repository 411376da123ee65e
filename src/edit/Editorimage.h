#pragma once
// Quarter turns and mirror flips of a picture, in place (no widgets).
//
// The result is always a 24-bit BGR picture (QImage::Format_BGR888); a picture
// in another format is converted first. Pixels are copied unchanged. With W and
// H the size before the operation and (x, y) a pixel position from the top left:
//
//   RotateBitmapLeft        H x W   (x, y) -> (y, W - 1 - x)   counter-clockwise
//   RotateBitmapRight       H x W   (x, y) -> (H - 1 - y, x)   clockwise
//   FlipBitmapVertical      W x H   (x, y) -> (x, H - 1 - y)   upside down
//   MirrorBitmapHorizontal  W x H   (x, y) -> (W - 1 - x, y)   left to right
//
// The flips work on the picture's own rows; the turns fill a new picture tile
// by tile and replace the given one. An empty picture stays empty. Each returns
// false only when memory for the result could not be had; the picture is then
// left as it was (though perhaps converted to BGR).
#include <QImage>

namespace mivo {

bool RotateBitmapLeft(QImage& bitmap);
bool RotateBitmapRight(QImage& bitmap);
bool FlipBitmapVertical(QImage& bitmap);
bool MirrorBitmapHorizontal(QImage& bitmap);

}  // namespace mivo
