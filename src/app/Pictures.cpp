/*
 * Loads the program's own pictures from the program folder and turns a failed load into a
 * ResourceError that carries the full path.
 */
#include "Pictures.h"

#include "UserFolders.h"

namespace mivo {

ResourceError::ResourceError(const QString& path)
    : std::runtime_error(("Cannot load the picture file " + path).toStdString()), Path(path) {}

QPixmap LoadPicture(const QString& relativePath) {
    const QString path = ProgramFolder() + QLatin1Char('/') + relativePath;
    QPixmap pixmap;
    if (!pixmap.load(path)) throw ResourceError(path);
    return pixmap;
}

}  // namespace mivo
