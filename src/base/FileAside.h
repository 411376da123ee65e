#pragma once
// Keeping a damaged user file aside instead of writing over it: it is renamed
// beside itself with a ".bad" suffix and never deleted, so whatever it still
// holds can be taken back by hand.
#include <QString>

namespace mivo {

// A free name beside path: "<path>.bad", then "<path>.2.bad", "<path>.3.bad" ...
QString FreeAsideName(const QString& path);

// Renames path to FreeAsideName(path). True with *kept set to the new name;
// false with *error naming both files when the rename failed (the file then
// stays where it is).
bool KeepFileAside(const QString& path, QString* kept, QString* error = nullptr);

}  // namespace mivo
