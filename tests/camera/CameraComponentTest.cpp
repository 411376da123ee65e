// The camera component over the real GStreamer pipeline with simulated
// cameras: discovery, hot-plug events, live preview, flipping, freezing and
// losing the camera while it previews.
#include "CameraFixture.h"
#include "SessionFixture.h"
#include "Micrometer.h"
#include "OverlayMix.h"
#include "SimulatedCamera.h"
#include "VideoCameraDS.h"
#include "VideoFormatDlg.h"
#include "VideoWindow.h"

#include "TestProfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <QThread>

#include "WaitFor.h"

#include <gtest/gtest.h>

using namespace mivo;

namespace {

using test::WaitFor;

// Vendor 1111 and product 2222 are not the accepted pair, so a session lists this camera but never
// accepts it.
SimulatedCameraSpec Foreign() {
    SimulatedCameraSpec s;
    s.friendlyName = QStringLiteral("Built-in Webcam");
    s.vendorId = QStringLiteral("1111");
    s.productId = QStringLiteral("2222");
    return s;
}

// The device events of a session (Fixture: SessionFixture) or of the camera
// component (CameraFixture), collected.
template <class Fixture>
class DeviceEvents : public Fixture {
protected:
    // The lambdas append to `events` in the order the session raises its signals. The tests
    // compare these lists to check event order.
    void SetUp() override {
        Fixture::SetUp();
        CameraSession* s = this->session;
        QObject::connect(s, &CameraSession::DeviceArrived, [this] { events << "arrived"; });
        QObject::connect(s, &CameraSession::DeviceNodesChanged, [this] { events << "nodes"; });
        QObject::connect(s, &CameraSession::DeviceRemoveComplete, [this, s] {
            events << "removed";
            // At the moment of removal this records whether preview had already stopped. The tests
            // see graph state 3 while previewing, 2 when frozen and 1 when disconnected.
            stoppedAtRemoval = s->GetFilterGraphState() != 3 && !s->PreviewRunning;
        });
    }
    // Plugs a camera and waits until the component has heard of it.
    int Plug(const SimulatedCameraSpec& spec = {}) {
        // A plug raises two events, "arrived" then "nodes", so the helper waits for two more
        // entries than it started with.
        const qsizetype before = events.size();
        const int id = PlugSimulatedCamera(spec);
        EXPECT_TRUE(WaitFor([&] { return events.size() >= before + 2; }));
        return id;
    }
    void Unplug(int id) {
        // An unplug also raises two events, "nodes" then "removed".
        const qsizetype before = events.size();
        UnplugSimulatedCamera(id);
        EXPECT_TRUE(WaitFor([&] { return events.size() >= before + 2; }));
    }
    // Counts from the current `Taken()` value, so frames delivered before the call do not satisfy
    // the wait.
    bool WaitForFrames(std::uint64_t n) {
        CameraEngine& engine = this->session->Engine();
        const std::uint64_t start = engine.Frames().Taken();
        return WaitFor([&] { return engine.Frames().Taken() >= start + n; });
    }

    QStringList events;
    bool stoppedAtRemoval = false;
};

using CameraSessionDevices = DeviceEvents<test::SessionFixture>;

class CameraComponent : public DeviceEvents<test::CameraFixture> {
protected:
    void SetUp() override {
        DeviceEvents::SetUp();
        // The tests below rely on this 400 x 300 size: default size, widget frame size, overlay
        // size and `MeasureBackground` size.
        camera->setGeometry(0, 64, 400, 300);
    }
};

}  // namespace

TEST_F(CameraComponent, DefaultsOfANewComponent) {
    EXPECT_EQ(camera->size(), QSize(400, 300));
    EXPECT_EQ(session->FlipMode, 3);
    EXPECT_EQ(camera->JpegQuality, 90);
    EXPECT_FALSE(session->GraphConnected);
    EXPECT_TRUE(session->LiveView);
    EXPECT_EQ(camera->IdPairs().front(), CameraIdPair());
    EXPECT_EQ(camera->GetFilterGraphState(), 1);
    EXPECT_FALSE(camera->SearchDevicesAgain());
    QStringList items;
    // Each entry is `objectName:data`. The separator at index 4 still carries data 4, so the
    // numbering has no gap.
    for (QAction* a : camera->PlayerMenu->actions()) items << a->objectName() + QLatin1Char(':') + a->data().toString();
    EXPECT_EQ(items, (QStringList{"PopupVideoPlay:0", "PopupVideoPause:1", "PopupVideoStop:2", "PopupVideoRePlay:3",
                                  "PopupVideoDash1:4", "PopupVideoExit:5"}));
    EXPECT_TRUE(camera->PlayerMenu->actions()[4]->isSeparator());
}

TEST_F(CameraSessionDevices, PlugAndUnplugRaiseTheDeviceEventsInOrder) {
    const int id = Plug();
    EXPECT_EQ(events, (QStringList{"arrived", "nodes"}));
    EXPECT_TRUE(session->SearchDevice());
    Unplug(id);
    EXPECT_EQ(events, (QStringList{"arrived", "nodes", "nodes", "removed"}));
    EXPECT_FALSE(session->SearchDevice());
}

// A session started after the camera is already plugged finds it through `SearchDevice`, without
// any `DeviceArrived` event.
TEST_F(CameraSessionDevices, CamerasAlreadyPluggedAreListedWithoutEvents) {
    const int id = PlugSimulatedCamera();
    auto second = std::make_unique<CameraSession>(CreateGstCameraEngine());
    second->StartDeviceMonitor();
    EXPECT_TRUE(second->SearchDevice());
    EXPECT_EQ(second->Tables.DevicePathList[0], SimulatedCameraPath(id));
    bool heard = false;
    QObject::connect(second.get(), &CameraSession::DeviceArrived, [&] { heard = true; });
    // The predicate never holds, so this only passes time while queued messages are delivered.
    WaitFor([] { return false; }, 100);  // let pending bus messages through
    EXPECT_FALSE(heard);
}

// Plugs three cameras: ours at index 0, the foreign one at 1, and an unnamed one with our ids at
// 2. Only 0 and 2 are listed. The unnamed camera gets the default name with its index appended,
// and the last accepted index, 2, is selected.
TEST_F(CameraSessionDevices, DevicesMenuListsAcceptedCamerasOnlyLastSelected) {
    Plug();
    Plug(Foreign());
    SimulatedCameraSpec unnamed;
    unnamed.friendlyName.clear();
    Plug(unnamed);
    ASSERT_TRUE(session->SearchDevice());
    const auto items = session->DeviceMenuItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].first, QStringLiteral("Simulated Microscope Camera # 0"));
    EXPECT_EQ(items[1].first, QStringLiteral("USB Video Device # 2"));
    EXPECT_EQ(items[1].second, 2);
    EXPECT_EQ(session->Tables.SelectedDevice, 2);
}

// `DeviceCount` counts every device, accepted or not. When nothing is accepted, the earlier
// selection of 7 is left untouched.
TEST_F(CameraSessionDevices, ForeignCameraOnlyFindsNothingAndKeepsSelection) {
    Plug(Foreign());
    session->Tables.SelectedDevice = 7;
    EXPECT_FALSE(session->SearchDevice());
    EXPECT_EQ(session->Tables.DeviceCount, 1);
    EXPECT_EQ(session->Tables.SelectedDevice, 7);
    EXPECT_FALSE(session->Tables.HasDevice);
}

// `kMaxDevices` foreign cameras fill every slot, so our camera, plugged after them, is beyond the
// count. Once the first foreign one leaves, ours moves into the last slot, index `kMaxDevices -
// 1`.
TEST_F(CameraSessionDevices, MoreThan32DevicesAreIgnoredSafely) {
    const int first = PlugSimulatedCamera(Foreign());
    for (int i = 1; i < kMaxDevices; ++i) PlugSimulatedCamera(Foreign());
    PlugSimulatedCamera();  // device 33: our camera, no slot left
    ASSERT_TRUE(WaitFor([&] { return session->Engine().Devices().size() == kMaxDevices + 1; }));
    EXPECT_FALSE(session->SearchDevice());
    EXPECT_EQ(session->Tables.DeviceCount, kMaxDevices);
    // A slot frees up: now it is found.
    UnplugSimulatedCamera(first);
    ASSERT_TRUE(WaitFor([&] { return session->Engine().Devices().size() == kMaxDevices; }));
    EXPECT_TRUE(session->SearchDevice());
    EXPECT_EQ(session->Tables.SelectedDevice, kMaxDevices - 1);
}

// After connecting, `MeasureBackground` takes the widget's size. The snapshot stays at the
// camera's 640 x 480 in `Format_BGR888`.
TEST_F(CameraComponent, ConnectShowsTheLiveMicrometerAt640x480) {
    Plug(SimulatedCameraSpec{});
    ASSERT_TRUE(camera->SearchDevicesAgain());
    ASSERT_TRUE(camera->DeviceConnect());
    EXPECT_TRUE(session->GraphConnected);
    EXPECT_EQ(camera->GetFilterGraphState(), 3);
    EXPECT_FALSE(camera->MeasureBackground.isNull());
    EXPECT_EQ(camera->MeasureBackground.size(), camera->size());
    ASSERT_TRUE(WaitForFrames(3));
    // The widget gets frames at its own size; the snapshot the camera's.
    EXPECT_EQ(camera->VideoWindow->CurrentFrame().size(), camera->size());
    QImage frame;
    ASSERT_TRUE(camera->VideoSnapShot(frame));
    EXPECT_EQ(frame.size(), QSize(640, 480));
    EXPECT_EQ(frame.format(), QImage::Format_BGR888);
    EXPECT_EQ(session->Measure().VideoWidth, 640);
    EXPECT_EQ(session->FormatHeight, 480);
    ASSERT_TRUE(camera->GetResolution());
    // The 101 marks of the scale are in the picture: some row just above the
    // base line (which drifts a little) crosses all of them.
    int mostDark = 0;
    // Scans rows within `kDriftAmplitude_px` of row 240 and counts pixels with grey below 100. A
    // row that is at least half dark (320 of 640) is taken to be the base line and skipped. Any
    // other row must cross all 101 scale marks.
    for (int y = 240 - kDriftAmplitude_px; y < 240 + kDriftAmplitude_px; ++y) {
        int dark = 0;
        for (int x = 0; x < frame.width(); ++x) dark += qGray(frame.pixel(x, y)) < 100;
        if (dark < frame.width() / 2) mostDark = std::max(mostDark, dark);  // not the base line itself
    }
    EXPECT_GE(mostDark, 101);
    camera->DeviceDisConnect();
    EXPECT_FALSE(session->GraphConnected);
    EXPECT_TRUE(camera->MeasureBackground.isNull());
    EXPECT_EQ(camera->GetFilterGraphState(), 1);
}

// Picks the raw 1280-wide format. It must be 1280 x 1024, and applying it sets `ResizePending`. A
// fresh `Connect` after `Disconnect` goes back to 640 wide, not to the last applied format.
TEST_F(CameraSessionDevices, ReconnectReturnsTo640x480AfterAnotherFormat) {
    Plug();
    ASSERT_TRUE(session->SearchDevice());
    ASSERT_TRUE(session->Connect());
    VideoFormat big;
    for (const VideoFormat& f : session->GetVideoFormats())
        if (f.width == 1280 && f.mediaType == QLatin1String("video/x-raw")) big = f;
    ASSERT_EQ(big.height, 1024);
    ASSERT_TRUE(session->ApplyVideoFormat(big));
    EXPECT_EQ(session->BuiltVideoWidth, 1280);
    EXPECT_TRUE(session->Measure().ResizePending);
    ASSERT_TRUE(WaitFor([&] { return session->GetStreamImage().width() == 1280; }));
    session->Disconnect();
    ASSERT_TRUE(session->Connect());
    EXPECT_EQ(session->Measure().VideoWidth, 640);
}

struct FailCase {
    const char* what;
    SimulatedCameraSpec spec;
};
// Each parameter is a camera that must fail to connect and leave graph state 1, no graph and no
// measuring background.
class ConnectFails : public CameraComponent, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ConnectFails, AndLeavesNothingRunning) {
    Plug(GetParam().spec);
    ASSERT_TRUE(camera->SearchDevicesAgain());
    EXPECT_FALSE(camera->DeviceConnect()) << GetParam().what;
    EXPECT_FALSE(session->GraphConnected);
    EXPECT_EQ(camera->GetFilterGraphState(), 1);
    EXPECT_TRUE(camera->MeasureBackground.isNull());
}

// Neither the raw sizes nor the JPEG formats include 640 x 480, so the connect path has no format
// to start at.
SimulatedCameraSpec Without640() {
    SimulatedCameraSpec s;
    s.sizes = {{1280, 1024}, {1920, 1080}};
    s.jpegFormats = {{{1280, 720}, 30}};
    return s;
}
SimulatedCameraSpec Busy() {
    SimulatedCameraSpec s;
    s.busy = true;
    return s;
}
INSTANTIATE_TEST_SUITE_P(Cases, ConnectFails,
                         ::testing::Values(FailCase{"no 640x480 format", Without640()},
                                           FailCase{"opened by another program", Busy()}));

TEST_F(CameraSessionDevices, ConnectWithoutAnyDeviceFails) {
    EXPECT_FALSE(session->SearchDevice());
    EXPECT_FALSE(session->Connect());
}

struct FlipCase {
    int mode;
    bool accepted;
    int stored;
    QRgb topLeft;  // colour seen at the widget's top-left corner
};
class FlipModes : public CameraComponent, public ::testing::WithParamInterface<FlipCase> {};

// Starts each case from mode 3 with a 2 x 2 picture: red and green on top, blue and yellow below.
// Mode 3 leaves red at top-left, 0 shows green, 1 shows yellow and 2 shows blue. Modes 5 and -1
// are rejected and mode 3 stays.
TEST_P(FlipModes, TurnThePaintedPicture) {
    const FlipCase c = GetParam();
    camera->SetFlipMode(3);
    QImage quad(2, 2, QImage::Format_RGB32);
    quad.setPixel(0, 0, 0xFF0000);
    quad.setPixel(1, 0, 0x00FF00);
    quad.setPixel(0, 1, 0x0000FF);
    quad.setPixel(1, 1, 0xFFFF00);
    camera->VideoWindow->SetFrame(quad);
    EXPECT_EQ(camera->SetFlipMode(c.mode), c.accepted);
    EXPECT_EQ(session->FlipMode, c.stored);
    // Pixel (5, 5) of the grabbed widget lies inside the top-left quarter of the scaled 2 x 2
    // picture.
    const QImage shown = camera->VideoWindow->grab().toImage();
    EXPECT_EQ(shown.pixel(5, 5) & 0xFFFFFF, c.topLeft);
}

INSTANTIATE_TEST_SUITE_P(Modes, FlipModes,
                         ::testing::Values(FlipCase{0, true, 0, 0x00FF00}, FlipCase{1, true, 1, 0xFFFF00},
                                           FlipCase{2, true, 2, 0x0000FF}, FlipCase{3, true, 3, 0xFF0000},
                                           FlipCase{5, false, 3, 0xFF0000}, FlipCase{-1, false, 3, 0xFF0000}));

TEST_F(CameraComponent, FlipModeIsKeptAcrossAReconnect) {
    Plug();
    ASSERT_TRUE(camera->SearchDevicesAgain());
    // The mode is set before connecting and must reach the video window that the connect sets up.
    ASSERT_TRUE(camera->SetFlipMode(0));
    ASSERT_TRUE(camera->DeviceConnect());
    EXPECT_EQ(camera->VideoWindow->FlipMode(), 0);
}

TEST_F(CameraComponent, OverlayIsMixedOverTheLivePicture) {
    QImage frame(40, 30, QImage::Format_RGB32);
    frame.fill(Qt::black);
    camera->VideoWindow->SetFrame(frame);
    // The overlay matches the 400 x 300 widget, with a red row at y 150 on white. The red row
    // covers the black picture. White pixels leave the picture showing, as (200, 100) must stay
    // black.
    QImage overlay(400, 300, QImage::Format_BGR888);
    overlay.fill(Qt::white);
    for (int x = 0; x < 400; ++x) overlay.setPixel(x, 150, qRgb(255, 0, 0));
    camera->SetOverlay(overlay, 1.0f);
    const QImage shown = camera->VideoWindow->grab().toImage();
    EXPECT_EQ(shown.pixel(200, 150) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown.pixel(200, 100) & 0xFFFFFF, 0x000000u);
    // Clearing the overlay must bring back the black picture under the former red row.
    camera->VMRBitmap_Clear();
    EXPECT_EQ(camera->VideoWindow->grab().toImage().pixel(200, 150) & 0xFFFFFF, 0x000000u);
}

TEST_F(CameraComponent, FreezeOnTheShownFrameAndRelease) {
    Plug();
    ASSERT_TRUE(camera->SearchDevicesAgain());
    ASSERT_TRUE(camera->DeviceConnect());
    ASSERT_TRUE(WaitForFrames(2));
    // Delivers queued frames and repaints, so the widget has shown a frame to freeze on.
    QCoreApplication::processEvents();
    camera->VideoWindow->repaint();
    // Freezing on the shown frame puts the still at the camera's 640 x 480. The ruler is moved
    // onto the video window while frozen and back onto the component after `FilterGraph_Play`.
    ASSERT_TRUE(camera->FilterGraph_Pause(false, QString()));
    EXPECT_EQ(camera->GetFilterGraphState(), 2);
    EXPECT_TRUE(camera->StillImage->isVisible());
    EXPECT_EQ(camera->StillImage->Picture().size(), QSize(640, 480));
    EXPECT_EQ(camera->RulerImage->parentWidget(), camera->VideoWindow);
    EXPECT_EQ(camera->Measure().VideoWidth, 640);

    ASSERT_TRUE(camera->FilterGraph_Play());
    EXPECT_EQ(camera->GetFilterGraphState(), 3);
    EXPECT_FALSE(camera->StillImage->isVisible());
    EXPECT_EQ(camera->RulerImage->parentWidget(), camera);
    EXPECT_TRUE(WaitForFrames(2));
}

TEST_F(CameraComponent, FreezeOnFiles) {
    Plug();
    ASSERT_TRUE(camera->SearchDevicesAgain());
    ASSERT_TRUE(camera->DeviceConnect());
    QTemporaryDir dir;
    QImage bmp(320, 200, QImage::Format_RGB888);
    bmp.fill(Qt::green);
    // The mixed-case `.Bmp` extension must still load as a bitmap. Pausing on it makes the
    // measurement take the file's 320 x 200, and playing returns it to 640.
    const QString bmpPath = dir.path() + QStringLiteral("/pic.Bmp");
    ASSERT_TRUE(bmp.save(bmpPath, "BMP"));
    const QString pngPath = dir.path() + QStringLiteral("/pic.png");
    ASSERT_TRUE(bmp.save(pngPath, "PNG"));
    const QString badJpg = dir.path() + QStringLiteral("/bad.jpg");
    QFile bad(badJpg);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("garbage");
    bad.close();

    ASSERT_TRUE(camera->FilterGraph_Pause(true, bmpPath));
    EXPECT_EQ(camera->Measure().VideoWidth, 320);
    EXPECT_EQ(camera->Measure().VideoHeight, 200);
    ASSERT_TRUE(camera->FilterGraph_Play());
    EXPECT_EQ(camera->Measure().VideoWidth, 640);

    // Another extension loads nothing: the previous still with its size.
    ASSERT_TRUE(camera->FilterGraph_Pause(true, pngPath));
    EXPECT_EQ(camera->StillImage->Picture().size(), QSize(320, 200));
    EXPECT_EQ(camera->Measure().VideoWidth, 320);
    ASSERT_TRUE(camera->FilterGraph_Play());

    // A file that cannot be decoded: the picture runs on.
    EXPECT_FALSE(camera->FilterGraph_Pause(true, badJpg));
    EXPECT_EQ(camera->GetFilterGraphState(), 3);
}

// `stoppedAtRemoval` must already be true when "removed" arrives. `PreviewLost` gives a reason,
// and the shown frame is cleared. A later `DeviceDisConnect` must still work.
TEST_F(CameraComponent, UnplugWhilePreviewingStopsBeforeTheRemovalEvent) {
    const int id = Plug();
    ASSERT_TRUE(camera->SearchDevicesAgain());
    ASSERT_TRUE(camera->DeviceConnect());
    ASSERT_TRUE(WaitForFrames(2));
    QString lost;
    QObject::connect(camera, &TVideoCameraDS::PreviewLost, [&](const QString& why) { lost = why; });
    Unplug(id);
    EXPECT_TRUE(stoppedAtRemoval);
    EXPECT_FALSE(lost.isEmpty());
    EXPECT_FALSE(camera->SearchDevicesAgain());
    EXPECT_TRUE(camera->VideoWindow->CurrentFrame().isNull());
    camera->DeviceDisConnect();
    EXPECT_FALSE(session->GraphConnected);
}

TEST_F(CameraSessionDevices, SnapshotButtonOfTheConnectedCameraOnly) {
    const int ours = Plug();
    const int other = Plug();
    session->Tables.SelectedDevice = 0;
    ASSERT_TRUE(session->SearchDevice());
    // `SearchDevice` selects the last accepted camera, so the selection is set back to 0 to
    // connect the first one.
    session->Tables.SelectedDevice = 0;
    ASSERT_TRUE(session->Connect());
    int presses = 0;
    QObject::connect(session, &CameraSession::StillButtonPressed, [&] { ++presses; });
    PressSimulatedSnapshotButton(other);
    EXPECT_EQ(presses, 0);
    // Only the connected camera's button raises `StillButtonPressed`. The other camera's press
    // counted nothing.
    PressSimulatedSnapshotButton(ours);
    EXPECT_EQ(presses, 1);
}

TEST_F(CameraComponent, PictureChangesWithTheCameraControls) {
    const int id = Plug();
    ASSERT_TRUE(camera->SearchDevicesAgain());
    ASSERT_TRUE(camera->DeviceConnect());
    ASSERT_TRUE(WaitForFrames(2));
    const int before = qGray(camera->VideoWindow->CurrentFrame().pixel(20, 20));
    ASSERT_TRUE(SetSimulatedControl(id, kControlBrightness, -40));
    EXPECT_EQ(GetSimulatedControl(id, kControlBrightness), -40);
    // Brightness -40 must lower the grey of pixel (20, 20) by more than 20 levels from its earlier
    // value.
    ASSERT_TRUE(WaitFor([&] { return qGray(camera->VideoWindow->CurrentFrame().pixel(20, 20)) < before - 20; }));
}

// `image/jpeg` is named MJPG. A rate of 30000/1001 prints as 29.97, and a rate of 0 drops the fps
// part.
TEST(VideoFormatCaption, NamesKindSizeAndRate) {
    EXPECT_EQ(VideoFormatCaption({"video/x-raw", "YUY2", 1280, 1024, 30, 1}),
              QStringLiteral("YUY2 1280 x 1024, 30 fps"));
    EXPECT_EQ(VideoFormatCaption({"image/jpeg", "", 1920, 1080, 30000, 1001}),
              QStringLiteral("MJPG 1920 x 1080, 29.97 fps"));
    EXPECT_EQ(VideoFormatCaption({"video/x-raw", "NV12", 640, 480, 0, 1}), QStringLiteral("NV12 640 x 480"));
}

TEST_F(CameraComponent, VideoFormatDialogRebuildsWithTheChosenFormat) {
    EXPECT_FALSE(camera->VideoFormatDlg());  // not connected
    Plug();
    ASSERT_TRUE(camera->SearchDevicesAgain());
    ASSERT_TRUE(camera->DeviceConnect());
    // A new picture size asks whether the rulers are shown, to redraw them.
    int rulersAsked = 0;
    // Both hooks capture locals by reference. They are reset to `nullptr` before the test ends, so
    // nothing calls them after those locals are gone.
    camera->RulerToolBarVisible = [&] {
        ++rulersAsked;
        return false;
    };
    QStringList offered;
    camera->Answers.VideoFormat = [&](TVideoFormatDlg& dlg) {
        for (int i = 0; i < dlg.FormatList->count(); ++i) offered << dlg.FormatList->item(i)->text();
        // Row 1 of the offered list, raw formats first, is YUY2 1280 x 1024. The rebuild must use
        // that size.
        dlg.FormatList->setCurrentRow(1);
        return true;
    };
    const bool ok = camera->VideoFormatDlg();
    camera->Answers.VideoFormat = nullptr;
    ASSERT_TRUE(ok);
    EXPECT_EQ(offered, (QStringList{"YUY2 640 x 480, 30 fps", "YUY2 1280 x 1024, 30 fps", "YUY2 1920 x 1080, 30 fps",
                                    "MJPG 640 x 480, 30 fps", "MJPG 1280 x 720, 30 fps", "MJPG 1920 x 1080, 30 fps",
                                    "MJPG 2592 x 1944, 15 fps"}));
    EXPECT_EQ(session->BuiltVideoWidth, 1280);
    EXPECT_EQ(session->FormatHeight, 1024);
    // The new size asks for the ruler visibility exactly once. With the rulers reported hidden, no
    // scale redraw stays pending.
    EXPECT_EQ(rulersAsked, 1);
    EXPECT_FALSE(camera->Measure().ScaleRedrawPending);
    EXPECT_EQ(camera->GetFilterGraphState(), 3);

    // Cancel keeps the current format and the picture runs on.
    camera->Answers.VideoFormat = [](TVideoFormatDlg&) { return false; };
    // Cancelling still returns true, keeps the 1280-wide format and does not ask about the rulers
    // again.
    const bool again = camera->VideoFormatDlg();
    camera->Answers.VideoFormat = nullptr;
    EXPECT_TRUE(again);
    EXPECT_EQ(session->BuiltVideoWidth, 1280);
    EXPECT_EQ(rulersAsked, 1);
    EXPECT_FALSE(camera->Measure().ScaleRedrawPending);
    camera->RulerToolBarVisible = nullptr;
}
