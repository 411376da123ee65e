#include "AtomicFile.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QThreadPool>

#include <cerrno>
#include <cstring>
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
    if (file_.isOpen()) file_.close();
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
        if (!file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return Abandon(file_.errorString());
        }
        return true;
    }
    return Failed(QStringLiteral("no free temporary name in the folder"));
}

bool AtomicFile::Write(const char* data, qint64 size) {
    if (failed_) return false;
    if (!file_.isOpen()) return Failed(QStringLiteral("the file is not open"));
    if (file_.write(data, size) != size) return Failed(file_.errorString());
    return true;
}

bool AtomicFile::Commit() {
    if (failed_) return Abandon(error_);
    if (!file_.isOpen()) return Abandon(QStringLiteral("the file is not open"));
    if (!file_.flush()) return Abandon(file_.errorString());
    const QByteArray finalName = QFile::encodeName(path_);
    struct stat old {};
    const bool replacing = ::stat(finalName.constData(), &old) == 0;
    if (replacing) {
        // The replaced file keeps its permissions, and the new data are on the
        // disk before the old ones are let go.
        ::fchmod(file_.handle(), old.st_mode & 07777);
        if (::fdatasync(file_.handle()) != 0) return Abandon(ErrnoText(errno));
    }
    file_.close();
    if (file_.error() != QFileDevice::NoError) return Abandon(file_.errorString());
    if (::rename(QFile::encodeName(temp_).constData(), finalName.constData()) != 0) return Abandon(ErrnoText(errno));
    temp_.clear();
    if (!replacing) SyncInBackground(path_);
    return true;
}

}  // namespace mivo
