#pragma once
// Decodes gallery thumbnails on a worker thread, so that no file, however
// slow or large, holds up the window: the gallery shows the placeholder in a
// slot until its thumbnail is ready. No widgets.
//
// Thread rule: Request, CancelWaiting and the destructor are called on the
// thread that owns the loader (the user-interface thread); Ready is emitted
// on that thread too. Only the decoding runs on the worker.
#include "Thumbnails.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace mivo {

class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    explicit ThumbnailLoader(QObject* parent = nullptr);
    ~ThumbnailLoader() override;  // waits for the file being decoded, drops the rest

    // Asks for the thumbnail of `path`, listed under `kind` (ListKind); Ready
    // follows. A path that is waiting already is not asked for twice.
    void Request(const QString& path, int kind);
    // Forgets the requests not yet started (a new page replaces the old one).
    void CancelWaiting();
    // Requests asked for and not yet answered by Ready.
    int Pending() const;

    // Runs on the worker thread before each file is decoded (tests hold a
    // file back with it); empty by default. May be set at any time.
    void SetBeforeDecode(std::function<void(const QString& path)> hook);

signals:
    // The decoded thumbnail; its Picture is null when the file could not be
    // read (the cache puts the placeholder in).
    void Ready(const QString& path, int kind, const mivo::Thumbnail& thumb);

private:
    void Run();
    void Deliver(const QString& path, int kind, const Thumbnail& thumb);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<QString, int>> waiting_;
    int pending_ = 0;  // waiting plus the one under way
    bool stopping_ = false;
    std::function<void(const QString&)> beforeDecode_;
    std::thread worker_;
};

}  // namespace mivo
