#pragma once
// The simulated camera's frames: the drifting stage micrometer as YUY2
// frames drawn per frame, or as JPEG frames from a loop encoded once per
// size and controls.
#include "SimulatedCameraHardware.h"

#include <gst/video/video.h>
#include <turbojpeg.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace mivo::sim {

// A loop of JPEG frames of one size, encoded once from the drifting
// micrometer: delivering a frame only wraps its bytes, so the camera costs
// next to nothing whatever the frame size.
struct JpegLoop {
    int width = 0, height = 0, subsampling = TJSAMP_422, controlsVersion = -1;
    std::vector<std::vector<guint8>> frames;
};

// State of one running source; streaming thread only, apart from the camera.
struct StreamState {
    std::shared_ptr<Camera> camera;
    GstElement* element = nullptr;  // not owned
    bool jpeg = false;
    GstVideoInfo info{};
    int width = 0, height = 0;
    int fps_n = 30, fps_d = 1;
    std::uint64_t frameCount = 0;
    int renderedVersion = -1;
    int canvasWidth = 0, canvasHeight = 0;
    std::vector<guint8> canvas;  // YUY2 rows, wider and higher than a frame
    GstBufferPool* pool = nullptr;  // raw frames; owned
    std::shared_ptr<const JpegLoop> loop;
    bool errorPosted = false;

    StreamState() = default;
    ~StreamState();
    StreamState(const StreamState&) = delete;
    StreamState& operator=(const StreamState&) = delete;
};

// Takes the negotiated format: YUY2 frames come from a pool and are drawn
// per frame; JPEG frames come from the loop.
bool SetFormat(StreamState& s, GstCaps* caps);
// The next frame, stamped for its time; an error (posted once) when the
// camera was unplugged or is busy.
GstFlowReturn NextFrame(StreamState& s, GstBuffer** out);

}  // namespace mivo::sim
