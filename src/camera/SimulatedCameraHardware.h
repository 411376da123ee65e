#pragma once
// The simulated hardware behind SimulatedCamera.h (for its own files only):
// the cameras plugged in, each with its controls and the JPEG loops its
// streams share.
//
// Threads: cameras are plugged and unplugged on the user-interface thread;
// the device provider's callbacks and the streaming threads read the list
// under its lock and keep the cameras they use alive by their shared
// pointers.
#include "SimulatedCamera.h"

#include "GstHandles.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace mivo::sim {

class Controls;

// The camera's controls: written by handles (possibly on a writer thread),
// by tests as "another program", and read by the streaming thread.
struct ControlState {
    std::mutex mutex;
    std::condition_variable gateOpened;
    bool gateOpen = true;
    QList<CameraControl> list;  // inactive flags kept up to date
    std::map<unsigned, int> values;
    QList<ControlWrite> log;
    std::vector<Controls*> handles;  // open handles; user-interface thread adds and removes
};

struct JpegLoop;

struct Camera {
    int id = 0;
    SimulatedCameraSpec spec;
    QString node;
    std::atomic<bool> plugged{true};
    ControlState controls;
    std::atomic<int> controlsVersion{0};
    gst::Device device;  // the GstDevice listed for it while plugged
    std::atomic<int> corruptFrames{0};  // JPEG frames still to be sent spoiled
    std::mutex jpegMutex;
    std::vector<std::shared_ptr<const JpegLoop>> jpegLoops;  // one per size
};

// Which cameras are plugged.
struct Hardware {
    std::mutex mutex;
    std::map<int, std::shared_ptr<Camera>> cameras;  // by id, plug order
    int nextId = 1;
};
// The one simulated machine of the process: GStreamer's device provider,
// registered once per process, lists its cameras.
Hardware& Hw();

std::shared_ptr<Camera> Find(int id);
std::shared_ptr<Camera> FindByPath(const QString& devicePath);

// SimulatedCameraControls.cpp
CameraControl* FindControl(ControlState& st, unsigned id);
// Exposure time has no effect unless the exposure menu is manual; true when
// its inactive flag changed.
bool UpdateInactive(ControlState& st);
// The camera is gone: every open handle of it hears so once. Caller holds
// the controls' lock.
void TellLost(ControlState& st);

// SimulatedCameraSource.cpp: the source element of a camera.
GstElement* CreateSource(const std::shared_ptr<Camera>& camera, const gchar* name);

// SimulatedCameraFrames.cpp: the formats a camera offers.
GstCaps* CapsOf(const SimulatedCameraSpec& spec);

}  // namespace mivo::sim
