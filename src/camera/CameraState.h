#pragma once
// Picture sizes shared by every camera component (one copy in the program)
// that the measurement reads. User-interface thread only.
namespace mivo {

struct CameraSharedState {
    // The picture the measurement works on: the live format, or a frozen or
    // loaded picture.
    int VideoWidth = 0, VideoHeight = 0;
    // The component's client size before the last window-size change.
    int PreviousWidth = 400, PreviousHeight = 300;
    bool ScaleRedrawPending = false;
    bool ResizePending = false;
};

CameraSharedState& CamState();

}  // namespace mivo
