// The controller with the fake camera, settings in memory, a recording tray
// and a recording peer: ticks, menu commands and the zoom window's operations.
#include "FakeCamera.h"
#include "TrayController.h"
#include "TrayFakes.h"
#include "WaitFor.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace camtray;
using namespace camtray::test;
using Write = FakeCamera::Write;

namespace {

// Both of the controller's camera roles are taken by the same fake, so a test sets presence,
// capture and values in one place and reads every write from it.
class TrayControllerTest : public testing::Test {
protected:
    // Display selection 0, under which both plug-in and capture balloons are expected; a value of
    // 2 gives plug-in balloons only, as a later test notes.
    MemorySettings settings{0};
    FakeCamera camera;
    RecordingTray tray;
    RecordingPeer peer;
    TrayController controller{settings, camera, camera, tray, &peer, Lang::English};
};

}  // namespace

// Balloons go 1, 2, 2, 4 over the ticks: the capture balloon comes once over two capturing ticks,
// and replugging a camera that still captures brings both balloons back.
TEST_F(TrayControllerTest, ShowsPresenceOnEveryTickAndBalloonsOncePerPlugInAndCapture) {
    controller.Tick();
    ASSERT_EQ(tray.Icons.size(), 1u);
    EXPECT_TRUE(tray.Icons[0].Add);
    EXPECT_TRUE(tray.Icons[0].Connected);
    EXPECT_EQ(tray.Icons[0].ToolTip, "USB Microscope Camera:Connected");
    EXPECT_EQ(tray.Balloons, std::vector<QString>{"Web Camera is plugged in"});

    camera.Capturing = true;
    controller.Tick();
    controller.Tick();
    EXPECT_EQ(tray.Balloons.back(), "Web Camera starts to capture");
    EXPECT_EQ(tray.Balloons.size(), 2u);

    camera.Present = false;  // unplugged: shown as such, and the balloon re-armed
    controller.Tick();
    EXPECT_FALSE(tray.Icons.back().Connected);
    // An existing icon is updated, not added again, and the menu shrinks to its one Exit entry.
    EXPECT_FALSE(tray.Icons.back().Add);
    EXPECT_EQ(tray.Icons.back().ToolTip, "Disconnected");
    EXPECT_EQ(controller.Menu().Entries.size(), 1u);  // Exit only

    camera.Present = true;
    controller.Tick();
    EXPECT_EQ(tray.Balloons.size(), 4u);
    EXPECT_EQ(tray.Balloons[2], "Web Camera is plugged in");
}

// A file that stays without a readable display selection ends camtray on the
// second tick, saying so; one such read (an editor rewriting the file)
// keeps the settings read last.
TEST(TrayControllerEnd, EndsWhenTheDisplaySelectionStaysGoneOrUnreadable) {
    // Removed, empty, not a number, negative, and too large for 32 bits: each one has to end
    // camtray in the same way.
    for (const char* value : {"<removed>", "", "none", "-1", "0x1FFFFFFFF"}) {
        SCOPED_TRACE(value);
        MemorySettings settings{2};
        FakeCamera camera;
        RecordingTray tray;
        TrayController controller{settings, camera, camera, tray, nullptr, Lang::English};
        QSignalSpy quit(&controller, &TrayController::QuitRequested);
        // Start reads good settings, so nothing ends yet.
        controller.Start();
        EXPECT_EQ(quit.count(), 0);
        if (value == std::string("<removed>")) {
            settings.RemoveMain("DisplaySelection");
            // Here no Tick is called: both bad reads come from the controller's own timer, which
            // WaitFor lets run.
            ASSERT_TRUE(mivo::test::WaitFor([&] { return quit.count() > 0; }));  // by the timer alone
        } else {
            settings.SetMain("DisplaySelection", value);
            controller.Tick();
            // The first bad read keeps the settings read last.
            EXPECT_EQ(quit.count(), 0);
            controller.Tick();
        }
        EXPECT_EQ(quit.count(), 1);
        EXPECT_EQ(tray.Removed, 1);
        // Code 0, because the settings had worked until then.
        EXPECT_EQ(controller.ExitCode(), 0);  // it worked until the settings went
        ASSERT_EQ(tray.Notices.size(), 1u);
        EXPECT_TRUE(tray.Notices[0].startsWith("camtray has ended")) << qPrintable(tray.Notices[0]);
        const size_t icons = tray.Icons.size();
        // Once ended, ticks change nothing: no new icon and no second quit.
        controller.Tick();
        EXPECT_EQ(tray.Icons.size(), icons);
        EXPECT_EQ(quit.count(), 1);
    }
}

// One bad read in a row is forgiven; after a good read it starts over, so a second single bad read
// later does not end camtray either.
TEST(TrayControllerEnd, OneEmptyReadWhileAnEditorRewritesTheFileKeepsTheLastSettings) {
    MemorySettings settings{2};  // plug-in balloons only
    FakeCamera camera;
    RecordingTray tray;
    TrayController controller{settings, camera, camera, tray, nullptr, Lang::English};
    QSignalSpy quit(&controller, &TrayController::QuitRequested);
    controller.Tick();
    const IniData good = settings.Data;
    // An empty file parses to settings without a display selection, like a file an editor has just
    // truncated.
    settings.Data = IniData::Parse({}, QStringLiteral("camtray.ini"));  // truncated for a moment
    controller.Tick();
    EXPECT_EQ(quit.count(), 0);
    ASSERT_EQ(tray.Icons.size(), 2u);
    EXPECT_TRUE(tray.Icons.back().Connected);
    EXPECT_EQ(tray.Icons.back().ToolTip, "USB Microscope Camera:Connected");
    // The forgiven read keeps the icon connected and does not count as a new plug-in.
    EXPECT_EQ(tray.Balloons.size(), 1u);  // no second plug-in balloon
    EXPECT_TRUE(tray.Notices.empty());
    settings.Data = good;  // written again
    controller.Tick();
    settings.Data = IniData::Parse({}, QStringLiteral("camtray.ini"));
    controller.Tick();  // a new rewrite: one bad read again
    EXPECT_EQ(quit.count(), 0);
    EXPECT_EQ(tray.Removed, 0);
    EXPECT_EQ(tray.Balloons.size(), 1u);
}

// Without settings at Start there is no grace: quit comes at once with code 1, the notice names
// the file in the chosen language, and no icon is made.
TEST(TrayControllerEnd, WithoutSettingsAtStartItSaysSoAndEndsWithAFailure) {
    MemorySettings settings;
    settings.Data = IniData::Parse({}, QStringLiteral("camtray/camtray.ini"));
    FakeCamera camera;
    RecordingTray tray;
    TrayController controller{settings, camera, camera, tray, nullptr, Lang::ChineseSimplified};
    QSignalSpy quit(&controller, &TrayController::QuitRequested);
    controller.Start();
    EXPECT_EQ(quit.count(), 1);
    EXPECT_TRUE(controller.Ended());
    EXPECT_EQ(controller.ExitCode(), 1);
    ASSERT_EQ(tray.Notices.size(), 1u);
    EXPECT_EQ(tray.Notices[0], Tr(Lang::ChineseSimplified, Text::CannotStart).arg("camtray/camtray.ini"));
    EXPECT_TRUE(tray.Icons.empty());
}

TEST_F(TrayControllerTest, MenuCommandsWriteTheDriverAndTellThePeer) {
    camera.Capturing = true;
    controller.Tick();
    const MenuModel menu = controller.Menu();
    // Effect commands are kFirstEffect plus the effect index, so + 5 is Invert.
    ASSERT_NE(menu.Find(cmd::kFirstEffect + 5), nullptr);
    EXPECT_TRUE(menu.Find(cmd::kFirstEffect + 0)->Enabled);

    controller.Command(cmd::kFirstEffect + 5);  // Invert
    EXPECT_EQ(camera.Writes.back(), (Write{PropSet::A, prop::kEffect, 5}));
    // Only effect changes and face tracking tell the peer; the still-size command below writes the
    // driver and counts a still but leaves the peer count at 1.
    EXPECT_EQ(peer.Codes, std::vector<int>{0});
    EXPECT_TRUE(controller.Menu().Find(cmd::kFirstEffect + 5)->Checked);

    controller.Command(32818);  // 1280x1024
    EXPECT_EQ(camera.Writes.back(), (Write{PropSet::A, prop::kStillSize, 9}));
    EXPECT_EQ(camera.Stills, 1);
    EXPECT_EQ(peer.Codes.size(), 1u);

    QSignalSpy closeZoom(&controller, &TrayController::CloseZoomRequested);
    controller.Command(cmd::kFaceTrackingEnable);
    // The same command toggles: mode 2 on and then 0 off. Turning it on also asks for the zoom
    // window to close, and the peer hears code 0 both times.
    EXPECT_EQ(camera.Writes.back(), (Write{PropSet::B, prop::kZoomMode, 2}));
    EXPECT_EQ(closeZoom.count(), 1);
    controller.Command(cmd::kFaceTrackingEnable);
    EXPECT_EQ(camera.Writes.back(), (Write{PropSet::B, prop::kZoomMode, 0}));
    EXPECT_EQ(peer.Codes, (std::vector<int>{0, 0, 0}));

    QSignalSpy zoom(&controller, &TrayController::ZoomRequested);
    QSignalSpy pages(&controller, &TrayController::PropertyWindowRequested);
    QSignalSpy quit(&controller, &TrayController::QuitRequested);
    controller.Command(cmd::kZoom);
    controller.Command(cmd::kOpenPropertyPage);
    controller.Command(cmd::kExit);
    EXPECT_EQ(zoom.count(), 1);
    EXPECT_EQ(pages.count(), 1);
    EXPECT_EQ(quit.count(), 1);
    // Exit removes the icon besides asking to quit.
    EXPECT_EQ(tray.Removed, 1);
}

TEST_F(TrayControllerTest, WithoutACameraNothingIsWritten) {
    camera.Present = false;
    controller.Tick();
    controller.Command(cmd::kFirstEffect + 3);
    controller.Pan(Arrow::Left);
    EXPECT_TRUE(camera.Writes.empty());
    // All four arrows disabled.
    EXPECT_EQ(controller.ReadZoom().ArrowEnabled, (std::array<bool, 4>{}));
}

TEST_F(TrayControllerTest, ZoomWindowOperations) {
    camera.Capturing = true;
    controller.Tick();
    ZoomView v = controller.ReadZoom();
    EXPECT_FALSE(v.Checked);
    EXPECT_FALSE(v.SliderEnabled);
    EXPECT_EQ(v.Position, 86);

    // A blocked zoom greys out the check box; the value is set back to 0 so the rest of the test
    // is unaffected.
    camera.Values[{PropSet::A, prop::kZoomBlocked}] = 1;
    EXPECT_FALSE(controller.ReadZoom().CheckEnabled);
    camera.Values[{PropSet::A, prop::kZoomBlocked}] = 0;

    controller.EnableZoom(true);
    controller.MoveZoom(80);
    // MoveZoom writes only when the level changes, so the writes are just the mode and a single
    // level.
    controller.MoveZoom(80);  // unchanged level: no write
    EXPECT_EQ(camera.Writes, (std::vector<Write>{{PropSet::B, prop::kZoomMode, 1}, {PropSet::B, prop::kZoomLevel, 6}}));
    v = controller.ReadZoom();
    EXPECT_TRUE(v.Checked);
    EXPECT_TRUE(v.SliderEnabled);
    EXPECT_EQ(v.Position, 80);

    camera.Values[{PropSet::B, prop::kOrientation}] = 1;  // mirrored
    camera.Values[{PropSet::B, prop::kPanLimits}] = 2;    // the left end reached
    v = controller.ReadZoom();
    // Arrow 0 is right; mirrored, the right arrow moves left, so it is the one disabled when the
    // left end is reached.
    EXPECT_EQ(v.ArrowEnabled, (std::array<bool, 4>{false, true, true, true}));  // right moves left now
    controller.Pan(Arrow::Right);
    // Right on a mirrored picture pans left by one step, and the peer hears code 5.
    EXPECT_EQ(camera.Writes.back(), (Write{PropSet::B, prop::kPanLeft, TrayController::kPanStep}));
    EXPECT_EQ(peer.Codes, (std::vector<int>{0, 0, 5}));
}
