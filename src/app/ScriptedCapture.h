#pragma once
// The captures asked for on the command line, carried out on the open main
// window: connect the camera, choose its format, then a snapshot, a
// time-lapse and a recording, in that order. Each file is told (a full path)
// once it is complete; a failure is told with its reason and ends the run
// with status 1; --quit-when-done ends the program after the last capture.
// Nothing waits for an answer on the way.
#include "CommandLine.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace mivo {

class TMainForm;

// How long the run waits for the camera to be found, and for its first frame.
inline constexpr int kScriptDeviceWait_ms = 8000;
inline constexpr int kScriptFrameWait_ms = 10000;

class ScriptedCapture : public QObject {
    Q_OBJECT
public:
    ScriptedCapture(TMainForm* form, const CaptureOptions& options, QObject* parent = nullptr);
    // Starts once the window is up.
    void Begin();
    // 0 while running or after success, 1 after a failure.
    int ExitCode() const { return exitCode_; }
    bool Finished() const { return stage_ == Stage::Done; }

    // Where the files and the failures are told: standard output and
    // standard error unless a test sets them.
    std::function<void(const QString& file)> TellFile;
    std::function<void(const QString& why)> TellFailure;
    // Ends the program (the main window's quiet ending unless set).
    std::function<void()> Quit;

signals:
    void Ended(int exitCode);

private:
    enum class Stage { Idle, FindCamera, WaitFrame, Snapshot, TimeLapse, Record, Recording, Done };
    void Step();
    void Go(Stage next);
    void Fail(const QString& why);
    void Finish();
    bool ApplyFormat();

    TMainForm* form_;
    CaptureOptions options_;
    Stage stage_ = Stage::Idle;
    QTimer timer_;
    QElapsedTimer since_;  // in the current stage
    QString recording_;
    int exitCode_ = 0;
};

}  // namespace mivo
