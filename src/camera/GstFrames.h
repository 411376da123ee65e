#pragma once
// The frame converters of the camera engine: a sink's sample as a display
// picture that shares its memory, any raw frame as a 24-bit BGR picture, and
// the live view the engine converts itself (JPEG and the common YUV layouts
// scaled straight to the view's size).
#include "GstHandles.h"
#include "JpegFrameDecoder.h"
#include "ViewScaler.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstddef>
#include <vector>

namespace mivo {

// The sink's sample handed back at once for one of our own with the same
// buffer and caps (no pixels copied). The sink reuses its sample object and
// may change it (new caps after a seek, the repeat's restart) only while
// nobody else holds it; a frame still shown would hold it.
GstSample* OwnSample(GstSample* pulled);

// The frame of a BGRx sample as a Format_RGB32 picture that shares the
// sample's memory; the sample stays referenced until the last copy of the
// picture is gone. Takes the sample.
QImage WrapSample(GstSample* sample);

// A frame of any raw format as a 24-bit BGR picture (Format_BGR888), converted
// straight into the picture's memory; null when the sample cannot be read.
QImage ConvertToBgr(GstSample* sample);

// The raw formats the live view converts itself.
bool OwnRawLayout(const QString& pixelFormat);

// The display frames of a view the engine converts itself: camera frames
// (JPEG, or raw in a layout of OwnRawLayout) to Format_RGB32 at the view's
// size (an empty view: the frame's own size). Display frames come from a
// small pool, so a frame's memory is reused once the user-interface thread
// has let go of it. Streaming thread only.
class ViewConverter {
public:
    bool Convert(GstCaps* caps, GstBuffer* buffer, QSize view, QImage& out);

private:
    bool ConvertJpeg(GstBuffer* buffer, QSize view, QImage& out);
    bool ConvertRaw(GstCaps* caps, GstBuffer* buffer, QSize view, QImage& out);
    QImage& Target(QSize size);
    static constexpr std::size_t kPoolSize = 4;

    JpegFrameDecoder jpeg_;
    ViewScaler scaler_;
    std::vector<QImage> pool_;
};

}  // namespace mivo
