#pragma once
// A recording of about 1.5 seconds of the simulated camera, made by a camera
// session for the player tests: the file's frame count, 0 when it could not
// be made. Leaves no simulated camera plugged.
#include "AviReadBack.h"
#include "CameraSession.h"
#include "SimulatedCamera.h"
#include "WaitFor.h"

#include <QString>

namespace mivo::test {

inline int RecordClip(const QString& file) {
    RegisterSimulatedCameraProvider();
    UnplugAllSimulatedCameras();
    bool made = false;
    {
        CameraSession recorder(CreateGstCameraEngine());
        recorder.StartDeviceMonitor();
        PlugSimulatedCamera();
        made = WaitFor([&] { return recorder.SearchDevice(); }) && recorder.Connect() &&
               recorder.VideoCaptureAvi(file) &&
               WaitFor([&] { return recorder.Engine().Recorded().written >= 45; }) && recorder.VideoCaptureAviStop();
        recorder.Disconnect();
    }
    UnplugAllSimulatedCameras();
    return made ? ReadAvi(file).frames : 0;
}

}  // namespace mivo::test
