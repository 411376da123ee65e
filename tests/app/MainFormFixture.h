#pragma once
// Where each main window test starts: a test profile, optionally one
// simulated camera plugged, and the application's windows created (not yet
// shown), whose dialogs answer what the test queues on MainForm->Answers.
// Tear-down destroys the windows before unplugging the camera.
// MainForm is the test's handle on the window it made (test side only: the
// program's window is owned by its start-up).
#include "AppWindows.h"
#include "FileDialogs.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "SimulatedCamera.h"
#include "TestProfile.h"

#include <QCoreApplication>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace mivo::test {

// The windows of the running test, one set at a time.
inline std::unique_ptr<TMainForm> TestWindows;
inline TMainForm* MainForm = nullptr;

inline void CreateTestWindows() {
    TestWindows = CreateAppWindows();
    MainForm = TestWindows.get();
}
inline void DestroyTestWindows() {
    delete TestWindows.release();  // MainForm stays set while the window closes down
    MainForm = nullptr;
}

class MainFormFixture : public ::testing::Test {
protected:
    enum class Camera { None, Plugged };
    explicit MainFormFixture(Camera camera = Camera::None) : withCamera_(camera == Camera::Plugged) {}

    void SetUp() override {
        if (withCamera_) {
            RegisterSimulatedCameraProvider();
            UnplugAllSimulatedCameras();
            cameraId = PlugSimulatedCamera();
        }
        CreateTestWindows();
    }
    void TearDown() override {
        DestroyTestWindows();
        if (withCamera_) UnplugAllSimulatedCameras();
    }

    // Lets queued events run, then refreshes the actions as the window does
    // after every user input.
    static void Refresh() {
        QCoreApplication::processEvents();
        MainForm->UpdateActions();
    }
    // Puts a picture into the main view as if opened from a file (nothing to
    // save) or taken from the camera (not saved yet).
    static void ShowPicture(const QImage& picture) {
        MainForm->PictureState.Open(picture, QString());
        MainForm->ShowMainPicture();
    }
    static void ShowUnsavedPicture(const QImage& picture) {
        MainForm->PictureState.TakeSnapshot(picture);
        MainForm->ShowMainPicture();
    }
    // The main window shown with the camera connected, as after the user's
    // first click on Connect.
    static void ShowConnected() {
        MainForm->show();
        Refresh();
        MainForm->Connect_BtnClick();
        Refresh();
    }
    static bool Visible(QWidget* w) { return w->isVisibleTo(MainForm); }
    static bool BarShown(const char* name) { return Visible(MainForm->ToolBar(name)); }

    TestProfile profile;
    int cameraId = 0;

private:
    bool withCamera_;
};

}  // namespace mivo::test
