/*
 * Derives the per-user data paths from a profile folder and creates that folder tree one level at
 * a time. It also resolves the program folder, which a dynamic property on the application object
 * can override.
 */
#include "UserFolders.h"

#include <QDir>
#include <QFileInfo>

namespace mivo {

QString ProfileFolder() {
    QString profile = qEnvironmentVariable("USERPROFILE");
    // An empty USERPROFILE, whether unset or set to nothing, falls back to HOME.
    if (profile.isEmpty()) profile = qEnvironmentVariable("HOME");
    return profile;
}

UserFolders MakeUserFolders(const QString& profile) {
    UserFolders f;
    f.Profile = profile;
    QString base = profile;
    // One slash is added only when missing, so profiles with and without a trailing '/' give the
    // same paths.
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    f.UserDataFolder = base + QStringLiteral("Corvanta Technology/Mivo-CAM/");
    f.SettingsFile = f.UserDataFolder + QStringLiteral("UserSysInfo.ini");
    f.ViewerWorkFile = f.UserDataFolder + QStringLiteral("Temp.bmp");
    f.CoverFolder = f.UserDataFolder + QStringLiteral("DATA/Image/Cover");
    f.ScaleWorkingFile = f.UserDataFolder + QStringLiteral("DATA/ScaleData_Temp.txt");
    f.DefaultListPath = {f.UserDataFolder + QStringLiteral("DATA/Image/Bmp"),
                         f.UserDataFolder + QStringLiteral("DATA/Image/Jpg"),
                         f.UserDataFolder + QStringLiteral("DATA/Video")};
    return f;
}

void CreateDataTree(const UserFolders& folders) {
    QString base = folders.Profile;
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    // Parents precede children because QDir::mkdir creates a single level; reordering would make a
    // child's creation fail.
    const QString ordered[] = {
        base + QStringLiteral("Corvanta Technology"),
        folders.UserDataFolder,
        folders.UserDataFolder + QStringLiteral("DATA"),
        folders.UserDataFolder + QStringLiteral("DATA/Image"),
        folders.DefaultListPath[kListBmp],
        folders.DefaultListPath[kListJpg],
        folders.DefaultListPath[kListAvi],
        folders.CoverFolder,
    };
    for (const QString& path : ordered) {
        // Paths that exist are skipped, and mkdir's result is not checked.
        if (!QFileInfo::exists(path)) QDir().mkdir(path);
    }
}

}  // namespace mivo

#include <QCoreApplication>

namespace mivo {
namespace {
// Kept on the application object, which owns it and ends with it; the
// program leaves it empty.
constexpr char kProgramFolderProperty[] = "mivo.programFolder";
}  // namespace

QString ProgramFolder() {
    const QCoreApplication* app = QCoreApplication::instance();
    // With no application object, or an empty property, the executable's own folder is used.
    const QString over = app != nullptr ? app->property(kProgramFolderProperty).toString() : QString();
    return over.isEmpty() ? QCoreApplication::applicationDirPath() : over;
}

void SetProgramFolder(const QString& folder) {
    // With no application instance, the call has no effect.
    if (QCoreApplication* app = QCoreApplication::instance()) app->setProperty(kProgramFolderProperty, folder);
}
}  // namespace mivo
