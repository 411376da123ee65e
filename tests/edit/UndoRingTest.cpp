// The editor's history ring: how far undo and redo reach before and after the
// ring wraps, a record after undos, and that slots keep their buffers.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "UndoRing.h"

namespace mivo {
namespace {

// A picture whose every byte is `value`, so a restored step shows which one.
QImage Step(int value, QSize size = {8, 4}) {
    QImage picture(size, QImage::Format_BGR888);
    picture.fill(QColor(value, value, value));
    return picture;
}
int StepOf(const QImage& picture) {
    return picture.isNull() ? -1 : picture.constBits()[0];
}

// 'r' records the next step number, 'u' undoes, 'd' redoes.
struct Case {
    const char* name;
    std::string presses;
    std::vector<bool> done;  // per undo or redo, whether it restored a step
    int shown;               // the step on show at the end
    int slot;                // the slot holding it
    bool canUndo;
    bool canRedo;
};

class UndoRingCases : public ::testing::TestWithParam<Case> {};

TEST_P(UndoRingCases, ReachesOnlyKeptSteps) {
    const Case& c = GetParam();
    UndoRing ring;
    QImage view;
    int next = 1;
    std::vector<bool> done;
    for (char press : c.presses) {
        if (press == 'r') {
            view = Step(next++);
            ASSERT_TRUE(ring.Record(view));
        } else {
            done.push_back(press == 'u' ? ring.Undo(view) : ring.Redo(view));
        }
    }
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(StepOf(view), c.shown);
    EXPECT_EQ(ring.Current(), c.slot);
    EXPECT_EQ(ring.CanUndo(), c.canUndo);
    EXPECT_EQ(ring.CanRedo(), c.canRedo);
}

INSTANTIATE_TEST_SUITE_P(
    History, UndoRingCases,
    ::testing::Values(
        Case{"FirstRecordCannotUndo", "ru", {false}, 1, 0, false, false},
        Case{"UndoThenRedo", "rrud", {true, true}, 2, 1, true, false},
        Case{"FourRecordsUndoToFirst", "rrrruuuu", {true, true, true, false}, 1, 0, false, true},
        Case{"WrappedUndoStopsAtNewestSlot", "rrrrruuuu", {true, true, true, false}, 2, 1, false, true},
        Case{"WrappedRedoComesBack", "rrrrruuuuddd", {true, true, true, false, true, true, true}, 5, 0, true, false},
        Case{
            "WrappedRedoStopsAtNewest", "rrrrruuudddd", {true, true, true, true, true, true, false}, 5, 0, true, false},
        Case{"RecordAfterUndoDropsRedo", "rrurd", {true, false}, 3, 1, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UndoRing, EmptyRingRestoresNothing) {
    UndoRing ring;
    QImage view = Step(9);
    EXPECT_FALSE(ring.Undo(view));
    EXPECT_FALSE(ring.Redo(view));
    EXPECT_EQ(StepOf(view), 9);
}

TEST(UndoRing, ResetForgetsStepsButKeepsBuffers) {
    UndoRing ring;
    ring.Record(Step(1));
    ring.Record(Step(2));
    const uchar* buffer = ring.Slot(0).constBits();
    ring.Reset();
    QImage view = Step(3);
    EXPECT_FALSE(ring.Undo(view));
    ring.Record(view);
    EXPECT_EQ(ring.Slot(0).constBits(), buffer);
    EXPECT_EQ(StepOf(ring.Slot(0)), 3);
}

TEST(UndoRing, SlotsAllocateOncePerSize) {
    UndoRing ring;
    for (int i = 1; i <= 4; ++i) ring.Record(Step(i));
    std::vector<const uchar*> buffers;
    for (int i = 0; i < UndoRing::kSlots; ++i) buffers.push_back(ring.Slot(i).constBits());
    EXPECT_EQ(ring.BytesHeld(), 4 * Step(0).sizeInBytes());
    for (int i = 5; i <= 8; ++i) ring.Record(Step(i));
    for (int i = 0; i < UndoRing::kSlots; ++i) EXPECT_EQ(ring.Slot(i).constBits(), buffers[i]) << "slot " << i;
    // A picture of another size (a quarter turn) takes a new buffer, of its size.
    ring.Record(Step(9, {4, 8}));
    EXPECT_EQ(ring.Slot(0).size(), QSize(4, 8));
}

TEST(UndoRing, RestoreDoesNotWriteIntoSharedPicture) {
    UndoRing ring;
    ring.Record(Step(1));
    ring.Record(Step(2));
    QImage view = Step(2);
    const QImage other = view;  // a second owner, e.g. the picture shown elsewhere
    ASSERT_TRUE(ring.Undo(view));
    EXPECT_EQ(StepOf(view), 1);
    EXPECT_EQ(StepOf(other), 2);
}

TEST(UndoRing, SnapshotIsNotSharedWithRecordedPicture) {
    UndoRing ring;
    QImage view = Step(1);
    ring.Record(view);
    view.fill(QColor(7, 7, 7));
    ring.Record(view);
    ASSERT_TRUE(ring.Undo(view));
    EXPECT_EQ(StepOf(view), 1);
}

}  // namespace
}  // namespace mivo
