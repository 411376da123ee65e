#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThreadPool>

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mivo {
namespace {

QString ErrnoText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

QThreadPool& SyncPool() {
    static QThreadPool pool;
    return pool;
}

// Pushes a file's data to the disk; the file is complete already, so a
// failure here loses nothing that the page cache does not still hold.
void SyncInBackground(const QString& path) {
    SyncPool().start([name = QFile::encodeName(path)] {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        ::fdatasync(fd);
        ::close(fd);
    });
}

}  // namespace

void WaitForBackgroundSyncs() { SyncPool().waitForDone(); }

AtomicFile::AtomicFile(QString path) : path_(std::move(path)) {}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Failed(const QString& reason) {
    failed_ = true;
    error_ = reason;
    return false;
}

bool AtomicFile::Abandon(const QString& reason) {
    Failed(reason);
    Discard();
    return false;
}

void AtomicFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.isEmpty()) ::unlink(QFile::encodeName(temp_).constData());
    temp_.clear();
}

bool AtomicFile::Open() {
    const QFileInfo target(path_);
    // Hidden and without the picture's extension, so no listing shows it.
    const QString stem = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.');
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = stem + QString::number(QRandomGenerator::global()->generate(), 36);
        // 0666 less the umask, as any newly made file of the user's.
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return Failed(ErrnoText(errno));
        }
        temp_ = candidate;
        fd_ = fd;
        return true;
    }
    return Failed(QStringLiteral("no free temporary name in the folder"));
}

bool AtomicFile::Write(const char* data, qint64 size) {
    if (failed_) return false;
    if (fd_ < 0) return Failed(QStringLiteral("the file is not open"));
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size_t(size));
        if (n < 0 && errno == EINTR) continue;
        // The reason of the failed call itself: after a short write the next
        // call names what stopped it (no space left, the size limit).
        if (n < 0) return Failed(ErrnoText(errno));
        data += n;
        size -= n;
    }
    return true;
}

bool AtomicFile::Commit() {
    if (failed_) return Abandon(error_);
    if (fd_ < 0) return Abandon(QStringLiteral("the file is not open"));
    const QByteArray finalName = QFile::encodeName(path_);
    struct stat old {};
    const bool replacing = ::stat(finalName.constData(), &old) == 0;
    if (replacing) {
        // The replaced file keeps its permissions, and the new data are on the
        // disk before the old ones are let go.
        ::fchmod(fd_, old.st_mode & 07777);
        if (::fdatasync(fd_) != 0) return Abandon(ErrnoText(errno));
    }
    const int fd = std::exchange(fd_, -1);
    // A file system that writes late (NFS) reports a failed write here.
    if (::close(fd) != 0 && errno != EINTR) return Abandon(ErrnoText(errno));
    if (::rename(QFile::encodeName(temp_).constData(), finalName.constData()) != 0) return Abandon(ErrnoText(errno));
    temp_.clear();
    if (!replacing) SyncInBackground(path_);
    return true;
}

}  // namespace mivo
