// Reading one frame of real AVI files written by avimux: the right frame, the
// right way up, at its own size; the frame count and rate from the file; the
// frame buffer growing for a large frame; and a clean false for every file
// that cannot give the frame.
#include "AviFixtures.h"
#include "AviFrameReader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>

using namespace mivo;
using namespace mivo::test;

namespace {

const char* SeekName(AviFrameSeek seek) { return seek == AviFrameSeek::Accurate ? "accurate" : "sequential"; }

enum class Fidelity { Exact, Lossy };

// Frame `index` as written: every row of the top half in the top colour and
// of the bottom half in the bottom one, at both edges and in the middle (a
// band along the border is left out for compression's sake). One row read
// with the wrong stride or in the wrong order breaks it. Green tells the
// frame, so it is held closer than half the step from one frame to the next.
void ExpectFrame(const QImage& picture, int index, Fidelity fidelity, const std::string& name) {
    const int redBlue = fidelity == Fidelity::Exact ? 0 : 16;
    const int green = fidelity == Fidelity::Exact ? 0 : (FrameGreen(1) - FrameGreen(0)) / 2 - 2;
    const int half = picture.height() / 2, band = 8;
    for (int y = 0; y < picture.height(); ++y) {
        if (y >= half - band && y < half + band) continue;
        const QColor expected = y < half ? TopColour(index) : BottomColour(index);
        for (const int x : {0, picture.width() / 2, picture.width() - 1}) {
            const QRgb pixel = picture.pixel(x, y);
            if (std::abs(qRed(pixel) - expected.red()) > redBlue ||
                std::abs(qBlue(pixel) - expected.blue()) > redBlue ||
                std::abs(qGreen(pixel) - expected.green()) > green) {
                ADD_FAILURE() << name << ": frame " << index << " expected, pixel (" << x << ", " << y << ") is "
                              << std::hex << pixel;
                return;
            }
        }
    }
}

class AviFrames : public ::testing::Test {
protected:
    QString Write(const QString& name, const AviFixture& fixture) {
        const QString path = dir_.filePath(name);
        QString error;
        EXPECT_TRUE(WriteAvi(path, fixture, &error)) << name.toStdString() << ": " << error.toStdString();
        return path;
    }
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(AviFrames, FrameEightOfEachKindOfFile) {
    struct Case {
        const char* name;
        AviFixture fixture;
        Fidelity fidelity;
    } cases[] = {
        {"mjpeg-320x240-ntsc.avi", {AviCodec::Mjpeg, 320, 240, 30000, 1001, 9}, Fidelity::Lossy},
        {"mjpeg-176x144.avi", {AviCodec::Mjpeg, 176, 144, 15, 1, 12}, Fidelity::Lossy},
        // 6,220,800 bytes of BGR: more than the buffer's first 6,000,000.
        {"mjpeg-1920x1080.avi", {AviCodec::Mjpeg, 1920, 1080, 30, 1, 10}, Fidelity::Lossy},
        // Rows of 483 bytes, padded to 484 in the file and in the picture.
        {"bgr-161x121.avi", {AviCodec::RawBgr, 161, 121, 15, 1, 9}, Fidelity::Exact},
        {"bgr-64x48.avi", {AviCodec::RawBgr, 64, 48, 25, 1, 14}, Fidelity::Exact},
        {"i420-96x64.avi", {AviCodec::RawI420, 96, 64, 10, 1, 9}, Fidelity::Lossy},
    };
    for (const Case& c : cases) {
        const QString path = Write(QLatin1String(c.name), c.fixture);
        for (const AviFrameSeek seek : {AviFrameSeek::Accurate, AviFrameSeek::Sequential}) {
            const std::string name = std::string(c.name) + " " + SeekName(seek);
            AviFrameReader reader;
            reader.SetSeek(seek);
            QImage picture;
            ASSERT_TRUE(reader.GetAviFrame(path, &picture, kAviStillFrame))
                << name << ": " << reader.LastError().toStdString();
            EXPECT_TRUE(reader.LastError().isEmpty());
            EXPECT_EQ(picture.format(), QImage::Format_BGR888) << name;
            EXPECT_EQ(picture.size(), QSize(c.fixture.Width, c.fixture.Height)) << name;
            ExpectFrame(picture, kAviStillFrame, c.fidelity, name);
            EXPECT_EQ(reader.ReachedBy(), seek) << name << ": the seek missed";

            const AviStreamInfo& stream = reader.Data().Stream;
            EXPECT_EQ(reader.Data().FileName, path);
            EXPECT_EQ(stream.Width, c.fixture.Width) << name;
            EXPECT_EQ(stream.Height, c.fixture.Height) << name;
            EXPECT_EQ(stream.FrameCount, c.fixture.Frames) << name;
            EXPECT_DOUBLE_EQ(stream.FrameRate, double(c.fixture.RateNum) / c.fixture.RateDen) << name;
            EXPECT_NEAR(stream.Length_s, double(c.fixture.Frames) * c.fixture.RateDen / c.fixture.RateNum, 1e-9)
                << name;

            const std::int64_t frameBytes = std::int64_t(picture.bytesPerLine()) * picture.height();
            EXPECT_EQ(reader.Data().FrameBufferSize, frameBytes) << name;
            EXPECT_TRUE(reader.Data().Allocated);
            EXPECT_EQ(std::int64_t(reader.Data().FrameBuffer.size()), std::max(frameBytes, kInitialAviFrameBufferBytes))
                << name;
        }
    }
}

// avimux stores uncompressed 24-bit pictures bottom-up (positive height, the
// bottom row first); the picture read must still have its top at the top.
TEST_F(AviFrames, BottomUpFileReadsTheRightWayUp) {
    const AviFixture fixture{AviCodec::RawBgr, 64, 48, 25, 1, 9};
    const QString path = Write(QStringLiteral("bottom-up.avi"), fixture);
    const QByteArray bytes = ReadFileBytes(path);
    AviStreamInfo stream;
    ASSERT_TRUE(ParseAviHeaders(bytes, bytes.size(), &stream));
    ASSERT_EQ(stream.Compression, 0u);
    ASSERT_FALSE(stream.StoredHeightNegative);
    const QList<FrameChunk> frames = FrameChunks(bytes);
    ASSERT_EQ(frames.size(), fixture.Frames);
    const qsizetype firstFrame = frames[0].Offset;
    const QColor stored{uchar(bytes[firstFrame + 2]), uchar(bytes[firstFrame + 1]), uchar(bytes[firstFrame])};
    ASSERT_EQ(stored, BottomColour(0)) << "the fixture is not stored bottom-up";

    AviFrameReader reader;
    QImage picture;
    ASSERT_TRUE(reader.GetAviFrame(path, &picture, kAviStillFrame)) << reader.LastError().toStdString();
    EXPECT_EQ(picture.pixelColor(0, 0), TopColour(kAviStillFrame));
    EXPECT_EQ(picture.pixelColor(0, fixture.Height - 1), BottomColour(kAviStillFrame));
}

TEST_F(AviFrames, TheFrameAskedForOrNone) {
    const QString mjpeg = Write(QStringLiteral("mjpeg.avi"), {AviCodec::Mjpeg, 160, 120, 25, 1, 12});
    const QString raw = Write(QStringLiteral("raw.avi"), {AviCodec::RawBgr, 64, 48, 25, 1, 12});
    struct Case {
        unsigned index;
        bool ok;
    } cases[] = {{0, true}, {3, true}, {11, true}, {12, false}, {1000, false}};
    for (const QString& path : {mjpeg, raw}) {
        for (const Case& c : cases) {
            for (const AviFrameSeek seek : {AviFrameSeek::Accurate, AviFrameSeek::Sequential}) {
                const std::string name =
                    path.toStdString() + " frame " + std::to_string(c.index) + " " + SeekName(seek);
                AviFrameReader reader;
                reader.SetSeek(seek);
                QImage picture;
                EXPECT_EQ(reader.GetAviFrame(path, &picture, c.index), c.ok) << name;
                if (!c.ok) continue;
                ExpectFrame(picture, int(c.index), path == raw ? Fidelity::Exact : Fidelity::Lossy, name);
                EXPECT_EQ(reader.ReachedBy(), seek) << name << ": the seek missed";
            }
        }
    }
}

TEST_F(AviFrames, NineFramesAreNeededForFrameEight) {
    for (const AviCodec codec : {AviCodec::Mjpeg, AviCodec::RawBgr}) {
        const QString eight = Write(QStringLiteral("eight.avi"), {codec, 64, 48, 25, 1, 8});
        const QString nine = Write(QStringLiteral("nine.avi"), {codec, 64, 48, 25, 1, 9});
        AviFrameReader reader;
        QImage picture(5, 5, QImage::Format_BGR888);
        picture.fill(Qt::magenta);
        const QImage before = picture;
        EXPECT_FALSE(reader.GetAviFrame(eight, &picture, kAviStillFrame));
        EXPECT_FALSE(reader.LastError().isEmpty());
        EXPECT_EQ(picture, before) << "a failure changed the picture";
        EXPECT_EQ(reader.Data().Stream.FrameCount, 8);
        EXPECT_TRUE(reader.GetAviFrame(nine, &picture, kAviStillFrame)) << reader.LastError().toStdString();
        EXPECT_EQ(picture.size(), QSize(64, 48));
    }
}

TEST_F(AviFrames, UnreadableFilesFailCleanly) {
    const QString goodPath = Write(QStringLiteral("good.avi"), {AviCodec::Mjpeg, 160, 120, 25, 1, 12});
    const QByteArray good = ReadFileBytes(goodPath);
    ASSERT_FALSE(good.isEmpty());

    const QList<FrameChunk> frames = FrameChunks(good);
    ASSERT_EQ(frames.size(), 12);
    // Every frame's contents overwritten; chunk headers and index intact.
    QByteArray scrambled = good;
    for (const FrameChunk& frame : frames) scrambled.replace(frame.Offset, frame.Size, QByteArray(frame.Size, 'Z'));
    // The headers say 12 frames; the file holds 3 and no index. Its RIFF and
    // 'movi' sizes are mended to fit, so only the frame count is wrong.
    const qsizetype movi = good.indexOf("movi");
    QByteArray claimsMore = good.left(frames[3].Offset - 8);
    qToLittleEndian(quint32(claimsMore.size() - 8), claimsMore.data() + 4);
    qToLittleEndian(quint32(claimsMore.size() - movi), claimsMore.data() + movi - 4);

    // A small file whose header claims 12000 x 12000 frames.
    QByteArray huge = good;
    const qsizetype strf = good.indexOf("strf") + 8;
    qToLittleEndian(quint32(12000), huge.data() + strf + 4);
    qToLittleEndian(quint32(12000), huge.data() + strf + 8);

    struct Case {
        const char* name;
        QByteArray bytes;  // null: no file
    } cases[] = {
        {"huge.avi", huge},
        {"missing.avi", QByteArray()},
        {"empty.avi", QByteArray("")},
        {"text.avi", QByteArray("Notes from the lab, saved with the wrong extension.\n")},
        {"half.avi", good.left(good.size() / 2)},
        {"no-index.avi", good.left(good.indexOf("idx1"))},
        {"wave.avi", QByteArray(good).replace(8, 4, "WAVE")},
        {"scrambled.avi", scrambled},
        {"claims-more.avi", claimsMore},
    };
    for (const Case& c : cases) {
        const QString path = dir_.filePath(QLatin1String(c.name));
        if (!c.bytes.isNull()) {
            ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        }
        for (const AviFrameSeek seek : {AviFrameSeek::Accurate, AviFrameSeek::Sequential}) {
            AviFrameReader reader;
            reader.SetSeek(seek);
            QImage picture;
            EXPECT_FALSE(reader.GetAviFrame(path, &picture, kAviStillFrame)) << c.name << " " << SeekName(seek);
            EXPECT_TRUE(picture.isNull()) << c.name;
            EXPECT_FALSE(reader.LastError().isEmpty()) << c.name;
        }
    }
    // The huge one is refused from its header, before any decoding.
    AviFrameReader reader;
    QImage picture;
    EXPECT_FALSE(reader.GetAviFrame(dir_.filePath(QStringLiteral("huge.avi")), &picture, kAviStillFrame));
    EXPECT_TRUE(reader.LastError().contains(QStringLiteral("12000 x 12000 picture is too large")))
        << reader.LastError().toStdString();
    EXPECT_FALSE(reader.Data().Allocated);
    // The same reader reads a good file after a bad one.
    EXPECT_FALSE(reader.GetAviFrame(dir_.filePath(QStringLiteral("scrambled.avi")), &picture, kAviStillFrame));
    ASSERT_TRUE(reader.GetAviFrame(goodPath, &picture, kAviStillFrame)) << reader.LastError().toStdString();
    ExpectFrame(picture, kAviStillFrame, Fidelity::Lossy, "after a bad file");
}

TEST(AviFrameBuffer, ReleasedAndResetOnRequest) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.avi"));
    QString error;
    ASSERT_TRUE(WriteAvi(path, {AviCodec::RawBgr, 64, 48, 25, 1, 9}, &error)) << error.toStdString();
    AviFrameReader reader;
    EXPECT_FALSE(reader.Data().Allocated);
    EXPECT_EQ(reader.Data().FrameBufferSize, -1);
    QImage picture;
    ASSERT_TRUE(reader.GetAviFrame(path, &picture, kAviStillFrame));
    EXPECT_EQ(std::int64_t(reader.Data().FrameBuffer.size()), kInitialAviFrameBufferBytes);

    reader.ReleaseGetAviFrameBuffer();
    EXPECT_FALSE(reader.Data().Allocated);
    EXPECT_TRUE(reader.Data().FrameBuffer.empty());
    // Allocated again on the next use; the picture handed out earlier stays.
    QImage again;
    ASSERT_TRUE(reader.GetAviFrame(path, &again, kAviStillFrame));
    EXPECT_TRUE(reader.Data().Allocated);
    EXPECT_EQ(again, picture);

    reader.BufferInitialGetAviFrame();
    EXPECT_FALSE(reader.Data().Allocated);
    EXPECT_EQ(reader.Data().FrameBufferSize, -1);
    EXPECT_TRUE(reader.Data().FrameBuffer.empty());
}
