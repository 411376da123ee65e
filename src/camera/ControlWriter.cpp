#include "ControlWriter.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace mivo {

// What the writer's thread and the user-interface thread share, under mutex.
// The thread holds its own reference, so it may outlive the writer object.
struct ControlWriter::Shared {
    std::shared_ptr<CameraControls> controls;
    std::mutex mutex;
    std::condition_variable wake;
    QList<ControlWrite> waiting;
    unsigned running = 0;  // the control being written now; 0 none
    bool stop = false;
    ControlWriter* owner = nullptr;  // null once the writer is gone
};

ControlWriter::ControlWriter(std::shared_ptr<CameraControls> controls, QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()) {
    shared_->controls = std::move(controls);
    shared_->owner = this;
    std::thread(&ControlWriter::Run, shared_).detach();
}

ControlWriter::~ControlWriter() {
    std::scoped_lock lock(shared_->mutex);
    shared_->owner = nullptr;  // results posted from now on have no receiver
    shared_->stop = true;
    shared_->wake.notify_one();
}

void ControlWriter::Write(unsigned id, int value) {
    Write(QList<ControlWrite>{{id, value}});
}

void ControlWriter::Write(const QList<ControlWrite>& writes) {
    std::scoped_lock lock(shared_->mutex);
    for (const ControlWrite& w : writes) {
        auto same = std::find_if(shared_->waiting.begin(), shared_->waiting.end(),
                                 [&](const ControlWrite& x) { return x.id == w.id; });
        if (same != shared_->waiting.end())
            same->value = w.value;
        else
            shared_->waiting.append(w);
    }
    shared_->wake.notify_one();
}

bool ControlWriter::Busy(unsigned id) const {
    std::scoped_lock lock(shared_->mutex);
    if (shared_->running == id) return true;
    for (const ControlWrite& w : shared_->waiting)
        if (w.id == id) return true;
    return false;
}

void ControlWriter::Run(std::shared_ptr<Shared> shared) {
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->wake.wait(lock, [&] { return shared->stop || !shared->waiting.isEmpty(); });
        if (shared->waiting.isEmpty()) return;  // stopped with nothing left to write
        const ControlWrite w = shared->waiting.takeFirst();
        shared->running = w.id;
        lock.unlock();
        const bool ok = shared->controls->Set(w.id, w.value);
        lock.lock();
        shared->running = 0;
        if (ControlWriter* owner = shared->owner)
            QMetaObject::invokeMethod(
                owner, [owner, id = w.id, ok] { emit owner->Written(id, ok); }, Qt::QueuedConnection);
    }
}

}  // namespace mivo
