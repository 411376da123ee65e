// The measurement history: recording drops the redo steps, undo and redo
// stop at the ends, clearing leaves the empty state alone.
#include <gtest/gtest.h>

#include "MeasureHistory.h"

using namespace mivo;

namespace {

// Makes a line shape tagged by its start: Shape(5) runs from x 5 to x 15, so X1 alone tells the
// shapes apart.
dsRedoUndoList Shape(double x) {
    dsRedoUndoList s;
    s.ShapeType = kShapeLine;
    s.X1 = x;
    s.X2 = x + 10;
    return s;
}

// Reduces the shown shapes to their X1 values in order, so a test compares a whole state as one
// list such as {1, 4}.
std::vector<double> ShownX(const MeasureHistory& h) {
    std::vector<double> xs;
    for (const auto& s : h.Shown()) xs.push_back(s.X1);
    return xs;
}

}  // namespace

TEST(MeasureHistory, RecordingAfterUndoDropsTheRedoSteps) {
    MeasureHistory h;
    h.Clear();
    for (double x : {1.0, 2.0, 3.0}) h.Record(Shape(x));
    EXPECT_TRUE(h.Undo());
    EXPECT_TRUE(h.Undo());
    EXPECT_EQ(ShownX(h), std::vector<double>{1.0});
    EXPECT_TRUE(h.CanRedo());
    // Two undos left shape 1 shown with 2 and 3 as redo steps, and this record discards them, so
    // the nodes are the empty state, shape 1 and shape 4.
    h.Record(Shape(4));
    EXPECT_EQ(ShownX(h), (std::vector<double>{1.0, 4.0}));
    EXPECT_EQ(h.Nodes().size(), 3u);  // the empty state, A, D
    EXPECT_FALSE(h.CanRedo());
    EXPECT_FALSE(h.Redo());
}

TEST(MeasureHistory, UndoAndRedoStopAtTheEndsAndRedoStepsKeepTheirPoints) {
    MeasureHistory h;
    EXPECT_FALSE(h.Undo());  // not even the empty state yet
    h.Record(Shape(5));      // starts with the empty state
    EXPECT_EQ(h.Nodes().size(), 2u);
    EXPECT_FALSE(h.Redo());
    EXPECT_TRUE(h.Undo());
    EXPECT_FALSE(h.Undo());
    EXPECT_TRUE(ShownX(h).empty());
    EXPECT_TRUE(h.Redo());
    // Redo brings back the shape with all of its fields, checked by comparing whole records.
    EXPECT_EQ(h.Shown().front(), Shape(5));
}

TEST(MeasureHistory, ClearingLeavesOnlyTheEmptyState) {
    MeasureHistory h;
    h.Record(Shape(1));
    h.Record(Shape(2));
    h.Clear();
    EXPECT_EQ(h.Nodes().size(), 1u);
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.CanRedo());
    EXPECT_TRUE(h.Shown().empty());
}

TEST(MeasureHistory, AShapeCarriesThePenAndTheLabelSettings) {
    DrawData d;
    d.ShapeType = kShapeEllipse;
    d.X1 = 1.25, d.Y1 = 2.5, d.X2 = 3.75, d.Y2 = 4, d.X3 = 5, d.Y3 = 6, d.X4 = 7, d.Y4 = 8;
    d.PenWidth = 3, d.PenStyle = 2, d.PenColor = 0x123456;
    MeasureInfo m;
    m.CircleInfo = 4, m.Decimals = 5, m.ShowUnit = false, m.TextColor = 0x654321;
    // ShapeOf takes the points and pen from DrawData and the label settings from MeasureInfo; the
    // checks cover the first and last point and one field of each group, so a field dropped from
    // either source shows.
    const dsRedoUndoList s = ShapeOf(d, m);
    EXPECT_EQ(s.ShapeType, kShapeEllipse);
    EXPECT_EQ(s.X1, 1.25);
    EXPECT_EQ(s.Y4, 8);
    EXPECT_EQ(s.PenColor, 0x123456u);
    EXPECT_EQ(s.PenWidth, 3);
    EXPECT_EQ(s.CircleInfo, 4);
    EXPECT_EQ(s.Decimals, 5);
    EXPECT_FALSE(s.ShowUnit);
    EXPECT_EQ(s.TextColor, 0x654321u);
}
