/*
 * Keeps a running estimate of how fast a recording grows and stops watching once free space falls
 * below what is needed to finish the file. Start seeds the rates with the caller's expectation and
 * runs a check at once; the timer then repeats Check, which refreshes the rates at most once per
 * rate window and emits NearlyFull before stopping itself.
 */
#include "DiskSpaceWatch.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

#include <algorithm>

namespace mivo {

std::int64_t RecordingMargin_bytes(std::int64_t frames, double bytesPerSecond, double framesPerSecond) {
    const double coming = kDiskMargin_s * std::max(0.0, bytesPerSecond);
    // With 1000 frames at 1,000,000 B/s and 30 fps: 3,000,000 bytes still to come plus 16 × 1090 =
    // 17,440 index bytes, plus the 2 MiB reserve, gives 5,114,592.
    const double index = 16.0 * (double(std::max<std::int64_t>(frames, 0)) + kDiskMargin_s * std::max(0.0, framesPerSecond));
    return kDiskReserve_bytes + std::int64_t(coming + index);
}

std::int64_t FreeDiskSpace_bytes(const QString& path) {
    struct statvfs fs {};
    // Queries the containing folder, so this works before the file itself exists.
    const QString folder = QFileInfo(path).absolutePath();
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0) return -1;
    return std::int64_t(fs.f_bavail) * std::int64_t(fs.f_frsize);
}

DiskSpaceWatch::DiskSpaceWatch(FrameCount frames, QObject* parent) : QObject(parent), frames_(std::move(frames)) {
    timer_.setInterval(kDiskWatchInterval_ms);
    connect(&timer_, &QTimer::timeout, this, &DiskSpaceWatch::Check);
}

void DiskSpaceWatch::Start(const QString& fileName, double expectedBytesPerSecond, double expectedFramesPerSecond) {
    file_ = fileName;
    lastSize_ = QFileInfo(fileName).size();
    lastFrames_ = frames_ ? frames_() : 0;
    lastCheck_ms_ = QDateTime::currentMSecsSinceEpoch();
    bytesPerSecond_ = std::max(0.0, expectedBytesPerSecond);
    framesPerSecond_ = std::max(0.0, expectedFramesPerSecond);
    timer_.start();
    Check();
}

void DiskSpaceWatch::Stop() { timer_.stop(); }

void DiskSpaceWatch::Check() {
    // Ignores a timeout already queued when Stop was called.
    if (!timer_.isActive()) return;
    const qint64 now_ms = QDateTime::currentMSecsSinceEpoch();
    const std::int64_t size = QFileInfo(file_).size();
    const std::int64_t frames = frames_ ? frames_() : 0;
    if (now_ms - lastCheck_ms_ >= kDiskRateWindow_ms) {
        const double seconds = double(now_ms - lastCheck_ms_) / 1000.0;
        // The faster of the last interval and the one before: a burst is
        // not forgotten at once.
        bytesPerSecond_ = std::max(double(size - lastSize_) / seconds, bytesPerSecond_ * 0.5);
        framesPerSecond_ = std::max(double(frames - lastFrames_) / seconds, framesPerSecond_ * 0.5);
        lastSize_ = size;
        lastFrames_ = frames;
        lastCheck_ms_ = now_ms;
    }
    const std::int64_t free = freeSpace_ ? freeSpace_(file_) : FreeDiskSpace_bytes(file_);
    if (free < 0) return;  // unknown: the write itself will tell
    if (free >= RecordingMargin_bytes(frames, bytesPerSecond_, framesPerSecond_)) return;
    // Stopping before the emit is what makes NearlyFull fire only once per Start.
    timer_.stop();
    emit NearlyFull(file_);
}

}  // namespace mivo
