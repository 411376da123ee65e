#pragma once
// Where each camera session test starts: a test profile, the simulated
// camera provider registered with no camera plugged, the shared picture
// sizes reset, and a session on the GStreamer engine without any widget; a
// stand-in for the video widget takes every display frame.
// Tear-down ends the session (its pipelines stop) before unplugging.
#include "CameraSession.h"
#include "SimulatedCamera.h"
#include "TestProfile.h"

#include <gtest/gtest.h>

#include <memory>

namespace mivo::test {

class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSimulatedCameraProvider();
        UnplugAllSimulatedCameras();
        owned = std::make_unique<CameraSession>(CreateGstCameraEngine());
        session = owned.get();
        CameraEngine* engine = &session->Engine();
        QObject::connect(engine, &CameraEngine::FrameArrived, engine, [engine] { engine->Frames().Take(); });
        session->StartDeviceMonitor();
    }
    void TearDown() override {
        owned.reset();
        UnplugAllSimulatedCameras();
    }

    TestProfile profile;
    std::unique_ptr<CameraSession> owned;
    CameraSession* session = nullptr;
};

}  // namespace mivo::test
