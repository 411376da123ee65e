#pragma once
// Watches a running camera for frames that stop coming: a camera whose USB
// link hiccups, or one that has hung, sends nothing while its stream stays
// open, and the picture just stands still. The watch tells when no new frame
// has come for a while and again when frames come back, so the user learns
// that the camera, not the program, is waiting. No widgets.
//
// Thread rule: user-interface thread (a QTimer drives it).
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

namespace mivo {

// The slowest frame interval a working camera has is a long exposure of half
// a second; four times that without a frame is a stall.
inline constexpr int kFrameStall_ms = 2000;
inline constexpr int kFrameStallCheck_ms = 250;

class FrameStallWatch : public QObject {
    Q_OBJECT
public:
    // The frames the camera has delivered so far, or nothing while no live
    // picture is expected (not connected, the player open).
    using FrameCount = std::function<std::optional<std::uint64_t>()>;
    // Milliseconds on a steady clock.
    using Clock = std::function<qint64()>;

    explicit FrameStallWatch(FrameCount frames, QObject* parent = nullptr);

    // Checks kFrameStallCheck_ms apart until Stop.
    void Start();
    void Stop();
    // One check, as the timer makes it.
    void Check();
    bool Stalled() const { return stalled_; }

    // Seam for tests: where the time comes from (a steady clock when empty).
    void SetClock(Clock clock) { clock_ = std::move(clock); }

signals:
    // No new frame for kFrameStall_ms while a live picture was expected.
    void StallBegan();
    // Frames come again after StallBegan, or the live picture ended.
    void StallEnded();

private:
    qint64 Now() const;
    void EndStall();

    FrameCount frames_;
    Clock clock_;
    QTimer timer_;
    std::optional<std::uint64_t> lastCount_;
    qint64 lastChange_ms_ = 0;
    bool stalled_ = false;
};

}  // namespace mivo
