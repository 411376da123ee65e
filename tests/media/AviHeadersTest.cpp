// The AVI header parser on hand-made headers: the first video stream's size,
// rate and length, the main header's rate when the stream has none, and
// refusal of anything malformed, short or truncated.
#include "AviHeaders.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <climits>
#include <functional>

using namespace mivo;

namespace {

// Four bytes in little-endian order, the byte order of every RIFF integer; 25 becomes 19 00 00 00.
QByteArray Le32(std::uint32_t value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A RIFF chunk is the id, a 32-bit size of the contents alone, the contents, then one zero pad
// byte when the size is odd, so the next chunk starts at an even offset; 5 bytes of contents give
// a size field of 5 and 14 bytes in all.
QByteArray Chunk(const char* id, const QByteArray& contents) {
    QByteArray bytes = QByteArray(id, 4) + Le32(std::uint32_t(contents.size())) + contents;
    if (contents.size() & 1) bytes += '\0';
    return bytes;
}

// The list type sits inside the contents, so the LIST size field counts it: a type plus 20 bytes
// gives a size of 24.
QByteArray List(const char* type, const QByteArray& contents) { return Chunk("LIST", QByteArray(type, 4) + contents); }

// The fields a test changes; the rest of each header is zero.
struct Headers {
    // The defaults agree with each other: 40000 µs per frame in the main header and Rate / Scale =
    // 25 / 1 in the stream header are both 25 fps.
    std::uint32_t UsPerFrame = 40000;
    std::uint32_t Scale = 1, Rate = 25, Length = 9;
    std::int32_t Width = 320, Height = 240;
    std::uint32_t Compression = FourCc("MJPG");
    bool AudioFirst = false;
    bool SecondVideo = false;  // another video stream after the first, 64 x 64
    // The stream header is cut or zero-filled to this many bytes. Scale sits at offset 20, Rate at
    // 24, start at 28 and Length at 32, so 36 ends right after Length and 32 drops it.
    int StrhSize = 56;
};

// Width and height are parameters rather than taken from h, so a second stream can be 64 x 64. The
// strf part is a 40-byte bitmap header with one plane, 24 bits and the same compression code as
// strh.
QByteArray VideoStream(const Headers& h, std::int32_t width, std::int32_t height, std::uint32_t length) {
    QByteArray strh = QByteArray("vids") + Le32(h.Compression) + QByteArray(12, '\0') + Le32(h.Scale) +
                      Le32(h.Rate) + Le32(0) + Le32(length);
    strh.resize(h.StrhSize, '\0');
    QByteArray strf = Le32(40) + Le32(std::uint32_t(width)) + Le32(std::uint32_t(height)) +
                      QByteArray("\x01\x00\x18\x00", 4) + Le32(h.Compression);
    strf.resize(40, '\0');
    return List("strl", Chunk("strh", strh) + Chunk("strf", strf));
}

QByteArray AviFile(const Headers& h) {
    // Only the first main-header field, microseconds per frame, is set; the other 52 bytes stay
    // zero.
    QByteArray avih = Le32(h.UsPerFrame);
    avih.resize(56, '\0');
    QByteArray hdrl = Chunk("avih", avih);
    if (h.AudioFirst) {
        // The audio header uses the video layout: 16 zero bytes put Scale 1 at offset 20, Rate
        // 44100 at 24 and Length 99999 at 32. No video case expects these values, so a parser that
        // described this stream would fail the checks.
        QByteArray strh = QByteArray("auds") + QByteArray(16, '\0') + Le32(1) + Le32(44100) + Le32(0) + Le32(99999);
        strh.resize(56, '\0');
        hdrl += List("strl", Chunk("strh", strh) + Chunk("strf", QByteArray(18, '\0')));
    }
    hdrl += VideoStream(h, h.Width, h.Height, h.Length);
    if (h.SecondVideo) hdrl += VideoStream(h, 64, 64, 99);
    const QByteArray body = QByteArray("AVI ") + List("hdrl", hdrl) + List("movi", QByteArray());
    // The RIFF size counts the "AVI " type and everything after it, but not the 8-byte RIFF id and
    // size; the movi list is empty, so the file holds headers only.
    return QByteArray("RIFF") + Le32(std::uint32_t(body.size())) + body;
}

}  // namespace

TEST(AviHeaders, FirstVideoStreamIsDescribed) {
    struct Case {
        const char* name;
        Headers headers;
        // streamIndex counts every strl list, audio ones included, so the audio-first case expects
        // 1.
        int streamIndex, width, height;
        bool negative;
        double rate;
        std::int64_t frames;
    } cases[] = {
        {"plain", {}, 0, 320, 240, false, 25.0, 9},
        {"negative height", {.Height = -240}, 0, 320, 240, true, 25.0, 9},
        {"audio stream first", {.AudioFirst = true}, 1, 320, 240, false, 25.0, 9},
        {"second video stream ignored", {.SecondVideo = true}, 0, 320, 240, false, 25.0, 9},
        // 9 x 1001 / 30000 s times 30000 / 1001 fps is 9 frames, not 8.999...
        {"fractional rate", {.Scale = 1001, .Rate = 30000}, 0, 320, 240, false, 30000.0 / 1001, 9},
        {"no stream rate: main header's", {.UsPerFrame = 66666, .Scale = 0, .Rate = 0}, 0, 320, 240, false,
         1e6 / 66666, 9},
        {"stream header without its frame", {.StrhSize = 36}, 0, 320, 240, false, 25.0, 9},
        {"no frames", {.Length = 0}, 0, 320, 240, false, 25.0, 0},
    };
    for (const Case& c : cases) {
        const QByteArray file = AviFile(c.headers);
        AviStreamInfo info;
        QString error;
        // The file size passed equals the bytes held; the ASSERT ends the test at the first case
        // the parser refuses.
        ASSERT_TRUE(ParseAviHeaders(file, file.size(), &info, &error)) << c.name << ": " << error.toStdString();
        EXPECT_EQ(info.StreamIndex, c.streamIndex) << c.name;
        EXPECT_EQ(info.Width, c.width) << c.name;
        EXPECT_EQ(info.Height, c.height) << c.name;
        EXPECT_EQ(info.StoredHeightNegative, c.negative) << c.name;
        EXPECT_DOUBLE_EQ(info.FrameRate, c.rate) << c.name;
        EXPECT_EQ(info.FrameCount, c.frames) << c.name;
        // Worked numbers: 9 frames at 30000 / 1001 fps last 0.3003 s; with no stream rate, 1e6 /
        // 66666 gives about 15.0002 fps.
        EXPECT_NEAR(info.Length_s, c.frames / c.rate, 1e-9) << c.name;
        EXPECT_EQ(info.Compression, FourCc("MJPG")) << c.name;
    }
}

TEST(AviHeaders, MalformedHeadersAreRefused) {
    const QByteArray good = AviFile({});
    auto withHeaders = [](Headers h) { return AviFile(h); };
    // Copies the good file and overwrites one 32-bit little-endian field at the given offset.
    auto patched = [&](int offset, std::uint32_t value) {
        QByteArray bytes = good;
        qToLittleEndian(value, bytes.data() + offset);
        return bytes;
    };
    // "hdrl" follows the LIST id and size, so the 4 bytes before it are the hdrl list's size
    // field; likewise the 4 bytes after "strh" are the strh chunk's size field.
    const int hdrlSize = good.indexOf("hdrl") - 4;
    const int strhSize = good.indexOf("strh") + 4;
    // When fileSize is smaller than the bytes, the RIFF size claims more than the file holds. When
    // there are only 100 bytes but the full size is claimed, the parser must stop at the bytes it
    // has. A scale of 0xFFFFFFFF over a rate of 1 is about 4.29e9 s per frame, some 136 years.
    struct Case {
        const char* name;
        QByteArray bytes;
        qint64 fileSize = -1;  // -1: the bytes are the whole file
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("This is not a video, just text in a file named .avi\n")},
        {"wave file", QByteArray(good).replace(8, 4, "WAVE")},
        {"RIFF chunk runs past the end", good, good.size() - 10},
        {"only the first bytes", good.left(100), good.size()},
        {"header list larger than the file", patched(hdrlSize, 1u << 30)},
        {"stream header larger than its list", patched(strhSize, 4000)},
        {"stream header short", withHeaders({.StrhSize = 32})},
        {"no video stream", QByteArray(good).replace(good.indexOf("vids"), 4, "auds")},
        {"no rate at all", withHeaders({.UsPerFrame = 0, .Scale = 0, .Rate = 0})},
        {"a frame in 136 years", withHeaders({.Scale = 0xFFFFFFFF, .Rate = 1})},
        {"four billion frames a second", withHeaders({.Scale = 1, .Rate = 0xFFFFFFFF})},
        {"zero width", withHeaders({.Width = 0})},
        {"zero height", withHeaders({.Height = 0})},
        {"negative width", withHeaders({.Width = -320})},
        {"huge width", withHeaders({.Width = 100000})},
        {"most negative height", withHeaders({.Height = INT_MIN})},
    };
    for (const Case& c : cases) {
        AviStreamInfo info;
        // No case can produce this width, so the last check shows that a refused parse leaves info
        // untouched.
        info.Width = 7;
        QString error;
        EXPECT_FALSE(ParseAviHeaders(c.bytes, c.fileSize < 0 ? c.bytes.size() : c.fileSize, &info, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_EQ(info.Width, 7) << c.name << ": info changed";
    }
}
