// The shape-style menu: which entry gives which shape type and picture, and
// what choosing an entry does to the shape record.
#include "ShapeStyles.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace mivo {
namespace {

// Menu order is not type order: "3 Points Circle" is entry 3 but type 8, and the fillet is entry 8
// but type 9.
TEST(ShapeStyles, EachMenuEntryGivesItsShapeTypeAndPicture) {
    const struct {
        const char* caption;
        int type;
    } expected[] = {
        {"None", 0},   {"Line", 1},      {"2 Points Circle", 2}, {"3 Points Circle", 8}, {"Ellipse", 3},
        {"Square", 4}, {"Rectangle", 5}, {"3 Points Angle", 6},  {"3 Points Fillet", 9}, {"4 Points Angle", 7}};
    // ASSERT keeps the loop below from indexing past either table.
    ASSERT_EQ(std::size(expected), kShapeStyles.size());
    for (int i = 0; i < int(kShapeStyles.size()); ++i) {
        SCOPED_TRACE(expected[i].caption);
        EXPECT_STREQ(kShapeStyles[i].Caption, expected[i].caption);
        EXPECT_EQ(kShapeStyles[i].ShapeType, expected[i].type);
        // Each entry's picture is its index plus 11: entry 0 gives 11 and entry 9 gives 20.
        EXPECT_EQ(StyleImageIndex(i), i + 11);
    }
}

// Choosing an entry, from the state a previous choice left.
struct ChoiceCase {
    const char* name;
    // NoStyle of the record before the choice. It also picks the starting type and menu index.
    bool noStyleBefore;
    int chosen;
    bool noStyleAfter;
    // Expected values after the choice: the record's type and the three flags ChooseShapeStyle
    // returns.
    int typeAfter;
    bool clears, cross, started;
};
// Lets gtest print a case by its name.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class StyleChoices : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(StyleChoices, ChangeTheRecordAndAbandonAHalfBuiltShape) {
    const ChoiceCase& c = GetParam();
    DrawData draw;
    draw.NoStyle = c.noStyleBefore;
    // With a style chosen, the record holds a three-point angle from menu entry 7, which the table
    // above pairs with that shape.
    draw.ShapeType = c.noStyleBefore ? kShapeNone : kShapeAngle3;
    draw.MenuIndex = c.noStyleBefore ? 0 : 7;
    int clickCount = 1;  // a three-point angle waits for its last point
    const StyleChoice choice = ChooseShapeStyle(c.chosen, draw, clickCount);
    EXPECT_EQ(draw.NoStyle, c.noStyleAfter);
    EXPECT_EQ(draw.ShapeType, c.typeAfter);
    EXPECT_EQ(draw.MenuIndex, c.chosen);
    // Any entry inside the menu drops the half-built shape by resetting the click count.
    EXPECT_EQ(clickCount, 0);
    EXPECT_EQ(choice.ClearMeasurement, c.clears);
    EXPECT_EQ(choice.CrossCursor, c.cross);
    EXPECT_EQ(choice.StyleStarted, c.started);
}

// Only leaving no style starts a style, and only going back to None after a style clears the
// measurement. Every real shape gets the cross cursor.
INSTANTIATE_TEST_SUITE_P(
    Menu, StyleChoices,
    ::testing::Values(ChoiceCase{"first_style", true, 1, false, kShapeLine, false, true, true},
                      ChoiceCase{"another_style", false, 3, false, kShapeCircle3, false, true, false},
                      ChoiceCase{"none_ends_a_style", false, 0, true, kShapeNone, true, false, false},
                      ChoiceCase{"none_again", true, 0, true, kShapeNone, false, false, false},
                      ChoiceCase{"fillet", true, 8, false, kShapeFillet3, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeStyles, AnEntryOutsideTheMenuChangesNothing) {
    // One below the first entry and one past the last of the ten.
    for (int index : {-1, 10}) {
        DrawData draw;
        draw.NoStyle = false;
        draw.ShapeType = kShapeLine;
        draw.MenuIndex = 1;
        int clickCount = 1;
        const StyleChoice choice = ChooseShapeStyle(index, draw, clickCount);
        EXPECT_FALSE(draw.NoStyle) << index;
        EXPECT_EQ(draw.ShapeType, kShapeLine) << index;
        EXPECT_EQ(draw.MenuIndex, 1) << index;
        EXPECT_EQ(clickCount, 1) << index;
        EXPECT_FALSE(choice.ClearMeasurement || choice.CrossCursor || choice.StyleStarted) << index;
    }
}

}  // namespace
}  // namespace mivo
