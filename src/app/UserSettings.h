#pragma once
// Loading and saving UserSysInfo.ini. The file is never kept open: each read or
// write pass opens it, does its work and lets it go.
#include "Globalvar.h"
#include "UserFolders.h"

#include <functional>

namespace mivo {

// What the settings start-up needs of the language layer.
struct LanguageChoice {
    std::function<bool(const QString&)> Exists;  // the language is offered
    std::function<QString()> Locale;             // the system locale's language
};

// Reads the file into DefaultData, or creates it with the defaults when it is
// missing. Stored folders that no longer exist are replaced by the defaults.
// A file that exists but cannot be used (unreadable, too large, no text) is
// kept aside as "<name>.bad" and the defaults are used and written.
// Returns false, with a text for the user in *error, when a file was kept
// aside or the defaults could not be written.
bool LoadSettings(TDefaultData& data, const UserFolders& folders, const ListPaths& currentListPath,
                  QString* error = nullptr);

// Applies the loaded settings: a file written for another profile, or never
// initialised, falls back to the default folders and the locale's language.
// Returns the language to apply; writes the keys that changed at once.
QString ApplySettings(TDefaultData& data, ListPaths& currentListPath, const UserFolders& folders,
                      const LanguageChoice& languages);

// Writes every key, in the order Initial, ListPath, Language, User, Setting.
// The list folders written are the ones in use, not the stored copies. Keys
// of other sections in the file are kept. A file that exists but cannot be
// read is left as it is: false, with the reason in *error. Nothing replaces
// the file unless it was written whole.
bool SysInfoUserSet(const QString& settingsFile, const TDefaultData& data,
                    const ListPaths& currentListPath, const QString& language,
                    QString* error = nullptr);

}  // namespace mivo
