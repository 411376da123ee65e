/*
 * A one-frame mailbox behind a single mutex: Put replaces any pending frame, Take empties the
 * slot, and Clear discards without counting. The counters record stores, replacements and
 * successful takes until ResetCounters.
 */
#include "FrameSlot.h"

namespace mivo {

bool FrameSlot::Put(QImage frame) {
    QImage replaced;  // released outside the lock
    std::scoped_lock lock(mutex_);
    ++stored_;
    const bool wasEmpty = !pending_.has_value();
    if (!wasEmpty) {
        ++dropped_;
        replaced = std::move(*pending_);
    }
    pending_ = std::move(frame);
    return wasEmpty;
}

std::optional<QImage> FrameSlot::Take() {
    std::scoped_lock lock(mutex_);
    std::optional<QImage> out;
    out.swap(pending_);
    // An empty slot yields nullopt and leaves taken_ unchanged.
    if (out) ++taken_;
    return out;
}

void FrameSlot::Clear() {
    // Declared before the lock, so the cleared frame is destroyed after the mutex is released.
    std::optional<QImage> old;
    std::scoped_lock lock(mutex_);
    old.swap(pending_);
}

std::uint64_t FrameSlot::Stored() const {
    std::scoped_lock lock(mutex_);
    return stored_;
}
std::uint64_t FrameSlot::Dropped() const {
    std::scoped_lock lock(mutex_);
    return dropped_;
}
std::uint64_t FrameSlot::Taken() const {
    std::scoped_lock lock(mutex_);
    return taken_;
}
void FrameSlot::ResetCounters() {
    std::scoped_lock lock(mutex_);
    stored_ = dropped_ = taken_ = 0;
}

}  // namespace mivo
