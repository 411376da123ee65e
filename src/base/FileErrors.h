#pragma once
// What the picture file readers and writers share for their errors: the text
// goes to callers that asked for one, and paths are shown as the user's
// system writes them. The texts come from the interface language (the keys
// of its file), English until the program gives them.
#include <QDir>
#include <QHash>
#include <QStringList>
#include <QString>

namespace mivo::file_errors {

// Sets *error (when the caller wants the text) and returns false.
inline bool Fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

inline QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

// The keys of the error texts, as the language files name them.
inline constexpr char kFileMissing[] = "FileMissing_MsgBox";          // %1 file
inline constexpr char kFileNotRead[] = "FileNotRead_MsgBox";          // %1 file, %2 the system's reason
inline constexpr char kFileTooLarge[] = "FileTooLarge_MsgBox";        // %1 file, %2 bytes, %3 MB allowed
inline constexpr char kPictureTooLarge[] = "PictureTooLarge_MsgBox";  // %1 file, %2 x %3 pixels, %4 megapixels
inline constexpr char kPictureNoMemory[] = "PictureNoMemory_MsgBox";  // %1 file, %2 x %3 pixels
inline constexpr char kNotBmpPicture[] = "NotBmpPicture_MsgBox";      // %1 file
inline constexpr char kBmpKindUnreadable[] = "BmpKindUnreadable_MsgBox";  // %1 file, %2 bits, %3 compression
inline constexpr char kNotJpegPicture[] = "NotJpegPicture_MsgBox";    // %1 file
inline constexpr char kPictureDamaged[] = "PictureDamaged_MsgBox";    // %1 file
inline constexpr char kPictureNotSaved[] = "PictureNotSaved_MsgBox";  // %1 file
inline constexpr char kPictureNotWritten[] = "PictureNotWritten_MsgBox";  // %1 file, %2 the system's reason

// Every key above, in the order of the language files.
const QStringList& Keys();

// The text of `key` in the interface language (English when none was given
// or the language leaves it empty). Any thread.
QString Text(const char* key);

// Gives the interface language's texts, by key. User-interface thread; the
// readers on other threads see them from their next error on.
void SetTexts(const QHash<QString, QString>& texts);

}  // namespace mivo::file_errors
