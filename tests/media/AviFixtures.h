#pragma once
// AVI files for the tests, written by real GStreamer pipelines (avimux), and
// the pictures in them: frame i has a reddish top half and a bluish bottom
// half, and its green level tells the frame's index.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

namespace mivo::test {

enum class AviCodec {
    Mjpeg,    // jpegenc from I420
    RawBgr,   // uncompressed 24-bit, which avimux stores bottom-up
    RawI420,  // uncompressed planar YUV, stored top-down
};

struct AviFixture {
    AviCodec Codec = AviCodec::Mjpeg;
    int Width = 160;
    int Height = 120;
    int RateNum = 25;  // frames per second = RateNum / RateDen
    int RateDen = 1;
    int Frames = 9;
};

// The green level of frame `index`: 16 apart from one frame to the next.
int FrameGreen(int index);
QColor TopColour(int index);
QColor BottomColour(int index);

// Writes the fixture to `path`; false (with a reason in *error) when the
// pipeline fails.
bool WriteAvi(const QString& path, const AviFixture& fixture, QString* error);

// Where the frames of an AVI file's 'movi' list lie: offset and size of each
// frame chunk's contents ("00db" or "00dc"), in file order.
struct FrameChunk {
    qsizetype Offset = 0;
    qsizetype Size = 0;
};
QList<FrameChunk> FrameChunks(const QByteArray& avi);

QByteArray ReadFileBytes(const QString& path);
bool WriteFileBytes(const QString& path, const QByteArray& bytes);

// True when every channel of `pixel` is within `tolerance` of `colour`.
bool Near(QRgb pixel, const QColor& colour, int tolerance);

}  // namespace mivo::test
