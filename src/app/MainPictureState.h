#pragma once
// The picture of the main view and what it still owes to a file: which file
// it belongs to, the editor's step count and the filter result on show.
// Every path that replaces or drops the picture asks HasUnsavedWork() first.
// No widgets: the main window shows what this holds.
#include "UndoRing.h"

#include <QImage>
#include <QString>

namespace mivo {

class MainPictureState {
public:
    const QImage& Picture() const { return picture_; }
    bool Empty() const { return picture_.isNull(); }
    // The file the picture was opened from or saved to and still matches;
    // empty for a snapshot, even one saved automatically.
    const QString& File() const { return file_; }
    // The editor's history: 1 is a fresh history, more means edits were made.
    int EditStepCount() const { return editSteps_; }
    // A filter result is shown that was neither taken nor declined.
    bool ImageModified() const { return imageModified_; }
    // The editor's working copy and the filters' unfiltered picture.
    const QImage& WorkBitmap() const { return work_; }
    const QImage& OriginalBitmap() const { return original_; }

    // True when dropping or replacing the picture would lose something the
    // user has not written to a file.
    bool HasUnsavedWork() const;

    // A new picture from the camera: no file holds it yet.
    void TakeSnapshot(const QImage& picture);
    // A picture read from `file`: nothing to save.
    void Open(const QImage& picture, const QString& file);
    // The picture was written to `file`. A linked picture belongs to the file
    // from now on (Delete removes that file); an automatic snapshot is saved
    // but stays unlinked.
    void Saved(const QString& file, bool link);
    // The linked file is gone: the picture stays, with its unsaved work, and
    // no longer names a file; a picture without unsaved work is dropped.
    void FileRemoved();
    // Drops the picture and everything about it.
    void Clear();

    // --- editor ---
    // Starts a fresh editor history holding the picture as it is; unsaved
    // work stays unsaved.
    void EnterEditor();
    // One editor step on the picture, kept in the history.
    void RecordEdit(const QImage& picture);
    // Back or forward one kept step. The step count moves only when a step
    // was restored, so a press that finds nothing cannot make a changed
    // picture count as unchanged.
    bool UndoEdit();
    bool RedoEdit();
    bool CanUndoEdit() const { return history_.CanUndo(); }
    bool CanRedoEdit() const { return history_.CanRedo(); }
    // A quarter turn (clockwise when `right`): the history starts again from
    // the turned picture, which counts as one more step.
    bool RotateEdit(bool right);
    // Leaves the editor: the editor's picture is shown, and edits that were
    // not saved become unsaved work.
    void LeaveEditor();

    // --- filters ---
    // The filters start from the picture as it is.
    void EnterFilters();
    // Shows a filter result computed from OriginalBitmap().
    void ShowFilterResult(const QImage& result);
    // Shows the unfiltered picture again (no filter chosen).
    void ShowOriginal();
    // The shown filter result is kept: it becomes the picture, unsaved.
    void AcceptFilter();
    // The shown filter result is declined: the unfiltered picture returns,
    // also as the editor's working copy.
    void DeclineFilter();

private:
    void Show(const QImage& picture);

    QImage picture_;
    QImage work_;
    QImage original_;
    QString file_;
    UndoRing history_;
    int editSteps_ = 0;
    bool imageModified_ = false;
    bool unsaved_ = false;  // differs from every file written or read
};

}  // namespace mivo
