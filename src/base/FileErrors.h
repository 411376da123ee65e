#pragma once
// What the picture file readers and writers share for their errors: the text
// goes to callers that asked for one, and paths are shown as the user's
// system writes them.
#include <QDir>
#include <QString>

namespace mivo::file_errors {

// Sets *error (when the caller wants the text) and returns false.
inline bool Fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

inline QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace mivo::file_errors
