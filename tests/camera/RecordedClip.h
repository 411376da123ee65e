#pragma once
// A recording of about 1.5 seconds of the simulated camera, made by a camera
// session for the player tests: the file's frame count, 0 when it could not
// be made. Leaves no simulated camera plugged.
#include "AviFrameReader.h"
#include "AviReadBack.h"
#include "CameraSession.h"
#include "SimulatedCamera.h"
#include "WaitFor.h"

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

// A fixture with one such recording for its whole suite, made before the
// first test: `clip_`, its frame count `clipFrames_`, and its frame 8.
template <class Fixture>
class WithRecordedClip : public Fixture {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        clip_ = dir_->filePath(QStringLiteral("clip.avi"));
        clipFrames_ = RecordClip(clip_);
    }
    static void TearDownTestSuite() { delete dir_; }

    void SetUp() override {
        ASSERT_GE(clipFrames_, 45);
        Fixture::SetUp();
    }
    static QImage Frame8() {
        AviFrameReader reader;
        QImage frame;
        EXPECT_TRUE(reader.GetAviFrame(clip_, &frame, kAviStillFrame));
        return frame;
    }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline QString clip_;
    static inline int clipFrames_ = 0;
};

}  // namespace mivo::test
