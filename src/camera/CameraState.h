#pragma once
// Engine state shared by every camera component (one copy in the program):
// picture sizes and the flags other subsystems read. User-interface thread
// only.
namespace mivo {

struct CameraSharedState {
    // The picture the measurement works on: the live format, or a frozen or
    // loaded picture.
    int VideoWidth = 0, VideoHeight = 0;
    // The live format, restored when a frozen picture is released.
    int LiveVideoWidth = 0, LiveVideoHeight = 0;
    // The format seen at the last graph build.
    int BuiltVideoWidth = 0, BuiltVideoHeight = 0;
    // The capture format as last read ("By Resolution" window size).
    int FormatWidth = 0, FormatHeight = 0;
    // The component's client size before the last window-size change.
    int PreviousWidth = 400, PreviousHeight = 300;
    bool ScaleRedrawPending = false;
    bool ResizePending = false;
    bool PlayerOpen = false;
    bool RepeatPlay = false;
    bool StillPending = false;
    bool PreviewRunning = false;
    bool UseCompressor = false;
    bool RecordArmed = false;
};

CameraSharedState& CamState();

}  // namespace mivo
