// The colours of recordings: a recording, decoded as a player decodes it,
// shows the colours of the live picture, whatever compressor wrote it and
// whether the camera sends YUY2 or JPEG frames.
#include "CameraFixture.h"
#include "AviFrameReader.h"
#include "CompressorDlg.h"
#include "Compressors.h"
#include "SimulatedCamera.h"
#include "VideoCameraDS.h"
#include "VideoFormatDlg.h"

#include "WaitFor.h"

#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace mivo;
using test::WaitFor;

namespace {

// Per channel (red, green, blue): the level below which `share` of the
// picture's pixels lie. The median is the micrometer's bright field; a low
// share finds its dark marks.
std::array<int, 3> Percentile(const QImage& picture, double share) {
    std::array<std::array<int, 256>, 3> counts{};
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* p = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            for (int c = 0; c < 3; ++c) ++counts[c][p[3 * x + c]];
    }
    const double wanted = share * rgb.width() * rgb.height();
    std::array<int, 3> out{};
    for (int c = 0; c < 3; ++c) {
        double seen = 0;
        int level = 0;
        while (level < 255 && (seen += counts[c][level]) < wanted) ++level;
        out[c] = level;
    }
    return out;
}

// The largest difference of a channel between two colours.
int Apart(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    int most = 0;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a[c] - b[c]));
    return most;
}

std::string Shown(const std::array<int, 3>& c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

class RecordingColours : public test::CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        PlugSimulatedCamera();
        ASSERT_TRUE(WaitFor([&] { return camera->SearchDevicesAgain(); }));
        ASSERT_TRUE(camera->DeviceConnect());
        camera->Answers.CompressorConfig = [](TCompressorConfigDlg& dlg) { dlg.accept(); };
    }
    void TearDown() override {
        camera->Answers.CompressorConfig = nullptr;
        CameraFixture::TearDown();
    }
    // Chooses the row of the Video Format dialog captioned `caption`.
    bool ChooseFormat(const QString& caption) {
        bool found = false;
        camera->Answers.VideoFormat = [&](TVideoFormatDlg& dlg) {
            const auto items = dlg.FormatList->findItems(caption, Qt::MatchExactly);
            if (items.isEmpty()) return false;
            dlg.FormatList->setCurrentItem(items.front());
            found = true;
            return true;
        };
        const bool ok = camera->VideoFormatDlg();
        camera->Answers.VideoFormat = nullptr;
        return ok && found;
    }
    // The live picture at the camera's size, as a snapshot takes it.
    QImage LivePicture() {
        const std::uint64_t start = camera->Engine().Frames().Taken();
        if (!WaitFor([&] { return camera->Engine().Frames().Taken() >= start + 3; })) return {};
        QImage snapshot;
        return camera->VideoSnapShot(snapshot) ? snapshot : QImage();
    }

    QTemporaryDir dir;
};

// ---- The simulated camera ----------------------------------------------------

// Its JPEG frames are full range, its YUY2 frames video range: both show the
// same micrometer in the same colours.
TEST_F(RecordingColours, TheCamerasJpegAndYuy2FramesShowTheSameColours) {
    const QImage yuy2 = LivePicture();
    ASSERT_FALSE(yuy2.isNull());
    ASSERT_TRUE(ChooseFormat(QStringLiteral("MJPG 640 x 480, 30 fps")));
    const QImage jpeg = LivePicture();
    ASSERT_FALSE(jpeg.isNull());
    const auto fieldYuy2 = Percentile(yuy2, 0.5), fieldJpeg = Percentile(jpeg, 0.5);
    EXPECT_LE(Apart(fieldYuy2, fieldJpeg), 6) << "field: YUY2 " << Shown(fieldYuy2) << ", JPEG " << Shown(fieldJpeg);
    const auto marksYuy2 = Percentile(yuy2, 0.002), marksJpeg = Percentile(jpeg, 0.002);
    EXPECT_LE(Apart(marksYuy2, marksJpeg), 8) << "marks: YUY2 " << Shown(marksYuy2) << ", JPEG " << Shown(marksJpeg);
}

// ---- Recordings per compressor -----------------------------------------------

struct ColourCase {
    const char* name;
    const char* format;      // caption in the Video Format dialog
    const char* compressor;  // long name; empty: the camera's frames as delivered
};

class RecordingColoursWith : public RecordingColours, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(RecordingColoursWith, TheFileDecodesToTheLivePicturesColours) {
    const ColourCase& c = GetParam();
    ASSERT_TRUE(ChooseFormat(QString::fromLatin1(c.format)));
    if (*c.compressor) {
        const QList<VideoCompressor> all = VideoCompressors();
        const auto it = std::find_if(all.begin(), all.end(), [&](const VideoCompressor& v) {
            return v.longName == QLatin1String(c.compressor);
        });
        ASSERT_NE(it, all.end()) << "not installed: " << c.compressor;
        camera->SetCompressorIndex(int(it - all.begin()) + 1);
    }
    const QImage live = LivePicture();
    ASSERT_FALSE(live.isNull());

    const QString file = dir.filePath(QStringLiteral("colours.avi"));
    ASSERT_TRUE(camera->VideoCaptureAvi(file)) << session->LastRecordingError.toStdString();
    ASSERT_TRUE(WaitFor([&] { return camera->Engine().Recorded().written >= 8; }));
    ASSERT_TRUE(camera->VideoCaptureAviStop());

    AviFrameReader reader;
    QImage played;
    ASSERT_TRUE(reader.GetAviFrame(file, &played, 5)) << reader.LastError().toStdString();
    ASSERT_EQ(played.size(), live.size());
    // The bright field and the dark marks: a file played as the wrong range
    // comes out brighter and clipped, or greyer.
    const auto fieldLive = Percentile(live, 0.5), fieldPlayed = Percentile(played, 0.5);
    EXPECT_LE(Apart(fieldLive, fieldPlayed), 4) << "field: live " << Shown(fieldLive) << ", played "
                                                << Shown(fieldPlayed);
    const auto marksLive = Percentile(live, 0.002), marksPlayed = Percentile(played, 0.002);
    EXPECT_LE(Apart(marksLive, marksPlayed), 12) << "marks: live " << Shown(marksLive) << ", played "
                                                 << Shown(marksPlayed);
}

constexpr const char* kMjpg = "MJPG 640 x 480, 30 fps";
constexpr const char* kYuy2 = "YUY2 640 x 480, 30 fps";

INSTANTIATE_TEST_SUITE_P(
    Compressors, RecordingColoursWith,
    ::testing::Values(ColourCase{"MjpgAsDelivered", kMjpg, ""},
                      ColourCase{"MjpgThroughMpeg4", kMjpg, "libav MPEG-4 part 2 encoder"},
                      ColourCase{"MjpgThroughHuffyuv", kMjpg, "libav Huffyuv / HuffYUV encoder"},
                      ColourCase{"MjpgThroughJpegEncoder", kMjpg, "JPEG image encoder"},
                      ColourCase{"MjpgThroughMotionJpeg", kMjpg, "libav MJPEG (Motion JPEG) encoder"},
                      ColourCase{"MjpgThroughPng", kMjpg, "PNG image encoder"},
                      ColourCase{"Yuy2AsDelivered", kYuy2, ""},
                      ColourCase{"Yuy2ThroughMpeg4", kYuy2, "libav MPEG-4 part 2 encoder"},
                      ColourCase{"Yuy2ThroughHuffyuv", kYuy2, "libav Huffyuv / HuffYUV encoder"},
                      ColourCase{"Yuy2ThroughJpegEncoder", kYuy2, "JPEG image encoder"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
