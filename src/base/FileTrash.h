#pragma once
// Deleting a user's file into the desktop's trash, so it can be taken back.
#include <QString>

namespace mivo {

// Moves the file at `path` into the trash. False (with a text naming the
// file in *error) when it is missing, a folder, or could not be moved.
bool MoveFileToTrash(const QString& path, QString* error = nullptr);

}  // namespace mivo
