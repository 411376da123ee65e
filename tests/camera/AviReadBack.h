#pragma once
// Reads an AVI file back through GStreamer's demuxer, as another player
// would: the first video stream's caps and the number of its frames.
#include <QString>

namespace mivo::test {

struct AviReadBack {
    bool ok = false;        // the file was demuxed to its end
    QString mediaType;      // "video/x-raw", "image/jpeg" ...
    QString pixelFormat;    // raw frames only
    int width = 0, height = 0;
    int fps_num = 0, fps_den = 1;
    int frames = 0;
    qint64 firstFrameBytes = 0;
};

AviReadBack ReadAvi(const QString& fileName);

}  // namespace mivo::test
