// The live view of an MJPEG camera: its formats in the Video Format dialog,
// the live picture at the widget's size, snapshots at the camera's size taken
// from its newest JPEG frame.
#include "CameraFixture.h"
#include "CameraState.h"
#include "SimulatedCamera.h"
#include "VideoCameraDS.h"
#include "VideoFormatDlg.h"
#include "VideoWindow.h"

#include "WaitFor.h"

#include <QListWidget>

#include <gtest/gtest.h>

using namespace mivo;
using test::WaitFor;

namespace {

class MjpegLiveView : public test::CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        camera->setGeometry(0, 0, 400, 300);
        id = PlugSimulatedCamera();
        ASSERT_TRUE(WaitFor([&] { return camera->ReSerachDevice(); }));
        ASSERT_TRUE(camera->DeviceConnect());
    }
    // Chooses the row of the Video Format dialog captioned `caption`.
    bool ChooseInDialog(const QString& caption) {
        bool found = false;
        TVideoFormatDlg::QueuedAnswer() = [&](TVideoFormatDlg& dlg) {
            const auto items = dlg.FormatList->findItems(caption, Qt::MatchExactly);
            if (items.isEmpty()) return false;
            dlg.FormatList->setCurrentItem(items.front());
            found = true;
            return true;
        };
        const bool ok = camera->VideoFormatDlg();
        TVideoFormatDlg::QueuedAnswer() = nullptr;
        return ok && found;
    }
    bool WaitForFrames(std::uint64_t n) {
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
class MjpegFormats : public MjpegLiveView, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(MjpegFormats, ChosenInTheDialogShowLiveAndSnapAtFullSize) {
    const SizeCase c = GetParam();
    ASSERT_TRUE(ChooseInDialog(QString::fromLatin1(c.caption)));
    EXPECT_EQ(camera->Engine().SourceFormat()->mediaType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(CamState().BuiltVideoWidth, c.size.width());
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
