/*
 * Runs the command-line captures as a state machine that a timer steps every 50 ms. Each Step does
 * the work of the current stage only, and moves on through Go, which also restarts the clock that
 * the stage's waits measure. The main window does the actual connecting, snapshot, time-lapse and
 * recording; this code orders those steps and checks what they returned. The time-lapse hands
 * control back through callbacks set on the window, and the machine waits in Idle until it does.
 * Fail and Finish both stop the timer, set Done and emit Ended, so any later tick does nothing.
 */
#include "ScriptedCapture.h"

#include "AviHeaders.h"
#include "CaptureNames.h"
#include "Globalvar.h"
#include "MainForm.h"
#include "PictureFiles.h"
#include "VideoCameraDS.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace mivo {

namespace {
// Period of the timer; each tick runs one Step.
constexpr int kStep_ms = 50;

// Names a format for messages, for example 1280x720:MJPG for a JPEG format, or the pixel format
// instead, as in 1280x720:YUY2.
QString Describe(const VideoFormat& f) {
    const QString kind = f.mediaType == QLatin1String("image/jpeg") ? QStringLiteral("MJPG") : f.pixelFormat;
    return QStringLiteral("%1x%2:%3").arg(f.width).arg(f.height).arg(kind);
}
// The size must match. MJPG also needs JPEG and YUY2 needs that pixel format, while any other
// kind, the empty one included, accepts every format of that size.
bool Matches(const VideoFormat& f, const FormatChoice& choice) {
    if (f.width != choice.Width || f.height != choice.Height) return false;
    if (choice.Kind == QLatin1String("MJPG")) return f.mediaType == QLatin1String("image/jpeg");
    if (choice.Kind == QLatin1String("YUY2")) return f.pixelFormat == QLatin1String("YUY2");
    return true;
}
}  // namespace

// Each file and each failure is flushed as soon as it is written, so a script reading the output
// sees it at once.
ScriptedCapture::ScriptedCapture(TMainForm* form, const CaptureOptions& options, QObject* parent)
    : QObject(parent), form_(form), options_(options) {
    TellFile = [](const QString& file) {
        std::fprintf(stdout, "%s\n", qPrintable(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())));
        std::fflush(stdout);
    };
    TellFailure = [](const QString& why) {
        std::fprintf(stderr, "Mivo: %s\n", qPrintable(why));
        std::fflush(stderr);
    };
    Quit = [this] { form_->QuitOnSignal(); };
    timer_.setInterval(kStep_ms);
    connect(&timer_, &QTimer::timeout, this, &ScriptedCapture::Step);
}

// Without any capture option the run never starts and stays Idle. Otherwise the first Step runs
// now rather than after the first tick.
void ScriptedCapture::Begin() {
    if (!options_.Any()) return;
    Go(Stage::FindCamera);
    timer_.start();
    Step();
}

void ScriptedCapture::Go(Stage next) {
    stage_ = next;
    since_.start();
}

// Clears the window's time-lapse callbacks, so a series that ends later cannot call back into a
// run that is already over.
void ScriptedCapture::Fail(const QString& why) {
    timer_.stop();
    if (form_->TimeLapseActive()) form_->StopTimeLapse();
    if (form_->State.Recording) form_->StopRecording();
    form_->LapseFileWritten = nullptr;
    form_->LapseEnded = nullptr;
    TellFailure(why);
    exitCode_ = 1;
    stage_ = Stage::Done;
    emit Ended(exitCode_);
    // A script waits for the end: a failure ends the program whatever was asked.
    Quit();
}

void ScriptedCapture::Finish() {
    timer_.stop();
    stage_ = Stage::Done;
    emit Ended(exitCode_);
    if (options_.QuitWhenDone) Quit();
}

// Uses the first offered format that matches, and applies nothing when that format is already
// current. If the camera refuses it or nothing matches, the run fails and false tells Step to
// stop. The second message lists each distinct offered format once.
bool ScriptedCapture::ApplyFormat() {
    if (!options_.Format) return true;
    const QList<VideoFormat> offered = form_->VideoCameraDS1->GetVideoFormats();
    for (const VideoFormat& f : offered) {
        if (!Matches(f, *options_.Format)) continue;
        const auto now = form_->VideoCameraDS1->CurrentVideoFormat();
        if (now && *now == f) return true;
        if (form_->VideoCameraDS1->ApplyVideoFormat(f)) return true;
        Fail(QStringLiteral("the camera did not take the format %1").arg(Describe(f)));
        return false;
    }
    QStringList names;
    for (const VideoFormat& f : offered)
        if (!names.contains(Describe(f))) names << Describe(f);
    const FormatChoice& c = *options_.Format;
    Fail(QStringLiteral("the camera offers no format %1x%2%3; it offers %4")
             .arg(c.Width)
             .arg(c.Height)
             .arg(c.Kind.isEmpty() ? QString() : QLatin1Char(':') + c.Kind, names.join(QStringLiteral(", "))));
    return false;
}

void ScriptedCapture::Step() {
    switch (stage_) {
    case Stage::FindCamera: {
        const bool needed = options_.Connect || options_.Format || options_.Captures();
        if (!needed) return Finish();
        if (!form_->State.DevicePresent) {
            // Waiting is done one tick at a time, up to kScriptDeviceWait_ms from when this stage
            // began.
            if (since_.elapsed() > kScriptDeviceWait_ms) Fail(QStringLiteral("no camera that Mivo accepts was found"));
            return;
        }
        if (!form_->State.CameraConnected) {
            timer_.stop();  // connecting runs the event loop
            form_->Connect_BtnClick();
            timer_.start();
            // The run may have left this stage while the event loop ran during connecting; in that
            // case this step goes no further.
            if (stage_ != Stage::FindCamera) return;
            if (!form_->State.CameraConnected) return Fail(QStringLiteral("the camera could not be connected"));
        }
        if (!ApplyFormat()) return;
        return Go(Stage::WaitFrame);
    }
    case Stage::WaitFrame: {
        QImage frame;
        // When only connect or format was asked, the run ends here. Otherwise it waits for a first
        // frame, up to kScriptFrameWait_ms.
        if (!options_.Captures()) return Finish();
        if (form_->CameraSnapShot(frame)) return Go(Stage::Snapshot);
        if (since_.elapsed() > kScriptFrameWait_ms) Fail(QStringLiteral("the camera sends no picture"));
        return;
    }
    case Stage::Snapshot: {
        if (options_.Snapshot) {
            QImage frame;
            if (!form_->CameraSnapShot(frame)) return Fail(QStringLiteral("the snapshot could not be taken"));
            // The file gets an automatic JPG name in the current list folder that skips names
            // already on disk, and its folder is created before the save.
            const PictureSavePlan plan =
                PlanPictureSave(kListJpg, form_->CurrentListPath, QDateTime::currentDateTime(), std::nullopt);
            const QString file = AutomaticPictureFile(plan, FileExistsOnDisk);
            QDir().mkpath(QFileInfo(file).absolutePath());
            QString why;
            // As a snapshot: the scale bar when asked for, the scale recorded.
            form_->BurnScaleBar(frame);
            if (!SaveJpgFile(file, frame, form_->VideoCameraDS1->JpegQuality, &why, form_->ScaleInUse(frame.size())))
                return Fail(why);
            TellFile(file);
            form_->ListGallery(kListJpg, file);
        }
        return Go(Stage::TimeLapse);
    }
    case Stage::TimeLapse: {
        if (!options_.TimeLapse_s) return Go(Stage::Record);
        TimeLapsePlan plan;
        // Seconds become milliseconds, so 2.5 s gives 2500.
        plan.Interval_ms = std::llround(*options_.TimeLapse_s * 1000);
        plan.Count = options_.Count;
        plan.Type = PictureType::Jpg;
        form_->LapseFileWritten = [this](const QString& file) { TellFile(file); };
        // Both callbacks are cleared before the run fails or moves on to Record, so each one acts
        // only once.
        form_->LapseEnded = [this](bool ok, const QString& why) {
            form_->LapseFileWritten = nullptr;
            form_->LapseEnded = nullptr;
            if (!ok) return Fail(why);
            Go(Stage::Record);
        };
        // Ticks do nothing in Idle; only LapseEnded moves the run forward.
        Go(Stage::Idle);  // the series tells when it ends
        form_->StartTimeLapse(plan);
        return;
    }
    case Stage::Record: {
        if (!options_.Record_s) return Finish();
        recording_ = AutomaticRecordingFile(form_->CurrentListPath[kListAvi], QDateTime::currentDateTime(),
                                            FileExistsOnDisk);
        QDir().mkpath(form_->CurrentListPath[kListAvi]);
        if (!form_->RecordTo(recording_)) {
            // The camera session's last recording error is added after a colon when there is one.
            const QString why = form_->VideoCameraDS1->Session().LastRecordingError;
            return Fail(QStringLiteral("the recording could not start%1").arg(why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        }
        return Go(Stage::Recording);
    }
    case Stage::Recording: {
        if (!form_->State.Recording) return Fail(QStringLiteral("the recording stopped early: %1").arg(recording_));
        // The length is measured from entering Recording and checked every 50 ms, so 3 s stops at
        // the first tick after 3000 ms. A recording that ended on its own before then fails the
        // run.
        if (since_.elapsed() < std::llround(*options_.Record_s * 1000)) return;
        form_->StopRecording();
        AviStreamInfo info;
        QString why;
        // The file is told only once its AVI headers can be read back; headers that cannot be read
        // fail the run.
        if (!ReadAviHeaders(recording_, &info, &why)) return Fail(why);
        TellFile(recording_);
        return Finish();
    }
    case Stage::Idle:
    case Stage::Done:
        return;
    }
}

}  // namespace mivo
