// The player of the camera component: an AVI file plays in the same video
// widget as the live picture, so the overlay and the measurement layers stay.
#include "VideoCameraDS.h"

#include "AviFrameReader.h"
#include "CameraState.h"
#include "VideoWindow.h"

#include <QSlider>
#include <QTimer>

namespace mivo {

bool TVideoCameraDS::OpenPlayer(const QString& fileName) {
    auto& s = CamState();
    if (s.PlayerOpen) return false;
    LiveView = false;
    MeasureImage->hide();
    StopPreview();
    EndRecordingState();
    setContextMenuPolicy(Qt::CustomContextMenu);  // PlayerMenu pops up
    PlayerFileName = fileName;
    QString why;
    if (!engine_->OpenFile(fileName, &why)) {
        // Back to the live picture that was shown, when a camera is connected.
        engine_->Stop();
        setContextMenuPolicy(Qt::DefaultContextMenu);
        MeasureImage->show();
        LiveView = true;
        if (GraphConnected && StopGraph() && BuilderGraph()) StartGraph();
        return false;
    }
    SetPlayerMenu(false, true, true);
    PlayerTrackBar->setRange(0, 0);
    PlayerTrackBar->setValue(0);
    PlayerTrackBar->show();
    PlayerTrackBar->raise();
    trackTimer_->start();
    s.RepeatPlay = false;
    PlayerMenu->actions()[3]->setChecked(false);
    PlayerAtEnd = false;
    RecordingOrPlaying = true;
    s.PlayerOpen = true;
    GraphKind = 2;
    return true;
}

bool TVideoCameraDS::VideoPlay() {
    if (!CamState().PlayerOpen) return false;
    // A file that broke off is opened again.
    if (engine_->State() == GraphState::Stopped && !engine_->OpenFile(PlayerFileName, nullptr)) return false;
    if (!engine_->Resume()) return false;
    StillImage->hide();
    PlayerAtEnd = false;
    SetPlayerMenu(false, true, true);
    return true;
}

bool TVideoCameraDS::VideoPause() {
    if (!CamState().PlayerOpen || !engine_->Pause()) return false;
    StillImage->SetPicture(ShownPicture(GetStreamImage()));  // paused as it was shown
    stillIsShownFrame_ = true;
    StillImage->show();
    StillImage->raise();
    SetPlayerMenu(true, false, true);
    return true;
}

void TVideoCameraDS::CueFirstFrame() {
    engine_->Pause();
    engine_->Seek(0);
    SetPlayerMenu(true, false, false);
    UpdateTrackBar();
}

bool TVideoCameraDS::VideoStop() {
    if (!CamState().PlayerOpen || engine_->State() == GraphState::Stopped) return false;
    CueFirstFrame();
    // Frame 8 of the file over the cued first frame; a file without it
    // leaves the still picture as it was.
    if (!frameReader_) frameReader_ = std::make_unique<AviFrameReader>();
    QImage still = StillImage->Picture();
    if (frameReader_->GetAviFrame(PlayerFileName, &still, kAviStillFrame)) StillImage->SetPicture(ShownPicture(still));
    stillIsShownFrame_ = true;
    StillImage->show();
    StillImage->raise();
    return true;
}

bool TVideoCameraDS::ReVideoPlay() {
    auto& s = CamState();
    if (!s.PlayerOpen) return false;
    s.RepeatPlay = !s.RepeatPlay;
    PlayerMenu->actions()[3]->setChecked(s.RepeatPlay);
    return true;
}

void TVideoCameraDS::FilterGraphGraphComplete() {
    if (!CamState().PlayerOpen) return;
    PlayerAtEnd = true;
    if (CamState().RepeatPlay) {
        engine_->Seek(0);
        engine_->Resume();
        PlayerAtEnd = false;
        return;
    }
    VideoStop();
}

bool TVideoCameraDS::ClosePlayer() {
    auto& s = CamState();
    if (!s.PlayerOpen) return false;
    trackTimer_->stop();
    if (engine_->State() != GraphState::Stopped) CueFirstFrame();
    MeasureImage->show();
    StillImage->hide();
    StillImage->SetPicture({});
    setContextMenuPolicy(Qt::DefaultContextMenu);
    PlayerMenu->hide();
    engine_->Stop();
    VideoWindow->SetFrame({});
    s.RepeatPlay = false;
    PlayerMenu->actions()[3]->setChecked(false);
    PlayerTrackBar->hide();
    s.PlayerOpen = false;
    LiveView = true;
    RecordingOrPlaying = false;
    GraphKind = 0;
    // Back to the live picture when a camera is connected.
    if (!GraphConnected) return false;
    return StopGraph() && BuilderGraph() && StartGraph();
}

void TVideoCameraDS::SetPlayerMenu(bool play, bool pause, bool stop) {
    const QList<QAction*> items = PlayerMenu->actions();
    items[0]->setEnabled(play);
    items[1]->setEnabled(pause);
    items[2]->setEnabled(stop);
}

void TVideoCameraDS::PlayerTrackBarPressed() {
    playAfterDrag_ = CamState().PlayerOpen && engine_->State() == GraphState::Running;
    // A flushing seek while playing lands where the stream happens to be
    // when it settles; paused, it lands on the frame asked for.
    if (playAfterDrag_) engine_->Pause();
}

void TVideoCameraDS::PlayerTrackBarChange(int position_ms) {
    if (CamState().PlayerOpen) engine_->Seek(position_ms);
}

void TVideoCameraDS::PlayerTrackBarReleased() {
    if (!CamState().PlayerOpen) return;
    engine_->Seek(PlayerTrackBar->value());
    if (playAfterDrag_) engine_->Resume();
    playAfterDrag_ = false;
}

void TVideoCameraDS::UpdateTrackBar() {
    if (!CamState().PlayerOpen || PlayerTrackBar->isSliderDown()) return;
    const qint64 length = engine_->Duration_ms();
    const qint64 at = engine_->Position_ms();
    const QSignalBlocker quiet(PlayerTrackBar);
    if (length > 0) PlayerTrackBar->setRange(0, int(length));
    if (at >= 0) PlayerTrackBar->setValue(int(at));
}

}  // namespace mivo
