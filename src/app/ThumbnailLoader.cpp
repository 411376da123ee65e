/*
 * Queues thumbnail requests under one mutex and decodes them one at a time on a single worker
 * thread, which hands each result back to the loader's thread as a queued call to Deliver, and
 * Deliver emits Ready. pending_ rises in Request and falls only in Deliver or CancelWaiting, so
 * Pending counts a request until its Ready is emitted.
 */
#include "ThumbnailLoader.h"

#include <algorithm>

namespace mivo {

// worker_ is the last member, so the mutex, queue and flags already exist when the thread starts
// running Run.
ThumbnailLoader::ThumbnailLoader(QObject* parent) : QObject(parent), worker_(&ThumbnailLoader::Run, this) {}

ThumbnailLoader::~ThumbnailLoader() {
    {
        std::scoped_lock lock(mutex_);
        stopping_ = true;
        waiting_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void ThumbnailLoader::SetBeforeDecode(std::function<void(const QString&)> hook) {
    std::scoped_lock lock(mutex_);
    beforeDecode_ = std::move(hook);
}

void ThumbnailLoader::Request(const QString& path, int kind) {
    {
        std::scoped_lock lock(mutex_);
        // Only waiting requests are compared: a path whose decode is under way can be queued
        // again.
        const bool queued = std::any_of(waiting_.begin(), waiting_.end(),
                                        [&](const auto& w) { return w.first == path && w.second == kind; });
        if (queued) return;
        waiting_.emplace_back(path, kind);
        ++pending_;
    }
    wake_.notify_one();
}

void ThumbnailLoader::CancelWaiting() {
    std::scoped_lock lock(mutex_);
    // The request under way stays counted until its Deliver runs.
    pending_ -= int(waiting_.size());
    waiting_.clear();
}

int ThumbnailLoader::Pending() const {
    std::scoped_lock lock(mutex_);
    return pending_;
}

void ThumbnailLoader::Deliver(const QString& path, int kind, const Thumbnail& thumb) {
    {
        std::scoped_lock lock(mutex_);
        --pending_;
    }
    emit Ready(path, kind, thumb);
}

// Worker thread: decodes the waiting files in the order asked.
void ThumbnailLoader::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        // stopping_ is checked before the queue, so no request still waiting at destruction is
        // decoded.
        if (stopping_) return;
        const QString path = waiting_.front().first;
        const int kind = waiting_.front().second;
        waiting_.pop_front();
        const auto hook = beforeDecode_;  // a copy: it may be replaced while it runs
        // The lock is released for the decode, so Request and CancelWaiting never wait on a slow
        // file.
        lock.unlock();
        if (hook) hook(path);
        const Thumbnail thumb = DecodeThumbnail(path, kind);
        // Handed over as a queued call: it is dropped if the loader is gone.
        QMetaObject::invokeMethod(
            this, [this, path, kind, thumb] { Deliver(path, kind, thumb); }, Qt::QueuedConnection);
        lock.lock();
    }
}

}  // namespace mivo
