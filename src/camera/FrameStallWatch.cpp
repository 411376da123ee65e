#include "FrameStallWatch.h"

#include <chrono>

namespace mivo {

FrameStallWatch::FrameStallWatch(FrameCount frames, QObject* parent) : QObject(parent), frames_(std::move(frames)) {
    timer_.setInterval(kFrameStallCheck_ms);
    connect(&timer_, &QTimer::timeout, this, &FrameStallWatch::Check);
}

void FrameStallWatch::Start() { timer_.start(); }

void FrameStallWatch::Stop() {
    timer_.stop();
    lastCount_.reset();
    EndStall();
}

qint64 FrameStallWatch::Now() const {
    if (clock_) return clock_();
    // A monotonic clock read: only differences between two reads count.
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void FrameStallWatch::Check() {
    const std::optional<std::uint64_t> count = frames_();
    const qint64 now = Now();
    if (!count) {
        // Nothing is expected: a stall, if any, is over, and the time of a
        // later live picture counts from its start.
        lastCount_.reset();
        EndStall();
        return;
    }
    if (!lastCount_ || *count != *lastCount_) {
        lastCount_ = count;
        lastChange_ms_ = now;
        EndStall();
        return;
    }
    if (!stalled_ && now - lastChange_ms_ >= kFrameStall_ms) {
        stalled_ = true;
        emit StallBegan();
    }
}

void FrameStallWatch::EndStall() {
    if (!stalled_) return;
    stalled_ = false;
    emit StallEnded();
}

}  // namespace mivo
