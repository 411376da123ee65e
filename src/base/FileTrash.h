#pragma once
// Deleting a user's file into the desktop's trash, so it can be taken back.
//
// The trash is the freedesktop one: "$XDG_DATA_HOME/Trash" (by default
// "~/.local/share/Trash"), made with whatever of it is missing, for files on
// the home's volume; for a file on another volume, that volume's
// "<top>/.Trash/<uid>" (when an administrator set up ".Trash" as a sticky
// folder) or "<top>/.Trash-<uid>". Each trashed file gets "files/<name>" and
// "info/<name>.trashinfo" holding its original path and the deletion time, so
// a file manager can put it back. Nothing depends on the working folder.
#include <QDateTime>
#include <QString>

namespace mivo {

// Moves the file at `path` into the trash. False (with a text naming the
// file in *error) when it is missing, a folder, or could not be moved; the
// file then stays where it was.
bool MoveFileToTrash(const QString& path, QString* error = nullptr);

// The home trash folder: "$XDG_DATA_HOME/Trash" when that variable holds an
// absolute path, else "$HOME/.local/share/Trash".
QString HomeTrashFolder();

// The text of a ".trashinfo" file for a file that was at `originalPath`.
QByteArray TrashInfoText(const QString& originalPath, const QDateTime& deleted);

}  // namespace mivo
