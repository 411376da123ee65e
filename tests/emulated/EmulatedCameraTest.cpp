// The camera engine on the emulated UVC camera (scripts/with-emulated-camera
// runs this program): discovery through udev, v4l2src streaming YUY2 and
// MJPG, the V4L2 controls (read back by v4l2-ctl from another process), the
// snapshot button through evdev and the faults a real camera shows. The
// cases share the one camera and run in order; the unplug comes last.
#include "CameraEngine.h"
#include "CameraProperties.h"
#include "DeviceList.h"
#include "MicrometerMarks.h"
#include "TestProfile.h"
#include "WaitFor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "EmulatedDevice.h"
#include <linux/videodev2.h>

#include <memory>

namespace mivo::test {
namespace {

// The row of the micrometer's base line: the row with the most dark pixels.
int BaseRow(const QImage& picture) {
    int best = 0, bestCount = -1;
    for (int y = 0; y < picture.height(); ++y) {
        int count = 0;
        for (int x = 0; x < picture.width(); ++x) count += qGray(picture.pixel(x, y)) < 130;
        if (count > bestCount) best = y, bestCount = count;
    }
    return best;
}

double MeanGrey(const QImage& picture) {
    double sum = 0;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4) sum += qGray(picture.pixel(x, y));
    return sum / ((picture.height() + 3) / 4) / ((picture.width() + 3) / 4);
}

class EmulatedCamera : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine = CreateGstCameraEngine().release();
        engine->StartDeviceMonitor();
    }
    static void TearDownTestSuite() {
        delete engine;
        engine = nullptr;
    }
    void TearDown() override { engine->Stop(); }

    // Starts the live picture of the emulated camera in a format and waits
    // for a few frames.
    void StartLive(const QString& mediaType, const QString& pixelFormat, int width, int height, int fps = 30) {
        ASSERT_TRUE(WaitFor([] { return !engine->Devices().isEmpty(); }));
        ASSERT_TRUE(engine->SelectSource(0));
        VideoFormat f;
        f.mediaType = mediaType, f.pixelFormat = pixelFormat, f.width = width, f.height = height;
        f.fps_num = fps, f.fps_den = 1;
        ASSERT_TRUE(engine->SetSourceFormat(f)) << mediaType.toStdString() << ' ' << width;
        QString error;
        ASSERT_TRUE(engine->Start(&error)) << error.toStdString();
        const auto first = engine->GrabbedFrames();
        ASSERT_TRUE(WaitFor([&] { return engine->GrabbedFrames() >= first + 3; }));
    }

    // The newest frame after the camera has certainly sent new ones.
    QImage FreshFrame() {
        const auto now = engine->GrabbedFrames();
        EXPECT_TRUE(WaitFor([&] { return engine->GrabbedFrames() >= now + 3; }));
        return engine->GrabFrame();
    }

    static CameraEngine* engine;
    TestProfile profile;
};
CameraEngine* EmulatedCamera::engine = nullptr;

TEST_F(EmulatedCamera, IsFoundThroughUdevWithItsPairAndName) {
    ASSERT_TRUE(WaitFor([] { return !engine->Devices().isEmpty(); }));
    const QList<CaptureDevice> devices = engine->Devices();
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices[0].friendlyName, QStringLiteral("Mivo-CAM: Mivo-CAM"));
    EXPECT_EQ(devices[0].devicePath, QStringLiteral("usb#vid_c0de&pid_0a01#Corvanta_Mivo-CAM_MV2301A0001#/dev/video0"));
    DeviceTables tables;
    EXPECT_TRUE(SearchDevices(devices, {CameraIdPair()}, tables));
    ASSERT_TRUE(engine->SelectSource(0));
    QStringList offered;
    for (const VideoFormat& f : engine->SourceFormats())
        offered << QStringLiteral("%1 %2 %3x%4").arg(f.mediaType, f.pixelFormat).arg(f.width).arg(f.height);
    EXPECT_TRUE(offered.contains(QStringLiteral("video/x-raw YUY2 1280x1024"))) << offered.join(',').toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("image/jpeg  2592x1944"))) << offered.join(',').toStdString();
}

// The micrometer measured in the grabbed picture: 101 marks over 1 mm, at
// 500 px per mm for a 640-wide frame (whatever the format carried it).
struct LiveCase {
    const char* mediaType;
    const char* pixelFormat;
    int width, height;
    int fps;  // uncompressed 1280 x 720 fits USB 2.0 only at 15
};
class EmulatedLive : public EmulatedCamera, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(EmulatedLive, ShowsTheMicrometerTrueToScale) {
    const LiveCase c = GetParam();
    StartLive(QString::fromLatin1(c.mediaType), QString::fromLatin1(c.pixelFormat), c.width, c.height, c.fps);
    const QImage frame = FreshFrame();
    ASSERT_EQ(frame.size(), QSize(c.width, c.height));
    const int row = BaseRow(frame) - 5 * c.width / 640;
    const std::vector<double> marks = MarkCentres(frame, row);
    ASSERT_EQ(marks.size(), 101u) << "row " << row;
    EXPECT_NEAR(marks.back() - marks.front(), 500.0 * c.width / 640, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Formats, EmulatedLive,
                         ::testing::Values(LiveCase{"video/x-raw", "YUY2", 640, 480, 30},
                                           LiveCase{"video/x-raw", "YUY2", 1280, 720, 15},
                                           LiveCase{"image/jpeg", "", 640, 480, 30},
                                           LiveCase{"image/jpeg", "", 1280, 1024, 30}));

TEST_F(EmulatedCamera, ControlsReachTheDeviceAndThePicture) {
    StartLive(QStringLiteral("video/x-raw"), QStringLiteral("YUY2"), 640, 480);
    std::unique_ptr<CameraControls> controls = engine->OpenControls();
    ASSERT_TRUE(controls);
    bool hasBrightness = false;
    for (const CameraControl& c : controls->List())
        if (c.id == V4L2_CID_BRIGHTNESS) hasBrightness = c.minimum == -64 && c.maximum == 64 && c.defaultValue == 0;
    EXPECT_TRUE(hasBrightness);
    const double before = MeanGrey(FreshFrame());
    ASSERT_TRUE(controls->Set(V4L2_CID_BRIGHTNESS, -40));
    EXPECT_EQ(ReadBack("brightness"), QStringLiteral("brightness: -40"));
    EXPECT_LT(MeanGrey(FreshFrame()), before - 40);
    ASSERT_TRUE(controls->Set(V4L2_CID_BRIGHTNESS, 0));
    // A short exposure time darkens the picture once exposure is manual.
    ASSERT_TRUE(controls->Set(V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL));
    ASSERT_TRUE(controls->Set(V4L2_CID_EXPOSURE_ABSOLUTE, 100));
    EXPECT_EQ(ReadBack("exposure_time_absolute"), QStringLiteral("exposure_time_absolute: 100"));
    EXPECT_LT(MeanGrey(FreshFrame()), before - 40);
    ASSERT_TRUE(controls->Set(V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_APERTURE_PRIORITY));
}

TEST_F(EmulatedCamera, SnapshotButtonPressesArriveThroughEvdev) {
    StartLive(QStringLiteral("video/x-raw"), QStringLiteral("YUY2"), 640, 480);
    QSignalSpy presses(engine, &CameraEngine::SnapshotButtonPressed);
    EXPECT_EQ(SendToCamera(QStringLiteral("click")), QStringLiteral("ok"));
    EXPECT_EQ(SendToCamera(QStringLiteral("press")), QStringLiteral("ok"));
    EXPECT_EQ(SendToCamera(QStringLiteral("release")), QStringLiteral("ok"));
    EXPECT_TRUE(WaitFor([&] { return presses.count() >= 2; }));
    QTest::qWait(300);
    EXPECT_EQ(presses.count(), 2);  // one per press, none per release
}

TEST_F(EmulatedCamera, CutOffJpegFrameIsDroppedAndCounted) {
    StartLive(QStringLiteral("image/jpeg"), QString(), 640, 480);
    const auto corrupt = engine->CorruptFrames();
    EXPECT_EQ(SendToCamera(QStringLiteral("cut")), QStringLiteral("ok"));
    EXPECT_TRUE(WaitFor([&] { return engine->CorruptFrames() == corrupt + 1; }));
    const QImage frame = FreshFrame();  // the picture goes on
    EXPECT_EQ(MarkCentres(frame, BaseRow(frame) - 5).size(), 101u);
}

TEST_F(EmulatedCamera, ReadErrorStopsTheStreamWithAMessage) {
    StartLive(QStringLiteral("video/x-raw"), QStringLiteral("YUY2"), 640, 480);
    QSignalSpy failed(engine, &CameraEngine::StreamFailed);
    EXPECT_EQ(SendToCamera(QStringLiteral("eio")), QStringLiteral("ok"));
    EXPECT_TRUE(WaitFor([&] { return failed.count() == 1; }));
    // The camera works again once started anew.
    QString error;
    EXPECT_TRUE(engine->Start(&error)) << error.toStdString();
}

// A camera that sends nothing for a while: the picture waits and goes on,
// and stopping in the middle does not hang.
TEST_F(EmulatedCamera, StallNeitherFailsNorHangs) {
    StartLive(QStringLiteral("video/x-raw"), QStringLiteral("YUY2"), 640, 480);
    QSignalSpy failed(engine, &CameraEngine::StreamFailed);
    EXPECT_EQ(SendToCamera(QStringLiteral("stall 1500")), QStringLiteral("ok"));
    QTest::qWait(300);
    const auto during = engine->GrabbedFrames();
    QTest::qWait(500);
    EXPECT_LE(engine->GrabbedFrames(), during + 1);  // nothing new while stalled
    EXPECT_TRUE(WaitFor([&] { return engine->GrabbedFrames() >= during + 5; }));
    EXPECT_EQ(failed.count(), 0);

    // On a real camera v4l2src waits in poll(), which stopping interrupts.
    // The emulated node always polls readable, so v4l2src waits inside
    // DQBUF and the stop lasts until the stall ends: bounded, not hung.
    EXPECT_EQ(SendToCamera(QStringLiteral("stall 2000")), QStringLiteral("ok"));
    QTest::qWait(300);
    QElapsedTimer stopping;
    stopping.start();
    engine->Stop();
    EXPECT_LT(stopping.elapsed(), 4000);
    EXPECT_EQ(engine->State(), GraphState::Stopped);
}

TEST_F(EmulatedCamera, UnplugStopsTheStreamAndReplugBringsTheCameraBack) {
    StartLive(QStringLiteral("video/x-raw"), QStringLiteral("YUY2"), 640, 480);
    QSignalSpy failed(engine, &CameraEngine::StreamFailed);
    QSignalSpy removed(engine, &CameraEngine::DeviceRemoved);
    QSignalSpy added(engine, &CameraEngine::DeviceAdded);
    EXPECT_EQ(SendToCamera(QStringLiteral("unplug")), QStringLiteral("ok"));
    EXPECT_TRUE(WaitFor([&] { return failed.count() == 1 && removed.count() == 1; }));
    EXPECT_TRUE(WaitFor([] { return engine->Devices().isEmpty(); }));
    EXPECT_EQ(SendToCamera(QStringLiteral("replug")), QStringLiteral("ok"));
    EXPECT_TRUE(WaitFor([&] { return added.count() == 1 && engine->Devices().size() == 1; }));
    StartLive(QStringLiteral("video/x-raw"), QStringLiteral("YUY2"), 640, 480);
}

// The camera goes while recording: the AVI is finished and plays.
TEST_F(EmulatedCamera, UnplugWhileRecordingLeavesAFinishedFile) {
    ASSERT_TRUE(WaitFor([] { return engine->Devices().size() == 1; }));
    ASSERT_TRUE(engine->SelectSource(0));
    VideoFormat f;
    f.mediaType = QStringLiteral("image/jpeg"), f.width = 640, f.height = 480, f.fps_num = 30, f.fps_den = 1;
    ASSERT_TRUE(engine->SetSourceFormat(f));
    QTemporaryDir dir;
    RecordingRequest request;
    request.fileName = dir.filePath(QStringLiteral("unplugged.avi"));
    QString error;
    ASSERT_TRUE(engine->StartRecording(request, &error)) << error.toStdString();
    ASSERT_TRUE(WaitFor([] { return engine->Recorded().written >= 10; }));
    QSignalSpy failed(engine, &CameraEngine::StreamFailed);
    QSignalSpy recordingFailed(engine, &CameraEngine::RecordingFailed);
    EXPECT_EQ(SendToCamera(QStringLiteral("unplug")), QStringLiteral("ok"));
    EXPECT_TRUE(WaitFor([&] { return failed.count() + recordingFailed.count() >= 1; }));
    EXPECT_FALSE(engine->IsRecording());
    EXPECT_TRUE(engine->OpenFile(request.fileName, &error)) << error.toStdString();
    EXPECT_GT(engine->Duration_ms(), 0);
    engine->Stop();
    EXPECT_EQ(SendToCamera(QStringLiteral("replug")), QStringLiteral("ok"));
    EXPECT_TRUE(WaitFor([] { return engine->Devices().size() == 1; }));
}

// Run beside a camera without exposure time (--without-control 0x009a0902):
// the exposure property is not offered (its button stays disabled), the
// others are.
TEST_F(EmulatedCamera, WithoutExposureTimeOnlyExposureIsWithheld) {
    ASSERT_TRUE(WaitFor([] { return !engine->Devices().isEmpty(); }));
    ASSERT_TRUE(engine->SelectSource(0));
    std::unique_ptr<CameraControls> controls = engine->OpenControls();
    ASSERT_TRUE(controls);
    const QList<CameraControl> list = controls->List();
    EXPECT_FALSE(CameraControlRange(list, kPropertyExposure));
    EXPECT_TRUE(ProcAmpRange(list, kPropertyBrightness));
    EXPECT_TRUE(ProcAmpRange(list, kPropertyContrast));
}

// Run beside two cameras (--second-camera 046d:0825): the other pair counts
// only once it is listed in Sys/CameraIds.txt.
TEST_F(EmulatedCamera, SecondCameraWithAnotherPairOnlyWhenListed) {
    ASSERT_TRUE(WaitFor([] { return engine->Devices().size() == 2; }));
    const QList<CaptureDevice> devices = engine->Devices();
    DeviceTables tables;
    ASSERT_TRUE(SearchDevices(devices, {CameraIdPair()}, tables));
    ASSERT_EQ(tables.Accepted().size(), 1);
    EXPECT_TRUE(tables.DevicePathList[tables.Accepted()[0]].contains(QStringLiteral("vid_c0de&pid_0a01")));

    QTemporaryDir sys;
    QFile ids(sys.filePath(kIdPairFileName));
    ASSERT_TRUE(ids.open(QIODevice::WriteOnly));
    ids.write("vid_046d pid_0825\n");
    ids.close();
    DeviceTables listed;
    ASSERT_TRUE(SearchDevices(devices, LoadIdPairTable(sys.path()), listed));
    EXPECT_EQ(listed.Accepted().size(), 2);
}

}  // namespace
}  // namespace mivo::test
