/*
 * Tests ComputeActions, which turns a snapshot of the main window's state (ActionInputs) into what
 * is visible and enabled (ActionOutputs). A table covers the basic device and picture states.
 * Single cases check the freeze flag, missing overlay mixing, which mode bar wins and playback.
 * Make fills the common inputs and derives CanSnapShot from them, so each case sets only what
 * differs. The last test checks FitPictureInPanel against a 400 x 300 panel.
 */
#include "ActionRules.h"
#include "PictureFit.h"

#include <gtest/gtest.h>

using namespace mivo;

namespace {
// SaveFileEnabled and LogoImageRWVisible have no column because they follow directly from
// PictureEmpty.
struct StateRow {
    const char* name;
    ActionInputs in;
    bool connect, capture, record, save, pictureButtons, modeBar, videoMenus;
};

// picture means a picture is present and is stored inverted as PictureEmpty. CanSnapShot is true
// when connected or playing; for example, "playing" gets it without a connection.
ActionInputs Make(bool present, bool connected, bool playing, bool picture, bool changed) {
    ActionInputs in;
    in.DevicePresent = present;
    in.CameraConnected = connected;
    in.Playing = playing;
    in.PictureEmpty = !picture;
    in.PictureChanged = changed;
    in.CanSnapShot = connected || playing;
    return in;
}
}  // namespace

TEST(ActionRules, StateTableOfTheMainWindow) {
    // For example, "connected" shows connect, capture, record, the mode bar and the video menus.
    // Save stays hidden because the picture has not changed.
    const StateRow rows[] = {
        // name                    present conn  play   pic    changed   conn  capt  rec   save  picB  bar   vid
        {"no camera", Make(false, false, false, false, false), false, false, false, false, false, false, false},
        {"present", Make(true, false, false, false, false), true, false, false, false, false, false, false},
        {"connected", Make(true, true, false, false, false), true, true, true, false, false, true, true},
        {"playing", Make(true, false, true, false, false), true, true, false, false, false, false, false},
        {"picture", Make(false, false, false, true, false), false, false, false, false, true, false, false},
        {"changed picture", Make(false, false, false, true, true), false, false, false, true, true, false, false},
    };
    for (const StateRow& r : rows) {
        const ActionOutputs out = ComputeActions(r.in);
        EXPECT_EQ(out.ConnectVisible, r.connect) << r.name;
        EXPECT_EQ(out.CaptureVisible, r.capture) << r.name;
        EXPECT_EQ(out.RecordVisible, r.record) << r.name;
        EXPECT_EQ(out.SaveVisible, r.save) << r.name;
        EXPECT_EQ(out.PictureButtonsVisible, r.pictureButtons) << r.name;
        // Saving a file is enabled exactly when there is a picture. The logo shows exactly when
        // there is none.
        EXPECT_EQ(out.SaveFileEnabled, !r.in.PictureEmpty) << r.name;
        EXPECT_EQ(out.ChangeModeBarVisible, r.modeBar) << r.name;
        EXPECT_EQ(out.VideoMenusEnabled, r.videoMenus) << r.name;
        EXPECT_EQ(out.LogoImageRWVisible, r.in.PictureEmpty) << r.name;
    }
}

// Connected alone shows capture, as in the table. Each of the two flags then hides it, and the
// first check holds with CanSnapShot still true.
TEST(ActionRules, FrozenMeasurementOrNoFrameHidesSnapshot) {
    ActionInputs in = Make(true, true, false, false, false);
    in.MeasureFrozen = true;
    EXPECT_FALSE(ComputeActions(in).CaptureVisible);
    in.MeasureFrozen = false;
    in.CanSnapShot = false;
    EXPECT_FALSE(ComputeActions(in).CaptureVisible);
}

// Without mixing, a compare mode found down is released and video control is forced down with its
// flips off.
TEST(ActionRules, WithoutMixingRendererVideoControlIsPressedAndOverlayModesOff) {
    ActionInputs in = Make(true, true, false, false, false);
    in.OverlayMixingSupported = false;
    in.ModeDown[kModeCompare] = true;
    const ActionOutputs out = ComputeActions(in);
    EXPECT_TRUE(out.OverlayModesDisabled);
    EXPECT_FALSE(out.ModeDown[kModeCompare]);
    EXPECT_TRUE(out.ModeDown[kModeVideoCtrl]);
    EXPECT_EQ(out.ModeBarShown, kModeVideoCtrl);
    EXPECT_FALSE(out.VideoCtrlFlipsEnabled);
}

// Cross takes precedence over compare. With only video control down, its bar shows and its flips
// are enabled, unlike in the no-mixing case.
TEST(ActionRules, CrossWinsOverOtherModesFoundDown) {
    ActionInputs in = Make(true, true, false, false, false);
    in.ModeDown[kModeCompare] = true;
    in.ModeDown[kModeCross] = true;
    EXPECT_EQ(ComputeActions(in).ModeBarShown, kModeCross);
    in.ModeDown[kModeCross] = false;
    in.ModeDown[kModeCompare] = false;
    in.ModeDown[kModeVideoCtrl] = true;
    const ActionOutputs out = ComputeActions(in);
    EXPECT_EQ(out.ModeBarShown, kModeVideoCtrl);
    EXPECT_TRUE(out.VideoCtrlFlipsEnabled);
}

// Clearing Playing alone brings the magnifier button back, so playback is what hides it.
TEST(ActionRules, PlayingHidesTheModeBarsAndMagnifier) {
    ActionInputs in = Make(true, true, true, false, false);
    in.MagnifierHidden = false;
    const ActionOutputs out = ComputeActions(in);
    EXPECT_FALSE(out.ChangeModeBarVisible);
    EXPECT_EQ(out.ModeBarShown, -1);
    EXPECT_FALSE(out.MagShowVisible);
    in.Playing = false;
    EXPECT_TRUE(ComputeActions(in).MagShowVisible);
}

// Scale is min(400/w, 300/h) but never above 1, and the result is centred. For 800 x 400 the scale
// is 0.5, giving 400 x 200 at y (300-200)/2 = 50. For 1280 x 1024 it is 0.293, giving 375 x 300 at
// x 12.5, truncated to 12. A 0 x 0 picture gets the whole panel.
TEST(PictureFit, FitsKeepingProportions) {
    const struct {
        int pw, ph;
        QRect expected;
    } cases[] = {
        {640, 480, QRect(0, 0, 400, 300)},     // 4:3 fills the panel
        {800, 400, QRect(0, 50, 400, 200)},    // wide: shrunk, centred vertically
        {300, 600, QRect(125, 0, 150, 300)},   // tall
        {1280, 1024, QRect(12, 0, 375, 300)},  // between 1:1 and 4:3: shrunk, not stretched
        {200, 100, QRect(100, 100, 200, 100)}, // small: own size, centred
        {1000, 200, QRect(0, 110, 400, 80)},   // very wide and low: stays shrunk
        {400, 300, QRect(0, 0, 400, 300)},
        {0, 0, QRect(0, 0, 400, 300)},
    };
    // The picture size is streamed into the message so a failure names its case.
    for (const auto& c : cases)
        EXPECT_EQ(FitPictureInPanel(c.pw, c.ph, 400, 300), c.expected) << c.pw << "x" << c.ph;
}
