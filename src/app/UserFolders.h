#pragma once
// Where the viewer keeps its per-user data: the settings file and the tree of
// capture folders below "<profile>/Corvanta Technology/Mivo-CAM/".
#include "Globalvar.h"

#include <QString>

namespace mivo {

struct UserFolders {
    QString Profile;         // the profile folder the data belongs to
    QString UserDataFolder;  // always ends with '/'
    QString SettingsFile;    // UserDataFolder + "UserSysInfo.ini"
    QString ViewerWorkFile;  // UserDataFolder + "Temp.bmp"
    QString CoverFolder;     // comparison work folder
    QString ScaleWorkingFile;  // UserDataFolder + "DATA/ScaleData_Temp.txt"
    ListPaths DefaultListPath;
};

// USERPROFILE when set and not empty, else HOME.
QString ProfileFolder();
UserFolders MakeUserFolders(const QString& profile);
// Creates the missing folders one level at a time, in order; failures are
// not reported here (a later save into a missing folder reports them).
void CreateDataTree(const UserFolders& folders);

}  // namespace mivo

namespace mivo {
// The folder of the executable, where Bitmap/, Lang/ and Sys/ lie.
QString ProgramFolder();
// Points the program folder elsewhere (tests of missing resources); empty
// restores it. Held by the application object: none, nothing is kept.
void SetProgramFolder(const QString& folder);
}  // namespace mivo
