#include "FileTrash.h"

#include "FileErrors.h"

#include <QFile>
#include <QFileInfo>

namespace mivo {

bool MoveFileToTrash(const QString& path, QString* error) {
    using file_errors::Fail;
    using file_errors::Shown;
    const QFileInfo info(path);
    if (!info.exists()) return Fail(error, QStringLiteral("Cannot delete \"%1\": the file does not exist.").arg(Shown(path)));
    if (info.isDir()) return Fail(error, QStringLiteral("Cannot delete \"%1\": it is a folder.").arg(Shown(path)));
    QFile file(path);
    if (!file.moveToTrash())
        return Fail(error, QStringLiteral("Cannot move \"%1\" to the trash: %2").arg(Shown(path), file.errorString()));
    return true;
}

}  // namespace mivo
