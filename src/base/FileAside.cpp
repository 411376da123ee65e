#include "FileAside.h"

#include "FileErrors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <cstdio>

namespace mivo {

QString FreeAsideName(const QString& path) {
    QString name = path + QStringLiteral(".bad");
    for (int i = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++i)
        name = path + QStringLiteral(".%1.bad").arg(i);
    return name;
}

bool KeepFileAside(const QString& path, QString* kept, QString* error) {
    using file_errors::Shown;
    const QString aside = FreeAsideName(path);
    // rename(2) rather than QFile::rename, which copies and deletes when a
    // plain rename fails: the damaged file must never be deleted.
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) {
        const int code = errno;
        return file_errors::Fail(error, QStringLiteral("%1 could not be kept as %2: %3")
                                            .arg(Shown(path), Shown(aside), QString::fromLocal8Bit(std::strerror(code))));
    }
    if (kept) *kept = aside;
    return true;
}

}  // namespace mivo
