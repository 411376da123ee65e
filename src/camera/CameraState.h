#pragma once
// Engine state shared by every camera component (one copy in the program):
// the formats seen and the flags other subsystems read. The size of the
// picture being measured is each component's own (MeasureContext).
// User-interface thread only.
namespace mivo {

struct CameraSharedState {
    // The live format, restored when a frozen picture is released.
    int LiveVideoWidth = 0, LiveVideoHeight = 0;
    // The format seen at the last graph build.
    int BuiltVideoWidth = 0, BuiltVideoHeight = 0;
    // The capture format as last read ("By Resolution" window size).
    int FormatWidth = 0, FormatHeight = 0;
    bool PlayerOpen = false;
    bool RepeatPlay = false;
    bool StillPending = false;
    bool PreviewRunning = false;
    bool UseCompressor = false;
    bool RecordArmed = false;
};

CameraSharedState& CamState();

}  // namespace mivo
