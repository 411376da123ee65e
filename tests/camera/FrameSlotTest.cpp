// The newest-wins hand-off of frames between threads.
#include "FrameSlot.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using mivo::FrameSlot;

namespace {
// Stores n in the single pixel of a 1x1 RGB32 image, so each frame carries its own sequence number
// through the slot.
QImage Tagged(int n) {
    QImage img(1, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, uint(n));
    return img;
}
// Masks off the alpha byte that RGB32 always sets, giving back the number Tagged stored.
int Tag(const QImage& img) { return int(img.pixel(0, 0) & 0xFFFFFF); }
}  // namespace

// Three puts, one take: only a put into an empty slot returns true, the take yields frame 3, and
// frames 1 and 2 count as the two dropped.
TEST(FrameSlot, NewestWinsAndOnlyTheFirstPutWakes) {
    FrameSlot slot;
    EXPECT_TRUE(slot.Put(Tagged(1)));
    EXPECT_FALSE(slot.Put(Tagged(2)));
    EXPECT_FALSE(slot.Put(Tagged(3)));
    auto f = slot.Take();
    ASSERT_TRUE(f);
    EXPECT_EQ(Tag(*f), 3);
    EXPECT_FALSE(slot.Take());
    EXPECT_EQ(slot.Dropped(), 2u);
    EXPECT_TRUE(slot.Put(Tagged(4)));  // empty again: wakes again
}

TEST(FrameSlot, ClearDropsThePendingFrame) {
    FrameSlot slot;
    slot.Put(Tagged(1));
    slot.Clear();
    EXPECT_FALSE(slot.Take());
    EXPECT_TRUE(slot.Put(Tagged(2)));
}

TEST(FrameSlot, ProducerThreadNeverQueuesAndEveryFrameIsAccounted) {
    FrameSlot slot;
    std::atomic<bool> done{false};
    std::atomic<int> wakes{0};
    std::thread producer([&] {
        for (int i = 1; i <= 20000; ++i)
            if (slot.Put(Tagged(i))) ++wakes;
        done = true;
    });
    int last = 0;
    std::uint64_t taken = 0;
    // Keeps draining after the producer ends until every stored frame is taken or dropped, so
    // frame 20000 cannot be left pending.
    while (!done || slot.Stored() != taken + slot.Dropped()) {
        if (auto f = slot.Take()) {
            EXPECT_GT(Tag(*f), last);  // never an older frame after a newer one
            last = Tag(*f);
            ++taken;
        }
    }
    producer.join();
    EXPECT_EQ(last, 20000);
    EXPECT_EQ(slot.Stored(), 20000u);
    EXPECT_EQ(slot.Taken(), taken);
    // Each true Put must have led to exactly one taken frame.
    EXPECT_EQ(std::uint64_t(wakes.load()), taken);  // one wake-up per delivered frame
}
