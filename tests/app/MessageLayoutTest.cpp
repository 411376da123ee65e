/*
 * Checks the layout arithmetic for message boxes. ComputeMessageLayout turns a text width, and
 * whether a second button is shown, into the dialog width, label width and button positions.
 * MessageTextWidthLimit picks the width at which text wraps for a given screen width.
 */
#include "MessageLayout.h"

#include <gtest/gtest.h>

using mivo::ComputeMessageLayout;
using mivo::MessageTextWidthLimit;

TEST(MessageLayout, ShortTextGetsTheTwoButtonMinimumWidth) {
    // The label is the text width plus 20, so 30 gives 50. The dialog would be 70 + 50 + 15 = 135,
    // which is below the floor of 190, so the floor wins and a lone OK sits at 95 − 37 = 58.
    const auto l = ComputeMessageLayout(30, false);
    EXPECT_EQ(l.DialogWidth, 190);
    EXPECT_EQ(l.OkLeft, 190 / 2 - 75 / 2);
    EXPECT_EQ(l.LabelWidth, 50);
}

TEST(MessageLayout, LongTextWidensTheDialogAndButtonsSitOnTheThirds) {
    const auto l = ComputeMessageLayout(400, true);
    // A width of 400 gives a 420 label and a 505 dialog. The thirds fall at 168 and 336, and each
    // button starts half of its 75 width (37) before its third.
    EXPECT_EQ(l.DialogWidth, 70 + 420 + 15);
    const int third = l.DialogWidth / 3;
    EXPECT_EQ(l.OkLeft, third - 37);
    EXPECT_EQ(l.CancelLeft, 2 * third - 37);
}

TEST(MessageLayout, CloseButtonsArePushedApartSymmetrically) {
    // Width 190: thirds at 63 and 126, closer than 94; each moves 15 outwards.
    const auto l = ComputeMessageLayout(10, true);
    EXPECT_EQ(l.DialogWidth, 190);
    EXPECT_EQ(l.OkLeft, 63 - 37 - 15);
    EXPECT_EQ(l.CancelLeft, 126 - 37 + 15);
}

TEST(MessageLayout, ALongTextWrapsWithinTheScreen) {
    struct Case {
        int screenWidth, limit;
    } const cases[] = {
        {0, 640},     // screen unknown
        {1920, 640},  // wide screen: lines stay readable
        {640, 640 - 70 - 20 - 15 - 40},
        {100, 100},   // never narrower than this
    };
    // On a 640 screen the side margins leave 640 − 70 − 20 − 15 − 40 = 495. An unknown (0) or wide
    // screen gives 640, and a tiny screen is floored at its own 100.
    for (const Case& c : cases) EXPECT_EQ(MessageTextWidthLimit(c.screenWidth), c.limit) << c.screenWidth;
}
