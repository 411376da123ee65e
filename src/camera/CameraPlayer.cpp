// The camera session's player: an AVI file plays through the same engine as
// the live picture; the transport, the end of the file and repeating.
#include "CameraSession.h"

#include "AviFrameReader.h"

namespace mivo {

bool CameraSession::OpenPlayer(const QString& fileName) {
    if (PlayerOpen) return false;
    LiveView = false;
    StopPreview();
    EndRecordingState();
    PlayerFileName = fileName;
    QString why;
    if (!engine_->OpenFile(fileName, &why)) {
        // Back to the live picture that was shown, when a camera is connected.
        engine_->Stop();
        LiveView = true;
        if (GraphConnected && StopGraph() && BuilderGraph()) StartGraph();
        return false;
    }
    emit PlayerMenuChanged(false, true, true);
    RepeatPlay = false;
    PlayerAtEnd = false;
    RecordingOrPlaying = true;
    PlayerOpen = true;
    Graph = GraphKind::Player;
    return true;
}

bool CameraSession::VideoPlay() {
    if (!PlayerOpen) return false;
    // A file that broke off is opened again.
    if (engine_->State() == GraphState::Stopped && !engine_->OpenFile(PlayerFileName, nullptr)) return false;
    if (!engine_->Resume()) return false;
    PlayerAtEnd = false;
    emit PlayerMenuChanged(false, true, true);
    return true;
}

bool CameraSession::VideoPause() {
    if (!PlayerOpen || !engine_->Pause()) return false;
    emit PlayerMenuChanged(true, false, true);
    return true;
}

void CameraSession::CueFirstFrame() {
    engine_->Pause();
    engine_->Seek(0);
    emit PlayerMenuChanged(true, false, false);
    emit PlayerMoved();
}

bool CameraSession::VideoStop() {
    if (!PlayerOpen || engine_->State() == GraphState::Stopped) return false;
    CueFirstFrame();
    // Frame 8 of the file over the cued first frame; a file without it
    // leaves the still picture as it was.
    if (!frameReader_) frameReader_ = std::make_unique<AviFrameReader>();
    QImage still;
    const bool read = frameReader_->GetAviFrame(PlayerFileName, &still, kAviStillFrame);
    emit PlayerStill(read ? ShownPicture(still) : QImage());
    return true;
}

bool CameraSession::ReVideoPlay() {
    if (!PlayerOpen) return false;
    RepeatPlay = !RepeatPlay;
    return true;
}

void CameraSession::FilterGraphGraphComplete() {
    if (!PlayerOpen) return;
    PlayerAtEnd = true;
    if (RepeatPlay) {
        engine_->Seek(0);
        engine_->Resume();
        PlayerAtEnd = false;
        return;
    }
    VideoStop();
}

bool CameraSession::ClosePlayer() {
    if (!PlayerOpen) return false;
    if (engine_->State() != GraphState::Stopped) CueFirstFrame();
    engine_->Stop();
    emit PreviewStopped();
    RepeatPlay = false;
    PlayerOpen = false;
    LiveView = true;
    RecordingOrPlaying = false;
    Graph = GraphKind::Preview;
    // Back to the live picture when a camera is connected.
    if (!GraphConnected) return false;
    return RestartPreview();
}

void CameraSession::BeginSeekDrag() {
    playAfterDrag_ = PlayerOpen && engine_->State() == GraphState::Running;
    // A flushing seek while playing lands where the stream happens to be
    // when it settles; paused, it lands on the frame asked for.
    if (playAfterDrag_) engine_->Pause();
}

void CameraSession::SeekTo(qint64 position_ms) {
    if (PlayerOpen) engine_->Seek(position_ms);
}

void CameraSession::EndSeekDrag(qint64 position_ms) {
    if (!PlayerOpen) return;
    engine_->Seek(position_ms);
    if (playAfterDrag_) engine_->Resume();
    playAfterDrag_ = false;
}

}  // namespace mivo
