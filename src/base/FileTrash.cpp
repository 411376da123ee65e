#include "FileTrash.h"

#include "FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mivo {
namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

QString ErrnoText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// Makes `folder` (mode 0700) if it is missing. True when it is then a real
// folder (not a link) owned by this user, as the trash must be.
bool MakeOwnFolder(const QString& folder, int* code) {
    const QByteArray native = Native(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        *code = errno;
        return false;
    }
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        *code = errno;
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        *code = EACCES;
        return false;
    }
    return true;
}

// Makes every missing folder of an absolute path with mode 0700, as the
// user's data folders are made when missing.
bool MakeFolderPath(const QString& folder, int* code) {
    QString made;
    for (const QString& part : folder.split(u'/', Qt::SkipEmptyParts)) {
        made += u'/' + part;
        if (::mkdir(Native(made).constData(), 0700) != 0 && errno != EEXIST) {
            *code = errno;
            return false;
        }
    }
    if (!QFileInfo(folder).isDir()) {
        *code = ENOTDIR;
        return false;
    }
    return true;
}

// A trash folder with its "files" and "info" folders in place.
bool MakeTrash(const QString& trash, int* code) {
    return MakeOwnFolder(trash, code) && MakeOwnFolder(trash + QStringLiteral("/files"), code) &&
           MakeOwnFolder(trash + QStringLiteral("/info"), code);
}

// The device of the nearest folder of `path` that exists.
dev_t DeviceOfNearest(QString path) {
    struct stat st {};
    while (::stat(Native(path).constData(), &st) != 0) {
        const QString up = QFileInfo(path).path();
        if (up == path) return 0;
        path = up;
    }
    return st.st_dev;
}

// The top folder of the volume holding `folder`: the highest folder above it
// on the same device.
QString VolumeTop(const QString& folder, dev_t device) {
    QString top = folder;
    for (;;) {
        const QString up = QFileInfo(top).path();
        struct stat st {};
        if (up == top || ::stat(Native(up).constData(), &st) != 0 || st.st_dev != device) return top;
        top = up;
    }
}

// "<top>/.Trash/<uid>" when ".Trash" is a sticky folder an administrator made
// (not a link), else "<top>/.Trash-<uid>".
QString VolumeTrash(const QString& top, int* code) {
    const QString uid = QString::number(::getuid());
    const QString base = top == QLatin1String("/") ? QString() : top;
    const QString shared = base + QStringLiteral("/.Trash");
    struct stat st {};
    if (::lstat(Native(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0) {
        const QString mine = shared + u'/' + uid;
        if (MakeTrash(mine, code)) return mine;
    }
    const QString mine = base + QStringLiteral("/.Trash-") + uid;
    return MakeTrash(mine, code) ? mine : QString();
}

// The trash a file on `device` inside `folder` goes to; empty (and *code
// set) when there is none that can be used.
QString TrashFor(const QString& folder, dev_t device, int* code) {
    const QString home = HomeTrashFolder();
    if (DeviceOfNearest(home) == device) {
        if (!MakeFolderPath(QFileInfo(home).path(), code)) return {};
        return MakeTrash(home, code) ? home : QString();
    }
    return VolumeTrash(VolumeTop(folder, device), code);
}

// The n-th name tried for a file in the trash: "a.jpg", "a 2.jpg", "a 3.jpg".
QString TrashName(const QFileInfo& file, int n) {
    if (n == 1) return file.fileName();
    const QString suffix = file.completeSuffix();
    const QString stem = file.fileName().chopped(suffix.isEmpty() ? 0 : suffix.size() + 1);
    return stem + u' ' + QString::number(n) + (suffix.isEmpty() ? QString() : u'.' + suffix);
}

bool WriteAll(int fd, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Moves without replacing what is there; EEXIST when the name is taken.
int MoveNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system that cannot refuse by itself.
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0) return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// Claims a name by making its info file first (so two deletions never take
// the same name), then moves the file under that name.
int MoveIntoTrash(const QFileInfo& file, const QString& trash) {
    const QByteArray text = TrashInfoText(file.absoluteFilePath(), QDateTime::currentDateTime());
    for (int n = 1; n < 10000; ++n) {
        const QString name = TrashName(file, n);
        const QByteArray infoPath = Native(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
        const int fd = ::open(infoPath.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return errno;
        const bool written = WriteAll(fd, text);
        const int writeError = errno;
        if (::close(fd) != 0 || !written) {
            ::unlink(infoPath.constData());
            return written ? EIO : writeError;
        }
        const int moved = MoveNoReplace(Native(file.absoluteFilePath()), Native(trash + QStringLiteral("/files/") + name));
        if (moved == 0) return 0;
        ::unlink(infoPath.constData());
        if (moved != EEXIST) return moved;
    }
    return EEXIST;
}

}  // namespace

QString HomeTrashFolder() {
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    const QString base = QDir::isAbsolutePath(data) ? data : QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/Trash"));
}

QByteArray TrashInfoText(const QString& originalPath, const QDateTime& deleted) {
    return "[Trash Info]\nPath=" + QUrl::toPercentEncoding(originalPath, "/") +
           "\nDeletionDate=" + deleted.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() + '\n';
}

bool MoveFileToTrash(const QString& path, QString* error) {
    using file_errors::Fail;
    using file_errors::Shown;
    const QFileInfo info(path);
    if (!info.exists()) return Fail(error, QStringLiteral("Cannot delete \"%1\": the file does not exist.").arg(Shown(path)));
    if (info.isDir()) return Fail(error, QStringLiteral("Cannot delete \"%1\": it is a folder.").arg(Shown(path)));
    struct stat st {};
    int code = 0;
    if (::lstat(Native(info.absoluteFilePath()).constData(), &st) != 0) code = errno;
    const QString trash = code == 0 ? TrashFor(info.absolutePath(), st.st_dev, &code) : QString();
    if (code == 0) code = trash.isEmpty() ? EACCES : MoveIntoTrash(info, trash);
    if (code != 0)
        return Fail(error, QStringLiteral("Cannot move \"%1\" to the trash: %2").arg(Shown(path), ErrnoText(code)));
    return true;
}

}  // namespace mivo
