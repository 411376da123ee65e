// The watch over a live picture's frames: when frames stop coming it tells
// once, when they come back (or the live picture ends) it tells once more.
#include "FrameStallWatch.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace mivo;

namespace {

struct Step {
    qint64 at_ms;
    std::optional<std::uint64_t> frames;  // nothing: no live picture expected
    bool stalled;
};
struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// An empty optional, used as a step's frame count, meaning no live picture is expected.
const std::optional<std::uint64_t> kNotLive;

TEST(FrameStallWatch, TellsWhenFramesStopAndWhenTheyComeBack) {
    const Scenario scenarios[] = {
        {"frames keep coming, however long it runs", {{0, 1, false}, {1900, 2, false}, {3800, 3, false}, {5700, 4, false}}},
        {"no new frame for the stall time, then frames again",
         {{0, 5, false}, {1999, 5, false}, {2000, 5, true}, {6000, 5, true}, {6100, 6, false}, {8000, 6, false}}},
        {"a camera that never sends its first frame", {{0, 0, false}, {2000, 0, true}}},
        {"the live picture ends during a stall", {{0, 1, false}, {2500, 1, true}, {2600, kNotLive, false}}},
        {"time while not live does not count",
         {{0, 5, false}, {1900, kNotLive, false}, {3000, 5, false}, {4900, 5, false}, {5000, 5, true}}},
        {"a restarted stream counting from zero is a new frame", {{0, 90, false}, {1500, 0, false}, {3400, 0, false}}},
    };
    for (const Scenario& s : scenarios) {
        std::size_t i = 0;
        qint64 now = 0;
        // The frame source reads step i, which the loop below advances, so each Check sees the
        // current step's count.
        FrameStallWatch watch([&] { return s.steps[i].frames; });
        // Drives the watch by the scenario's at_ms instead of real time. For example, in the
        // second scenario the count stays 5 from 0 ms, so 1999 ms is no stall but 2000 ms is.
        watch.SetClock([&] { return now; });
        int began = 0, ended = 0;
        QObject::connect(&watch, &FrameStallWatch::StallBegan, [&] { ++began; });
        QObject::connect(&watch, &FrameStallWatch::StallEnded, [&] { ++ended; });
        // Holds the previous step's expected state, so a signal is expected only on a change.
        bool was = false;
        for (i = 0; i < s.steps.size(); ++i) {
            now = s.steps[i].at_ms;
            const int beganBefore = began, endedBefore = ended;
            watch.Check();
            const bool expected = s.steps[i].stalled;
            EXPECT_EQ(watch.Stalled(), expected) << s.name << " at " << now;
            // Each change is told exactly once.
            EXPECT_EQ(began - beganBefore, int(expected && !was)) << s.name << " at " << now;
            EXPECT_EQ(ended - endedBefore, int(!expected && was)) << s.name << " at " << now;
            was = expected;
        }
    }
}

TEST(FrameStallWatch, StoppingEndsAStall) {
    qint64 now = 0;
    FrameStallWatch watch([] { return std::optional<std::uint64_t>(7); });
    watch.SetClock([&] { return now; });
    int ended = 0;
    QObject::connect(&watch, &FrameStallWatch::StallEnded, [&] { ++ended; });
    watch.Start();
    watch.Check();
    // One full stall time passes while the frame count stays at 7, so the second Check reports a
    // stall.
    now = kFrameStall_ms;
    watch.Check();
    ASSERT_TRUE(watch.Stalled());
    // Stopping clears the stall and tells its end once, although no new frame came.
    watch.Stop();
    EXPECT_FALSE(watch.Stalled());
    EXPECT_EQ(ended, 1);
}

}  // namespace
