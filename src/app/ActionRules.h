#pragma once
// What the main window shows for a given state: which main buttons are
// visible, which menu items are enabled and which tool bar sits under the
// video. The main window's action refresh feeds it the flags and applies
// the answer to its controls.

namespace mivo {

// The mode buttons, in the order of the mode tool bar.
enum ModeButton { kModeCompare = 0, kModeCross, kModeVideoCtrl, kModeDraw, kModeDeviceCtrl, kModeSceneCtrl, kModeCount };
// The mode tool bar's buttons, in ModeButton order.
inline constexpr const char* kModeButtonNames[kModeCount] = {"ChangeModeTB_Compare",   "ChangeModeTB_Cross",
                                                             "ChangeModeTB_VideoCtrl", "ChangeModeTB_Draw",
                                                             "ChangeModeTB_DeviceCtrl", "ChangeModeTB_SceneCtrl"};

struct ActionInputs {
    bool CameraConnected = false;
    bool DevicePresent = false;
    bool Playing = false;
    bool LargeView = false;
    bool PictureEmpty = true;
    bool PictureChanged = false;
    bool CanSnapShot = false;    // the camera or player can give a frame now
    bool MeasureFrozen = false;  // the measurement picture is locked or loaded
    bool OverlayMixingSupported = true;
    bool MagnifierHidden = true;
    bool ModeDown[kModeCount] = {true, false, false, false, false, false};
};

struct ActionOutputs {
    bool ConnectVisible = false;
    bool CaptureVisible = false;
    bool RecordVisible = false;
    bool SaveVisible = false;
    bool PictureButtonsVisible = false;  // Editor, Delete, Filters, Printer
    bool SaveFileEnabled = false;
    bool PrintImageEnabled = false;
    bool OpenFileEnabled = true;
    bool LogoImageRWVisible = true;
    bool VideoMenusEnabled = false;  // Video Format, Video Source
    bool ChangeModeBarVisible = false;
    // The overlay modes cannot run without a mixing renderer.
    bool OverlayModesDisabled = false;
    bool ModeDown[kModeCount] = {};
    int ModeBarShown = -1;  // a ModeButton, or -1 for none
    bool VideoCtrlFlipsEnabled = false;
    bool MagShowVisible = false;
};

ActionOutputs ComputeActions(const ActionInputs& in);

}  // namespace mivo
