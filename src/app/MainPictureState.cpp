/*
 * Keeps the main view's picture together with the editor's working copy, the filters' unfiltered
 * copy, the linked file and an undo history, and works out from them whether unsaved work would be
 * lost. Open and TakeSnapshot start the picture over. The editor runs EnterEditor, then
 * RecordEdit, UndoEdit, RedoEdit or RotateEdit, then LeaveEditor. The filters run EnterFilters,
 * then ShowFilterResult or ShowOriginal, then AcceptFilter or DeclineFilter. Show writes picture_
 * and work_ together, so the editor's copy follows whatever is shown.
 */
#include "MainPictureState.h"

#include "Editorimage.h"

namespace mivo {

bool MainPictureState::HasUnsavedWork() const {
    // Three sources count. The first is unsaved_, set by a snapshot or by leaving the editor or a
    // filter with changes. The second is an editSteps_ above 1, meaning edits are still open in
    // the editor. The third is a filter result on show that was neither taken nor declined. An
    // empty picture has nothing to lose.
    return !Empty() && (unsaved_ || editSteps_ > 1 || imageModified_);
}

void MainPictureState::Show(const QImage& picture) {
    picture_ = picture;
    work_ = picture;
}

void MainPictureState::TakeSnapshot(const QImage& picture) {
    Open(picture, QString());
    // Open clears unsaved_, so it is set only after that call; a null picture counts as nothing to
    // save.
    unsaved_ = !picture.isNull();
}

void MainPictureState::Open(const QImage& picture, const QString& file) {
    Show(picture);
    original_ = picture;
    file_ = file;
    editSteps_ = 1;
    imageModified_ = false;
    unsaved_ = false;
}

void MainPictureState::Saved(const QString& file, bool link) {
    // With link false the file name is dropped, leaving File() empty. Either way the picture
    // counts as saved and the step count restarts at 1.
    file_ = link ? file : QString();
    editSteps_ = 1;
    unsaved_ = false;
}

void MainPictureState::FileRemoved() {
    file_.clear();
    if (!HasUnsavedWork()) Clear();
}

// Assigning a default object resets every field, the history included.
void MainPictureState::Clear() { *this = MainPictureState(); }

void MainPictureState::EnterEditor() {
    work_ = picture_;
    editSteps_ = 1;
    history_.Reset();
    // The unedited picture becomes the history's first entry, which matches editSteps_ being 1.
    if (!Empty()) history_.Record(picture_);
}

void MainPictureState::RecordEdit(const QImage& picture) {
    Show(picture);
    history_.Record(picture);
    ++editSteps_;
}

bool MainPictureState::UndoEdit() {
    // When the history has nothing to restore, the step count is left as it was.
    if (!history_.Undo(picture_)) return false;
    work_ = picture_;
    --editSteps_;
    return true;
}

bool MainPictureState::RedoEdit() {
    if (!history_.Redo(picture_)) return false;
    work_ = picture_;
    ++editSteps_;
    return true;
}

bool MainPictureState::RotateEdit(bool right) {
    if (Empty()) return false;
    QImage turned = picture_;
    if (!(right ? RotateBitmapRight(turned) : RotateBitmapLeft(turned))) return false;
    // Resetting first makes the turned picture the history's first entry; editSteps_ still grows
    // by one through RecordEdit.
    history_.Reset();
    RecordEdit(turned);
    return true;
}

void MainPictureState::LeaveEditor() {
    // Edits become unsaved work before the step count is zeroed. original_ then takes the result,
    // so the filters start from it.
    if (editSteps_ > 1) unsaved_ = true;
    if (!Empty()) Show(work_);
    original_ = picture_;
    editSteps_ = 0;
    history_.Reset();
}

void MainPictureState::EnterFilters() {
    original_ = picture_;
    imageModified_ = false;
}

void MainPictureState::ShowFilterResult(const QImage& result) {
    Show(result);
    imageModified_ = true;
}

void MainPictureState::ShowOriginal() {
    Show(original_);
    imageModified_ = false;
}

void MainPictureState::AcceptFilter() {
    // Only a shown filter result marks the picture unsaved; accepting the unfiltered picture
    // changes nothing.
    if (imageModified_) unsaved_ = true;
    original_ = picture_;
    work_ = picture_;
    imageModified_ = false;
}

void MainPictureState::DeclineFilter() { ShowOriginal(); }

}  // namespace mivo
