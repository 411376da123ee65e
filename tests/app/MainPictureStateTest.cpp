// The main picture's state: which paths leave unsaved work behind.
#include "MainPictureState.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mivo;

namespace {

// Builds an 8×6 picture of one colour. The three constants differ in colour, so comparing against
// each expected picture tells which stage is shown.
QImage Solid(QRgb colour) {
    QImage image(8, 6, QImage::Format_BGR888);
    image.fill(colour);
    return image;
}
const QImage kShot = Solid(qRgb(200, 30, 30));
const QImage kFiltered = Solid(qRgb(90, 90, 90));
const QImage kEdited = Solid(qRgb(0, 0, 200));

// One scenario. name becomes the test's name, run drives a fresh state, and unsaved and shown are
// the expected HasUnsavedWork and Picture afterwards.
struct Path {
    const char* name;
    std::function<void(MainPictureState&)> run;
    bool unsaved;
    QImage shown;
};

class UnsavedWork : public ::testing::TestWithParam<Path> {};

// Each parameter gets a new MainPictureState, so no scenario inherits another's picture or
// history.
TEST_P(UnsavedWork, AfterEachPath) {
    MainPictureState state;
    GetParam().run(state);
    EXPECT_EQ(state.HasUnsavedWork(), GetParam().unsaved);
    EXPECT_EQ(state.Picture(), GetParam().shown);
}

// The name generator passes each Path's name through unchanged. GoogleTest requires these names to
// be unique and made only of letters, digits or underscores, so a new path must follow that form.
INSTANTIATE_TEST_SUITE_P(
    Paths, UnsavedWork,
    ::testing::Values(
        Path{"Snapshot", [](MainPictureState& s) { s.TakeSnapshot(kShot); }, true, kShot},
        Path{"Opened", [](MainPictureState& s) { s.Open(kShot, "a.bmp"); }, false, kShot},
        Path{"SnapshotSaved", [](MainPictureState& s) { s.TakeSnapshot(kShot); s.Saved("a.jpg", true); }, false, kShot},
        // The editor opened and closed without an edit keeps an unsaved snapshot unsaved.
        Path{"SnapshotThroughTheEditor",
             [](MainPictureState& s) {
                 s.TakeSnapshot(kShot);
                 s.EnterEditor();
                 s.LeaveEditor();
             },
             true, kShot},
        Path{"OpenedThroughTheEditor",
             [](MainPictureState& s) {
                 s.Open(kShot, "a.bmp");
                 s.EnterEditor();
                 s.LeaveEditor();
             },
             false, kShot},
        // Edits whose save was declined stay unsaved after the editor closes.
        Path{"EditedThenLeft",
             [](MainPictureState& s) {
                 s.Open(kShot, "a.bmp");
                 s.EnterEditor();
                 s.RecordEdit(kEdited);
                 s.LeaveEditor();
             },
             true, kEdited},
        Path{"FilterShown", [](MainPictureState& s) { s.Open(kShot, "a.bmp"); s.EnterFilters(); s.ShowFilterResult(kFiltered); },
             true, kFiltered},
        Path{"FilterAccepted",
             [](MainPictureState& s) {
                 s.Open(kShot, "a.bmp");
                 s.EnterFilters();
                 s.ShowFilterResult(kFiltered);
                 s.AcceptFilter();
             },
             true, kFiltered},
        // A declined filter never comes back, not even as the editor's picture.
        Path{"FilterDeclinedThenEditor",
             [](MainPictureState& s) {
                 s.Open(kShot, "a.bmp");
                 s.EnterFilters();
                 s.ShowFilterResult(kFiltered);
                 s.DeclineFilter();
                 s.EnterEditor();
                 s.LeaveEditor();
             },
             false, kShot},
        Path{"FilterBackToTheOriginal",
             [](MainPictureState& s) {
                 s.Open(kShot, "a.bmp");
                 s.EnterFilters();
                 s.ShowFilterResult(kFiltered);
                 s.ShowOriginal();
             },
             false, kShot},
        // A file deleted under an unchanged picture takes it along; unsaved work stays.
        Path{"LinkedFileRemoved", [](MainPictureState& s) { s.Open(kShot, "a.bmp"); s.FileRemoved(); }, false, QImage()},
        Path{"ChangedPictureFileRemoved",
             [](MainPictureState& s) {
                 s.Open(kShot, "a.bmp");
                 s.EnterFilters();
                 s.ShowFilterResult(kFiltered);
                 s.AcceptFilter();
                 s.FileRemoved();
             },
             true, kFiltered},
        Path{"Cleared", [](MainPictureState& s) { s.TakeSnapshot(kShot); s.Clear(); }, false, QImage()}),
    [](const auto& info) { return std::string(info.param.name); });

// The second argument of Saved tells a user's save (true) from an automatic one (false). Both
// count as saved, but only a user's save links the file.
TEST(MainPictureState, AutomaticSaveLeavesTheSnapshotUnlinkedAndAUserSaveLinksIt) {
    MainPictureState state;
    state.TakeSnapshot(kShot);
    state.Saved("Jpg_1.jpg", false);
    EXPECT_TRUE(state.File().isEmpty());
    EXPECT_FALSE(state.HasUnsavedWork());
    state.Saved("mine.jpg", true);
    EXPECT_EQ(state.File(), "mine.jpg");
}

TEST(MainPictureState, EditorHistoryStartsFreshAndCountsEdits) {
    MainPictureState state;
    state.Open(kShot, "a.bmp");
    state.EnterEditor();
    // The count goes from 1 on entering the editor to 2 after one edit, back to 1 after a save,
    // and to 0 after leaving; saving inside the editor clears the unsaved work.
    EXPECT_EQ(state.EditStepCount(), 1);
    state.RecordEdit(kEdited);
    EXPECT_EQ(state.EditStepCount(), 2);
    EXPECT_EQ(state.WorkBitmap(), kEdited);
    state.Saved("a.bmp", true);
    EXPECT_EQ(state.EditStepCount(), 1);
    EXPECT_FALSE(state.HasUnsavedWork());
    state.LeaveEditor();
    EXPECT_EQ(state.EditStepCount(), 0);
    EXPECT_FALSE(state.HasUnsavedWork());
}

TEST(MainPictureState, UndoAndRedoMoveTheCountOnlyWhenAStepIsRestored) {
    MainPictureState state;
    state.TakeSnapshot(kShot);
    state.EnterEditor();
    EXPECT_FALSE(state.CanUndoEdit());
    EXPECT_FALSE(state.UndoEdit());  // a press before the buttons are refreshed
    EXPECT_EQ(state.EditStepCount(), 1);
    state.RecordEdit(kEdited);
    // Undo restores kShot as both Picture and WorkBitmap and takes the count from 2 back to 1.
    ASSERT_TRUE(state.UndoEdit());
    EXPECT_EQ(state.Picture(), kShot);
    EXPECT_EQ(state.WorkBitmap(), kShot);
    EXPECT_EQ(state.EditStepCount(), 1);
    // A fast second press finds nothing: the count stays, so the next change
    // still counts as a change.
    EXPECT_FALSE(state.UndoEdit());
    EXPECT_EQ(state.EditStepCount(), 1);
    ASSERT_TRUE(state.RedoEdit());
    EXPECT_EQ(state.Picture(), kEdited);
    // Redo brings back kEdited and a count of 2; a second redo has nothing left and leaves the
    // count at 2.
    EXPECT_FALSE(state.RedoEdit());
    EXPECT_EQ(state.EditStepCount(), 2);
    EXPECT_TRUE(state.HasUnsavedWork());
}

TEST(MainPictureState, RotationStartsTheHistoryAgainAndKeepsTheCount) {
    MainPictureState state;
    state.Open(kShot, "a.bmp");
    state.EnterEditor();
    state.RecordEdit(kEdited);
    // RotateEdit(true) turns the 8×6 picture into 6×8 and adds a step (2 → 3), but it clears the
    // undo history.
    ASSERT_TRUE(state.RotateEdit(true));
    EXPECT_EQ(state.EditStepCount(), 3);
    EXPECT_EQ(state.Picture().size(), QSize(6, 8));
    EXPECT_EQ(state.WorkBitmap().size(), QSize(6, 8));
    EXPECT_FALSE(state.CanUndoEdit());  // the picture before the turn is not kept
    EXPECT_TRUE(state.HasUnsavedWork());
}

TEST(MainPictureState, LeavingTheEditorDropsItsHistory) {
    MainPictureState state;
    state.Open(kShot, "a.bmp");
    state.EnterEditor();
    state.RecordEdit(kEdited);
    state.LeaveEditor();
    EXPECT_FALSE(state.CanUndoEdit());
    EXPECT_FALSE(state.UndoEdit());
    // Leaving keeps the edited picture as the main picture even though its undo history is gone.
    EXPECT_EQ(state.Picture(), kEdited);
}

TEST(MainPictureState, FiltersAlwaysStartFromTheUnfilteredPicture) {
    MainPictureState state;
    state.TakeSnapshot(kShot);
    state.EnterFilters();
    // While a filter result is shown, OriginalBitmap stays the unfiltered shot and ImageModified
    // is true. Accepting makes the filtered picture the new original and clears the flag.
    state.ShowFilterResult(kFiltered);
    EXPECT_EQ(state.OriginalBitmap(), kShot);
    EXPECT_TRUE(state.ImageModified());
    state.AcceptFilter();
    EXPECT_EQ(state.OriginalBitmap(), kFiltered);
    EXPECT_FALSE(state.ImageModified());
}

}  // namespace
