#pragma once
// Loading the program's own pictures. A picture the program needs and cannot
// load is an installation fault: it ends the start-up with the file's name.
#include <QPixmap>
#include <stdexcept>

namespace mivo {

class ResourceError : public std::runtime_error {
public:
    explicit ResourceError(const QString& path);
    QString Path;
};

// Loads "<ProgramFolder>/<relativePath>"; throws ResourceError when it fails.
QPixmap LoadPicture(const QString& relativePath);

}  // namespace mivo
