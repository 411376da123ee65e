// The player of the camera component: an AVI file plays in the same video
// widget as the live picture, so the overlay and the measurement layers stay.
// The transport is the session's; here are its menu, position bar and still.
#include "VideoCameraDS.h"

#include "VideoWindow.h"

#include <QSlider>
#include <QTimer>

namespace mivo {

// Refuses a second open while one is already open. MeasureImage is hidden and the context menu
// switched to custom before the session opens the file, and both are put back if that open fails,
// so a failed open leaves the widget as it was.
bool TVideoCameraDS::OpenPlayer(const QString& fileName) {
    if (session_->PlayerOpen) return false;
    MeasureImage->hide();
    setContextMenuPolicy(Qt::CustomContextMenu);  // PlayerMenu pops up
    if (!session_->OpenPlayer(fileName)) {
        setContextMenuPolicy(Qt::DefaultContextMenu);
        MeasureImage->show();
        return false;
    }
    // The bar starts at 0..0 and gets its real range from UpdateTrackBar once the engine reports a
    // positive duration; the timer started here is stopped again in ClosePlayer.
    PlayerTrackBar->setRange(0, 0);
    PlayerTrackBar->setValue(0);
    PlayerTrackBar->show();
    PlayerTrackBar->raise();
    trackTimer_->start();
    // Item 3 mirrors session_->RepeatPlay (ReVideoPlay sets it), and each newly opened file starts
    // with it unchecked.
    PlayerMenu->actions()[3]->setChecked(false);
    return true;
}

bool TVideoCameraDS::VideoPlay() {
    if (!session_->VideoPlay()) return false;
    StillImage->hide();
    return true;
}

bool TVideoCameraDS::VideoPause() {
    if (!session_->VideoPause()) return false;
    // The still is taken from the stream image as currently shown, so the paused picture matches
    // the last frame on screen.
    StillImage->SetPicture(ShownPicture(GetStreamImage()));  // paused as it was shown
    stillIsShownFrame_ = true;
    StillImage->show();
    StillImage->raise();
    return true;
}

bool TVideoCameraDS::VideoStop() { return session_->VideoStop(); }

// A null picture keeps whatever still was set before and only shows it again.
void TVideoCameraDS::ShowPlayerStill(const QImage& picture) {
    if (!picture.isNull()) StillImage->SetPicture(picture);
    stillIsShownFrame_ = true;
    StillImage->show();
    StillImage->raise();
}

bool TVideoCameraDS::ReVideoPlay() {
    if (!session_->ReVideoPlay()) return false;
    PlayerMenu->actions()[3]->setChecked(session_->RepeatPlay);
    return true;
}

// Returns false without touching the widgets when nothing is open. Otherwise it undoes
// OpenPlayer's changes to the widgets first and then returns the session's own close result.
bool TVideoCameraDS::ClosePlayer() {
    if (!session_->PlayerOpen) return false;
    trackTimer_->stop();
    MeasureImage->show();
    StillImage->hide();
    StillImage->SetPicture({});
    setContextMenuPolicy(Qt::DefaultContextMenu);
    PlayerMenu->hide();
    PlayerMenu->actions()[3]->setChecked(false);
    PlayerTrackBar->hide();
    return session_->ClosePlayer();
}

// Menu items 0, 1 and 2 are enabled for play, pause and stop in that order.
void TVideoCameraDS::SetPlayerMenu(bool play, bool pause, bool stop) {
    const QList<QAction*> items = PlayerMenu->actions();
    items[0]->setEnabled(play);
    items[1]->setEnabled(pause);
    items[2]->setEnabled(stop);
}

// A drag runs in three steps: press starts it, each value change seeks, and release ends it with
// the bar's final value.
void TVideoCameraDS::PlayerTrackBarPressed() { session_->BeginSeekDrag(); }

void TVideoCameraDS::PlayerTrackBarChange(int position_ms) { session_->SeekTo(position_ms); }

void TVideoCameraDS::PlayerTrackBarReleased() { session_->EndSeekDrag(PlayerTrackBar->value()); }

// Skipped while the user holds the slider, so the handle does not jump away from the drag. The
// signal blocker keeps these sets from looking like user moves. A length of 0 or less keeps the
// old range, and a negative position keeps the old value; for example, a 90000 ms file gives a
// range of 0..90000.
void TVideoCameraDS::UpdateTrackBar() {
    if (!session_->PlayerOpen || PlayerTrackBar->isSliderDown()) return;
    const qint64 length = Engine().Duration_ms();
    const qint64 at = Engine().Position_ms();
    const QSignalBlocker quiet(PlayerTrackBar);
    if (length > 0) PlayerTrackBar->setRange(0, int(length));
    if (at >= 0) PlayerTrackBar->setValue(int(at));
}

}  // namespace mivo
