#pragma once
// The one hand-off of video frames from GStreamer's streaming thread to the
// user-interface thread: a single slot, newest wins. A frame stored while the
// previous one was not yet taken replaces it and counts as dropped, so nothing
// queues up however slowly the user-interface thread runs.
#include <QImage>

#include <cstdint>
#include <mutex>
#include <optional>

namespace mivo {

class FrameSlot {
public:
    // Streaming thread. Stores the frame; returns true when the slot was empty,
    // i.e. the caller must wake the user-interface thread (one wake-up is
    // pending at most).
    bool Put(QImage frame);
    // User-interface thread. Takes the pending frame, if any.
    std::optional<QImage> Take();
    // Drops a pending frame (used when the preview stops).
    void Clear();

    std::uint64_t Stored() const;
    std::uint64_t Dropped() const;
    std::uint64_t Taken() const;
    void ResetCounters();

private:
    mutable std::mutex mutex_;
    std::optional<QImage> pending_;
    std::uint64_t stored_ = 0;
    std::uint64_t dropped_ = 0;
    std::uint64_t taken_ = 0;
};

}  // namespace mivo
