#pragma once
// Where each camera component test starts: a test profile, the simulated
// camera provider registered with no camera plugged, the shared camera state
// reset, and a shown window holding the component. Tear-down closes the
// window (the component stops its pipelines) before unplugging the cameras.
#include "SimulatedCamera.h"
#include "TestProfile.h"
#include "VideoCameraDS.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace mivo::test {

class CameraFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSimulatedCameraProvider();
        UnplugAllSimulatedCameras();
        window = std::make_unique<QWidget>();
        window->resize(640, 480);
        camera = new TVideoCameraDS(window.get());
        session = &camera->Session();
        window->show();
    }
    void TearDown() override {
        window.reset();
        UnplugAllSimulatedCameras();
    }

    TestProfile profile;
    std::unique_ptr<QWidget> window;
    TVideoCameraDS* camera = nullptr;  // owned by the window
    CameraSession* session = nullptr;  // the component's
};

}  // namespace mivo::test
