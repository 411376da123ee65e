/*
 * Builds AVI test files by pushing synthetic frames through a GStreamer pipeline, and finds where
 * the frame chunks lie in such a file. FramePicture paints frame i: a bottom colour, a top colour
 * over the upper half, and both with green 24 + 16 i. WriteAvi builds the pipeline from a text
 * description and points the filesink at the path. It then pushes Frames timestamped buffers,
 * signals end of stream, and waits for EOS or an error before tearing the pipeline down.
 * FrameChunks walks the RIFF chunks inside the 'movi' list, and the last helpers read or write
 * whole files and compare colours.
 */
#include "AviFixtures.h"

#include <QFile>
#include <QtEndian>

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace mivo::test {

// Frame 0 has green 24 and frame 8 has green 152; index 14 gives 248, the last value inside
// 0..255.
int FrameGreen(int index) { return 24 + 16 * index; }
QColor TopColour(int index) { return QColor(220, FrameGreen(index), 30); }
QColor BottomColour(int index) { return QColor(30, FrameGreen(index), 220); }

namespace {

QImage FramePicture(int index, int width, int height) {
    QImage picture(width, height, QImage::Format_BGR888);
    // The whole picture gets the bottom colour first, so with an odd height the bottom half is one
    // row taller: 121 rows give 60 top and 61 bottom.
    picture.fill(BottomColour(index));
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width; ++x) picture.setPixelColor(x, y, TopColour(index));
    return picture;
}

// Returns the part of the description between appsrc and avimux. RawBgr only fixes the caps, so no
// conversion runs.
const char* Tail(AviCodec codec) {
    switch (codec) {
    case AviCodec::Mjpeg:
        // Full-range YUV, as a JPEG file holds it.
        return "videoconvert ! video/x-raw,format=I420,colorimetry=1:4:0:0 ! jpegenc";
    case AviCodec::RawBgr:
        return "video/x-raw,format=BGR";
    case AviCodec::RawI420:
        return "videoconvert ! video/x-raw,format=I420";
    }
    // Reached only for a value outside the enum's three names.
    return "";
}

}  // namespace

bool WriteAvi(const QString& path, const AviFixture& f, QString* error) {
    // GStreamer is initialised lazily, once per process.
    if (!gst_is_initialized()) gst_init(nullptr, nullptr);
    // With format=time the buffers' PTS below are read as nanoseconds, and the caps tell avimux
    // the size and the frame-rate fraction.
    const QByteArray description =
        QStringLiteral(
            "appsrc name=src format=time caps=video/x-raw,format=BGR,width=%1,height=%2,framerate=%3/%4 "
            "! %5 ! avimux ! filesink name=out")
            .arg(f.Width)
            .arg(f.Height)
            .arg(f.RateNum)
            .arg(f.RateDen)
            .arg(QLatin1String(Tail(f.Codec)))
            .toUtf8();
    GError* parseError = nullptr;
    GstElement* pipeline = gst_parse_launch(description.constData(), &parseError);
    // gst_parse_launch may set an error and still return a partly built pipeline, so that pipeline
    // is released too.
    if (parseError) {
        *error = QString::fromUtf8(parseError->message);
        g_error_free(parseError);
        if (pipeline) gst_object_unref(pipeline);
        return false;
    }
    // gst_bin_get_by_name returns a new reference, dropped once the location is set, before the
    // pipeline plays.
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    g_object_set(sink, "location", QFile::encodeName(path).constData(), nullptr);
    gst_object_unref(sink);
    GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);

    for (int i = 0; i < f.Frames; ++i) {
        const QImage picture = FramePicture(i, f.Width, f.Height);
        // GStreamer's BGR rows are padded to 4 bytes, as QImage's are.
        const gsize size = gsize(picture.sizeInBytes());
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, size, nullptr);
        gst_buffer_fill(buffer, 0, picture.constBits(), size);
        // Frame i starts at i · RateDen / RateNum seconds; at 30000/1001, frame 1 starts at about
        // 33.37 ms. The scale helper keeps i · GST_SECOND · RateDen from overflowing.
        GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(i, GST_SECOND * f.RateDen, f.RateNum);
        GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(1, GST_SECOND * f.RateDen, f.RateNum);
        // appsrc takes ownership of the buffer, so it is not unreffed here.
        gst_app_src_push_buffer(GST_APP_SRC(source), buffer);
    }
    // End of stream lets avimux finish the file, and it lets the bus wait below return with EOS.
    gst_app_src_end_of_stream(GST_APP_SRC(source));
    gst_object_unref(source);

    GstBus* bus = gst_element_get_bus(pipeline);
    // Waits at most 60 s. On timeout there is no message, and the generic reason stands.
    GstMessage* message =
        gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    bool ok = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (!ok) {
        *error = QStringLiteral("the pipeline did not finish");
        if (message) {
            GError* err = nullptr;
            // The filter admits only EOS and ERROR, so a message that is not EOS is an error.
            gst_message_parse_error(message, &err, nullptr);
            *error = QString::fromUtf8(err->message);
            g_error_free(err);
        }
    }
    if (message) gst_message_unref(message);
    gst_object_unref(bus);
    // The NULL state stops the streaming threads before the last reference goes.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ok;
}

// The 'movi' list's size sits in the 4 bytes before the tag, so a tag found before offset 8 is
// refused. The end is clipped to the file, so a truncated file is never read past. Each chunk is a
// 4-byte id and a little-endian size, then its contents padded to an even length.
QList<FrameChunk> FrameChunks(const QByteArray& avi) {
    QList<FrameChunk> chunks;
    const qsizetype movi = avi.indexOf("movi");
    if (movi < 8) return chunks;
    const qsizetype end =
        std::min<qsizetype>(avi.size(), movi + qFromLittleEndian<quint32>(avi.constData() + movi - 4));
    for (qsizetype at = movi + 4; at + 8 <= end;) {
        const qsizetype size = qFromLittleEndian<quint32>(avi.constData() + at + 4);
        const QByteArray id = avi.mid(at, 4);
        // Only stream 0's video chunks are kept, with their size clipped to the list's end.
        if (id == "00db" || id == "00dc") chunks.append({at + 8, std::min(size, end - at - 8)});
        // The pad byte: a 483-byte chunk moves `at` on by 8 + 484.
        at += 8 + size + (size & 1);
    }
    return chunks;
}

QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only when every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The bounds are inclusive and alpha is ignored.
bool Near(QRgb pixel, const QColor& colour, int tolerance) {
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

}  // namespace mivo::test
