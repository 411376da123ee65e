#pragma once
// The raw frames a recording hands to its compressor: formats it takes, in
// the colours the file will be played in. Used by the recording branch and by
// the compressor trials, so both convert alike. Any thread.
#include "GstHandles.h"

#include <QString>

namespace mivo {

// The colours a player assumes for the frames `factory` writes at a frame
// size: JPEG frames are full range with the BT.601 matrix (as JFIF defines
// them); other compressed frames in an AVI file carry no colour range, so
// players take them as video range with the usual matrix for the size
// (BT.601 up to 576 lines, BT.709 above).
GstVideoColorimetry EncoderColorimetry(const QString& factory, int width, int height);

// The raw frames a recording hands to `factory` at a frame size: the formats
// of EncoderInputFormats (or, when it takes none of them, every raw format it
// takes), each YUV format in EncoderColorimetry, so the converter before it
// brings a camera's frames to the colours the file will be played in. Empty
// caps for an unknown factory.
gst::Caps EncoderInputCaps(const QString& factory, const QString& pixelFormat, int width, int height);

// Whether frames in `from`'s colour range must pass through RGB on their way
// to `factory`: the converter changes the range of YUV frames only together
// with their matrix, so a change of range alone takes a step through RGB.
bool RangeNeedsRgbStep(GstVideoColorRange from, const QString& factory, int width, int height);

}  // namespace mivo
