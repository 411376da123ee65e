// Which presses are the X server's repeats of a held key.
#include "HeldKeys.h"

#include <Qt>
#include <gtest/gtest.h>

using namespace mivo;

TEST(HeldKeys, APressStampedWithItsReleaseIsARepeat) {
    const struct {
        KeyRelease last;
        int key;
        quint64 time_ms;
        bool repeat;
    } cases[] = {
        {{Qt::Key_Space, 5000}, Qt::Key_Space, 5000, true},   // the X server's pair
        {{Qt::Key_Space, 5000}, Qt::Key_Space, 5010, true},   // a moment apart still
        {{Qt::Key_Space, 5000}, Qt::Key_Space, 5011, false},  // no hand is that quick
        {{Qt::Key_Space, 5000}, Qt::Key_Space, 5200, false},  // pressed again
        {{Qt::Key_Space, 5000}, Qt::Key_V, 5000, false},      // another key
        {{Qt::Key_Space, 5000}, Qt::Key_Space, 4990, false},  // from before the release
        {{Qt::Key_Space, 0}, Qt::Key_Space, 0, false},        // made by a program: no time stamps
        {{}, Qt::Key_Space, 5000, false},                     // nothing released yet
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRepeatPair(c.last, c.key, c.time_ms), c.repeat) << c.last.time_ms << " -> " << c.time_ms;
}
