/*
 * Turns the main window's state flags into which controls are visible or enabled and which mode
 * tool bar sits under the video. ComputeActions sets the button and menu flags straight from the
 * inputs. DecideModeBar then copies the pressed mode buttons and clears the overlay modes when no
 * mixing renderer exists. It then picks the first pressed mode in a fixed priority order as the
 * shown bar.
 */
#include "ActionRules.h"

#include <algorithm>
#include <iterator>

namespace mivo {

namespace {
// Whether the tool bar of a mode may show at all.
bool ModeBarAllowed(int mode, bool vmrSupported) {
    // Only the video and device control bars can show without overlay mixing; Scene control
    // without mixing leaves ModeBarShown at -1.
    return mode == kModeVideoCtrl || mode == kModeDeviceCtrl || vmrSupported;
}

void DecideModeBar(const ActionInputs& in, ActionOutputs& out) {
    std::copy(std::begin(in.ModeDown), std::end(in.ModeDown), std::begin(out.ModeDown));
    // With no camera, or while playing, the pressed buttons are still passed through, but the mode
    // bar stays hidden and ModeBarShown stays -1.
    if (!in.CameraConnected || in.Playing) return;
    out.ChangeModeBarVisible = true;
    if (!in.OverlayMixingSupported) {
        out.OverlayModesDisabled = true;
        out.ModeDown[kModeCross] = out.ModeDown[kModeCompare] = out.ModeDown[kModeDraw] = false;
        // If clearing the overlay modes leaves no control mode down, Video control is pressed so
        // that some mode is down.
        if (!out.ModeDown[kModeDeviceCtrl] && !out.ModeDown[kModeVideoCtrl] && !out.ModeDown[kModeSceneCtrl])
            out.ModeDown[kModeVideoCtrl] = true;
    }
    // The first mode found down decides, in this order.
    const int order[] = {kModeCross, kModeCompare, kModeVideoCtrl, kModeDraw, kModeDeviceCtrl, kModeSceneCtrl};
    for (int mode : order) {
        if (!out.ModeDown[mode]) continue;
        if (ModeBarAllowed(mode, in.OverlayMixingSupported)) out.ModeBarShown = mode;
        if (mode == kModeVideoCtrl) out.VideoCtrlFlipsEnabled = in.OverlayMixingSupported;
        break;
    }
}
}  // namespace

ActionOutputs ComputeActions(const ActionInputs& in) {
    ActionOutputs out;
    const bool picture = !in.PictureEmpty;
    out.ConnectVisible = in.DevicePresent;
    out.CaptureVisible = (in.CameraConnected || in.Playing) && in.CanSnapShot && !in.MeasureFrozen;
    out.RecordVisible = in.CameraConnected;
    out.SaveVisible = !in.LargeView && picture && in.PictureChanged;
    out.PictureButtonsVisible = !in.LargeView && picture;
    out.SaveFileEnabled = out.PrintImageEnabled = !in.LargeView && picture;
    out.OpenFileEnabled = !in.LargeView;
    out.LogoImageRWVisible = !picture;
    out.VideoMenusEnabled = in.CameraConnected;
    DecideModeBar(in, out);
    out.MagShowVisible = in.CameraConnected && !in.Playing && !in.MagnifierHidden;
    return out;
}

}  // namespace mivo
