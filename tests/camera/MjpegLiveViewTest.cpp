// The live view of an MJPEG camera: its formats in the Video Format dialog,
// the live picture at the widget's size, snapshots at the camera's size taken
// from its newest JPEG frame.
#include "CameraFixture.h"
#include "AviFrameReader.h"
#include "AviHeaders.h"
#include "JpegFrameDecoder.h"
#include "SimulatedCamera.h"
#include "VideoCameraDS.h"
#include "VideoFormatDlg.h"
#include "VideoWindow.h"

#include "WaitFor.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QListWidget>

#include <turbojpeg.h>

#include <cmath>

#include <gtest/gtest.h>

using namespace mivo;
using test::WaitFor;

namespace {

// Fixture that sets the camera widget to 400x300, plugs the simulated camera and connects it, so
// each test starts with a connected device.
class MjpegLiveView : public test::CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        // This is the view size that the tests below expect CurrentFrame to have.
        camera->setGeometry(0, 0, 400, 300);
        id = PlugSimulatedCamera();
        // Polls until the new simulated camera is found by the device search, since the connect
        // that follows needs it.
        ASSERT_TRUE(WaitFor([&] { return camera->SearchDevicesAgain(); }));
        ASSERT_TRUE(camera->DeviceConnect());
    }
    // Chooses the row of the Video Format dialog captioned `caption`.
    bool ChooseInDialog(const QString& caption) {
        bool found = false;
        // Selects the row whose caption matches exactly and returns true. If no row matches, it
        // returns false and found stays false.
        camera->Answers.VideoFormat = [&](TVideoFormatDlg& dlg) {
            const auto items = dlg.FormatList->findItems(caption, Qt::MatchExactly);
            if (items.isEmpty()) return false;
            dlg.FormatList->setCurrentItem(items.front());
            found = true;
            return true;
        };
        const bool ok = camera->VideoFormatDlg();
        // Drops the hook so it no longer refers to this function's local found.
        camera->Answers.VideoFormat = nullptr;
        // Succeeds only when the dialog succeeded and the caption was actually found.
        return ok && found;
    }
    bool WaitForFrames(std::uint64_t n) {
        // Counts from the frames already taken, so the wait is for n new frames rather than for a
        // total.
        const std::uint64_t start = camera->Engine().Frames().Taken();
        return WaitFor([&] { return camera->Engine().Frames().Taken() >= start + n; });
    }

    int id = 0;
};

}  // namespace

TEST_F(MjpegLiveView, ConnectStartsAtTheUncompressed640x480) {
    const auto format = camera->Engine().SourceFormat();
    ASSERT_TRUE(format.has_value());
    EXPECT_EQ(format->mediaType, QStringLiteral("video/x-raw"));
    EXPECT_EQ(format->Size(), QSize(640, 480));
}

struct SizeCase {
    const char* caption;
    QSize size;
};
// Reruns the fixture once for each SizeCase.
class MjpegFormats : public MjpegLiveView, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(MjpegFormats, ChosenInTheDialogShowLiveAndSnapAtFullSize) {
    const SizeCase c = GetParam();
    ASSERT_TRUE(ChooseInDialog(QString::fromLatin1(c.caption)));
    EXPECT_EQ(camera->Engine().SourceFormat()->mediaType, QStringLiteral("image/jpeg"));
    // The graph is built at the camera's width. Below, the view stays at the widget's 400x300 and
    // the snapshot has the camera's size.
    EXPECT_EQ(session->BuiltVideoWidth, c.size.width());
    ASSERT_TRUE(WaitForFrames(3));
    EXPECT_EQ(camera->VideoWindow->CurrentFrame().size(), QSize(400, 300));
    QImage snapshot;
    ASSERT_TRUE(camera->VideoSnapShot(snapshot));
    EXPECT_EQ(snapshot.size(), c.size);
    EXPECT_EQ(snapshot.format(), QImage::Format_BGR888);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MjpegFormats,
                         ::testing::Values(SizeCase{"MJPG 640 x 480, 30 fps", {640, 480}},
                                           SizeCase{"MJPG 1280 x 720, 30 fps", {1280, 720}},
                                           SizeCase{"MJPG 1920 x 1080, 30 fps", {1920, 1080}},
                                           SizeCase{"MJPG 2592 x 1944, 15 fps", {2592, 1944}}));

namespace {

// A frame decoded at full size by TurboJPEG alone.
QImage FullDecode(const QByteArray& jpeg) {
    // Reference decode by TurboJPEG alone, to BGR888 like the snapshot. The header gives the size.
    // If reading the header or decoding fails, the result is a null image, and the handle is freed
    // on every path.
    tjhandle tj = tjInitDecompress();
    int w = 0, h = 0, sub = 0, colours = 0;
    QImage out;
    const auto* data = reinterpret_cast<const unsigned char*>(jpeg.constData());
    if (tjDecompressHeader3(tj, data, jpeg.size(), &w, &h, &sub, &colours) == 0) {
        // Passes the pitch as bytesPerLine because QImage pads each row to a multiple of 4 bytes.
        out = QImage(w, h, QImage::Format_BGR888);
        if (tjDecompress2(tj, data, jpeg.size(), out.bits(), w, int(out.bytesPerLine()), h, TJPF_BGR, 0) != 0)
            out = QImage();
    }
    tjDestroy(tj);
    return out;
}

// Mean difference of the grey levels of two pictures of the same size.
double MeanGreyDifference(const QImage& a, const QImage& b) {
    // Both images must have the same size. For example, a total difference of 360000 over 400x300
    // = 120000 pixels gives 3.0, which is just at the limit the tests use.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (double(a.width()) * a.height());
}

class FullHdMjpeg : public MjpegLiveView {
protected:
    void SetUp() override {
        MjpegLiveView::SetUp();
        // Switches to 1920x1080 MJPEG before each test and waits for two frames in the new format.
        ASSERT_TRUE(ChooseInDialog(QStringLiteral("MJPG 1920 x 1080, 30 fps")));
        ASSERT_TRUE(WaitForFrames(2));
    }
    // Holds the newest frame and lets its display frame be shown.
    void HoldStill() {
        // Pause holds the newest frame. processEvents lets its queued display reach the view
        // before CurrentFrame is read.
        ASSERT_TRUE(camera->Engine().Pause());
        QCoreApplication::processEvents();
    }
};

}  // namespace

TEST_F(FullHdMjpeg, SnapshotIsTheFullDecodeOfTheNewestFrameAndTheViewShowsIt) {
    HoldStill();
    QImage snapshot;
    ASSERT_TRUE(camera->VideoSnapShot(snapshot));
    // These are the frames the camera sent at this size. The snapshot must equal the full decode
    // of one of them, pixel for pixel.
    const QList<QByteArray> sent = SimulatedJpegFrames(id, {1920, 1080});
    ASSERT_FALSE(sent.isEmpty());
    QImage same;
    for (const QByteArray& jpeg : sent)
        if (const QImage decoded = FullDecode(jpeg); decoded == snapshot) same = decoded;
    EXPECT_FALSE(same.isNull()) << "the snapshot is no full decode of a frame the camera sent";
    // The view shows the same frame, shrunk.
    const QImage shown = camera->VideoWindow->CurrentFrame();
    ASSERT_EQ(shown.size(), QSize(400, 300));
    // Smooth scaling of the snapshot to the view size, with a mean below 3 grey levels, allows for
    // the view being decoded at a reduced scale and resampled.
    EXPECT_LT(MeanGreyDifference(shown, snapshot.scaled(400, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
              3.0);
    EXPECT_EQ(camera->Engine().CorruptFrames(), 0u);
}

TEST_F(FullHdMjpeg, FramesAreCountedAndFollowTheViewSize) {
    FrameSlot& slot = camera->Engine().Frames();
    const std::uint64_t stored = slot.Stored();
    ASSERT_TRUE(WaitForFrames(10));
    EXPECT_GE(slot.Stored(), stored + 10);
    // The shown frames must follow the new view size, while the stream image keeps the camera's
    // 1920x1080.
    camera->ResizeVideoWindow(320, 240);
    EXPECT_TRUE(WaitFor([&] { return camera->VideoWindow->CurrentFrame().size() == QSize(320, 240); }));
    EXPECT_EQ(camera->GetStreamImage().size(), QSize(1920, 1080));
}

struct TurnCase {
    int flipMode;
    bool mirrored, upsideDown;
};
class FullHdMjpegTurn : public FullHdMjpeg, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(FullHdMjpegTurn, SnapshotFreezeAndOverlayAreTurnedAsShown) {
    const TurnCase c = GetParam();
    HoldStill();
    const QImage raw = camera->GetStreamImage();
    ASSERT_EQ(raw.size(), QSize(1920, 1080));
    ASSERT_TRUE(camera->SetFlipMode(c.flipMode));
    // The expected picture is the unturned stream image mirrored as the case gives, for example
    // both ways for mode 1.
    const QImage shown = raw.mirrored(c.mirrored, c.upsideDown);
    QImage shot;
    ASSERT_TRUE(camera->VideoSnapShot(shot));
    EXPECT_TRUE(shot == shown);
    // The overlay is mixed over the snapshot of the shown picture.
    QImage overlay(400, 300, QImage::Format_BGR888);
    overlay.fill(Qt::white);
    // A red line on row 150 of a white 400x300 overlay. On the 1920x1080 snapshot, row 150 maps to
    // row 540 (150 x 1080 / 300). The test also expects pixel (100,100), off the line, to be
    // unchanged.
    for (int x = 0; x < 400; ++x) overlay.setPixel(x, 150, qRgb(255, 0, 0));
    camera->SetOverlay(overlay, 1.0f);
    QImage mixed;
    ASSERT_TRUE(camera->VideoSnapShot(mixed, 1));
    EXPECT_EQ(mixed.pixel(960, 540) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(mixed.pixel(100, 100), shown.pixel(100, 100));
    // Removes the overlay so the frozen picture is compared without the line.
    camera->VMRBitmap_Clear();
    // Freezing keeps the picture the user saw.
    ASSERT_TRUE(camera->FilterGraph_Pause(false, QString()));
    EXPECT_TRUE(camera->StillImage->Picture() == shown);
    ASSERT_TRUE(camera->FilterGraph_Play());
    EXPECT_TRUE(WaitForFrames(2));
}

INSTANTIATE_TEST_SUITE_P(Modes, FullHdMjpegTurn,
                         ::testing::Values(TurnCase{0, true, false}, TurnCase{1, true, true}, TurnCase{2, false, true},
                                           TurnCase{3, false, false}));

struct ScaleCase {
    QSize frame, view;
    int denominator;
};
class JpegScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(JpegScale, IsTheSmallestDecodeThatStillCoversTheView) {
    EXPECT_EQ(JpegScaleDenominator(GetParam().frame, GetParam().view), GetParam().denominator);
}

// The smallest decode is chosen whose size still covers the view. For 1920x1080 into 400x300, 1/4
// gives 480x270, which is too low, so 1/2 (960x540) is used. For 241 columns, 1/8 gives 240, which
// is one short, so 1/4 is used. For 2591x1943 at 1/8, rounding up gives 324x243, which covers
// 324x243 exactly.
INSTANTIATE_TEST_SUITE_P(Sizes, JpegScale,
                         ::testing::Values(ScaleCase{{1920, 1080}, {400, 300}, 2},   // 1/4 is 270 high
                                           ScaleCase{{1920, 1080}, {240, 135}, 8},   // exactly 1/8
                                           ScaleCase{{1920, 1080}, {241, 135}, 4},   // a column more
                                           ScaleCase{{2592, 1944}, {400, 300}, 4},   // 648 x 486
                                           ScaleCase{{2592, 1944}, {960, 540}, 2},
                                           ScaleCase{{1920, 1080}, {960, 540}, 2},
                                           ScaleCase{{640, 480}, {960, 540}, 1},     // larger view
                                           ScaleCase{{1920, 1080}, {}, 1},           // no view: full size
                                           ScaleCase{{2591, 1943}, {324, 243}, 8}));  // rounds up

TEST_F(FullHdMjpeg, CorruptFramesAreDroppedAndCountedWhileThePreviewGoesOn) {
    QStringList failures;
    QObject::connect(camera, &TVideoCameraDS::PreviewLost, [&](const QString& why) { failures << why; });
    ASSERT_TRUE(SendSimulatedCorruptFrames(id, 6));  // each kind twice
    ASSERT_TRUE(WaitFor([&] { return camera->Engine().CorruptFrames() >= 6; }));
    // Exactly six: each spoilt frame is counted once.
    EXPECT_EQ(camera->Engine().CorruptFrames(), 6u);
    EXPECT_TRUE(WaitForFrames(3));
    EXPECT_EQ(camera->GetFilterGraphState(), 3);
    EXPECT_TRUE(failures.isEmpty());
    // The newest picture is a whole frame.
    HoldStill();
    const QImage snapshot = camera->GetStreamImage();
    ASSERT_EQ(snapshot.size(), QSize(1920, 1080));
    bool sent = false;
    // The || stops decoding further frames once one matches.
    for (const QByteArray& jpeg : SimulatedJpegFrames(id, {1920, 1080})) sent = sent || FullDecode(jpeg) == snapshot;
    EXPECT_TRUE(sent);
}

struct SpoilCase {
    const char* what;
    QByteArray (*spoil)(QByteArray);
};
class SpoiltJpegFrame : public ::testing::TestWithParam<SpoilCase> {};

TEST_P(SpoiltJpegFrame, IsRefusedAndLeavesTheViewAlone) {
    // A gradient picture, so one sampled pixel can be checked after a decode.
    QImage whole(64, 48, QImage::Format_RGB888);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) whole.setPixel(x, y, qRgb(x * 4, y * 5, (x ^ y) * 4));
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Compresses with 4:2:2 subsampling at quality 85. TurboJPEG allocates out, so tjFree releases
    // it once it has been copied into frame.
    ASSERT_EQ(tjCompress2(tj, whole.constBits(), 64, int(whole.bytesPerLine()), 48, TJPF_RGB, &out, &size, TJSAMP_422,
                          85, 0),
              0);
    const QByteArray frame(reinterpret_cast<const char*>(out), qsizetype(size));
    tjFree(out);
    tjDestroy(tj);
    JpegFrameDecoder decoder;
    QImage view(16, 12, QImage::Format_RGB32);
    const QByteArray bad = GetParam().spoil(frame);
    // Opaque blue is a marker: a refused decode must leave it untouched.
    view.fill(0xff0000ffu);
    EXPECT_FALSE(decoder.DecodeForView(reinterpret_cast<const std::uint8_t*>(bad.constData()), std::size_t(bad.size()),
                                       view))
        << GetParam().what;
    EXPECT_EQ(view.pixel(8, 6), 0xff0000ffu);
    EXPECT_TRUE(decoder.DecodeFull(reinterpret_cast<const std::uint8_t*>(bad.constData()), std::size_t(bad.size()))
                    .isNull());
    // The same decoder takes the next whole frame as if nothing happened.
    ASSERT_TRUE(decoder.DecodeForView(reinterpret_cast<const std::uint8_t*>(frame.constData()),
                                      std::size_t(frame.size()), view));
    // The view is 1/4 of the frame each way, so view pixel (8,6) stands for the source area near
    // (34,26). The 24-level tolerance absorbs scaling and JPEG loss.
    EXPECT_NEAR(qRed(view.pixel(8, 6)), qRed(whole.pixel(34, 26)), 24);
    EXPECT_EQ(decoder.DecodeFull(reinterpret_cast<const std::uint8_t*>(frame.constData()), std::size_t(frame.size()))
                  .size(),
              QSize(64, 48));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpoiltJpegFrame,
    ::testing::Values(SpoilCase{"cut short", [](QByteArray f) { return f.left(f.size() / 2); }},
                      SpoilCase{"no start marker", [](QByteArray f) { return f.replace(0, 2, QByteArray(2, '\0')); }},
                      SpoilCase{"ended inside the picture data",
                                [](QByteArray f) {
                                    // Finds the start-of-scan marker, which begins the
                                    // entropy-coded picture data.
                                    const qsizetype data = f.indexOf("\xff\xda");  // where the picture data start
                                    // Writes an end-of-image marker midway between that marker and
                                    // the end. For example, with the marker at 600 in 3000 bytes,
                                    // it is written at 1800.
                                    return f.replace((data + f.size()) / 2, 2, QByteArray("\xff\xd9", 2));
                                }},
                      SpoilCase{"empty", [](QByteArray) { return QByteArray(); }},
                      SpoilCase{"header only", [](QByteArray f) { return f.left(f.indexOf("\xff\xda")); }}));

namespace {

// The video frames of an AVI file in their order: the 00db or 00dc chunks of its
// 'movi' list, read byte by byte.
QList<QByteArray> AviVideoChunks(const QString& fileName) {
    // Each chunk after "movi" is a 4-byte id, a 4-byte little-endian size, the data and a pad byte
    // when the size is odd. The walk stops at idx1 or at a chunk that would run past the end of
    // the file.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = file.readAll();
    QList<QByteArray> chunks;
    const qsizetype movi = all.indexOf("movi");
    if (movi < 0) return chunks;
    for (qsizetype at = movi + 4; at + 8 <= all.size();) {
        const QByteArray id = all.mid(at, 4);
        const qsizetype size = AviLe32(all.constData() + at + 4);
        if (id == "idx1" || at + 8 + size > all.size()) break;
        if (id == "00dc" || id == "00db") chunks.append(all.mid(at + 8, size));
        // For example, a 1001-byte chunk advances 8 + 1001 + 1 = 1010 bytes.
        at += 8 + size + (size & 1);
    }
    return chunks;
}

// What ffprobe says of the first video stream: "codec,width,height" and the
// size of each packet in order.
struct Probe {
    QString stream;
    QList<qsizetype> packetSizes;
};
// Runs ffprobe twice on the first video stream, waiting up to 30 s each time. If it fails to
// start, the output is empty and the comparisons below fail.
Probe FfProbe(const QString& fileName) {
    Probe probe;
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("ffprobe"), QStringList{"-v", "error", "-select_streams", "v:0"} + args + QStringList{fileName});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    // csv=p=0 drops the section name, leaving only the values, such as "mjpeg,1920,1080".
    probe.stream = run({"-show_entries", "stream=codec_name,width,height", "-of", "csv=p=0"});
    for (const QString& line : run({"-show_entries", "packet=size", "-of", "csv=p=0"}).split('\n', Qt::SkipEmptyParts))
        probe.packetSizes.append(line.trimmed().toLongLong());
    return probe;
}

}  // namespace

TEST_F(FullHdMjpeg, RecordingWithoutCompressorWritesTheCamerasJpegFramesUnchanged) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mjpeg.avi"));
    ASSERT_TRUE(camera->VideoCaptureAvi(file)) << session->LastRecordingError.toStdString();
    // No compressor is active, so the camera's JPEG frames are written as they came.
    EXPECT_FALSE(session->CompressorActive);
    ASSERT_TRUE(WaitFor([&] { return camera->Engine().Recorded().written >= 20; }));
    const std::uint64_t shown = camera->Engine().Frames().Taken();
    // While recording, the view must keep taking frames.
    EXPECT_TRUE(WaitFor([&] { return camera->Engine().Frames().Taken() > shown + 3; }));  // the view goes on
    ASSERT_TRUE(camera->VideoCaptureAviStop());
    const std::uint64_t written = camera->Engine().Recorded().written;

    AviStreamInfo info;
    ASSERT_TRUE(ReadAviHeaders(file, &info));
    EXPECT_EQ(info.Compression, FourCc("MJPG"));
    EXPECT_EQ(info.Width, 1920);
    EXPECT_EQ(info.Height, 1080);
    // The header's frame count must match the frames the engine reports as written.
    EXPECT_EQ(std::uint64_t(info.FrameCount), written);

    // Each frame in the file is one the camera sent, byte for byte.
    const QList<QByteArray> sent = SimulatedJpegFrames(id, {1920, 1080});
    const QList<QByteArray> chunks = AviVideoChunks(file);
    ASSERT_EQ(std::uint64_t(chunks.size()), written);
    for (int i = 0; i < chunks.size(); ++i) EXPECT_TRUE(sent.contains(chunks[i])) << "frame " << i;

    // Another program reads the same frames.
    const Probe probe = FfProbe(file);
    EXPECT_EQ(probe.stream, QStringLiteral("mjpeg,1920,1080"));
    ASSERT_EQ(probe.packetSizes.size(), chunks.size());
    // ffprobe must see the same packets, in the same order and with the same sizes, as the chunks
    // read here.
    for (int i = 0; i < chunks.size(); ++i) EXPECT_EQ(probe.packetSizes[i], chunks[i].size()) << "frame " << i;

    // The program's own reader decodes each frame to the camera's picture.
    AviFrameReader reader;
    for (int i = 0; i < chunks.size(); ++i) {
        QImage frame;
        // Frames are fetched by index, in chunk order.
        ASSERT_TRUE(reader.GetAviFrame(file, &frame, unsigned(i))) << "frame " << i << reader.LastError().toStdString();
        const QImage expected = FullDecode(chunks[i]);
        ASSERT_EQ(frame.size(), expected.size());
        // Another decoder and colour conversion: a level or two apart.
        EXPECT_LT(MeanGreyDifference(frame, expected), 3.0) << "frame " << i;
    }
}
