#pragma once
// Watches the free space of the file system a recording is written to, four
// times a second, so that a recording is stopped (and its file finished)
// before the disk runs out in the middle of a frame. No widgets.
//
// The margin covers what is still to be written after the stop: the frames
// on their way (a few seconds at the rate the file has been growing), the
// index (16 bytes a frame) and the finishing writes of the headers. Until the
// growth has been measured, the rate the caller expects stands in: an
// uncompressed recording fills 18 MB a second at 640 x 480, so a nearly full
// disk would be full before the first measurement.
//
// Thread rule: user-interface thread (a QTimer drives it).
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <utility>

namespace mivo {

inline constexpr int kDiskWatchInterval_ms = 250;
// The growth rate is measured over at least this long.
inline constexpr int kDiskRateWindow_ms = 500;
// Always kept free: the finishing writes and what the file system needs.
inline constexpr std::int64_t kDiskReserve_bytes = 2 * 1024 * 1024;
// Seconds of recording the margin holds beyond the index.
inline constexpr double kDiskMargin_s = 3.0;

// The free space needed to finish a recording that holds `frames` frames and
// grows by `bytesPerSecond` at `framesPerSecond`.
std::int64_t RecordingMargin_bytes(std::int64_t frames, double bytesPerSecond, double framesPerSecond);

// Bytes an unprivileged writer may still use in the file system of `path`;
// -1 when that cannot be found out.
std::int64_t FreeDiskSpace_bytes(const QString& path);

class DiskSpaceWatch : public QObject {
    Q_OBJECT
public:
    // The free space of a file's file system, and the frames written so far.
    using FreeSpace = std::function<std::int64_t(const QString& path)>;
    using FrameCount = std::function<std::int64_t()>;

    explicit DiskSpaceWatch(FrameCount frames, QObject* parent = nullptr);

    // Starts watching the file's file system (checking once at once);
    // NearlyFull is emitted at most once per Start. The expected rates (0:
    // unknown) count until the first measurement.
    void Start(const QString& fileName, double expectedBytesPerSecond = 0, double expectedFramesPerSecond = 0);
    void Stop();
    bool Watching() const { return timer_.isActive(); }

    // Where the free space comes from (FreeDiskSpace_bytes when empty).
    void SetFreeSpace(FreeSpace source) { freeSpace_ = std::move(source); }

signals:
    // The free space fell below the margin while recording into fileName.
    void NearlyFull(const QString& fileName);

private:
    void Check();

    FrameCount frames_;
    FreeSpace freeSpace_;
    QTimer timer_;
    QString file_;
    std::int64_t lastSize_ = 0;
    std::int64_t lastFrames_ = 0;
    qint64 lastCheck_ms_ = 0;
    double bytesPerSecond_ = 0;
    double framesPerSecond_ = 0;
};

}  // namespace mivo
