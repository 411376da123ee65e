#include "UserSettings.h"

#include "FileAside.h"
#include "FileErrors.h"
#include "IniFile.h"

#include <QFileInfo>

namespace mivo {

namespace {
const QString kInitial = QStringLiteral("Initial");
const QString kListPath = QStringLiteral("ListPath");
const QString kLanguage = QStringLiteral("Language");
const QString kUser = QStringLiteral("User");
const QString kSetting = QStringLiteral("Setting");

QString ExistingOr(const QString& folder, const QString& fallback) {
    return QFileInfo(folder).isDir() ? folder : fallback;
}

// Reads the file as it stands before some of its keys are written: a file
// that exists but cannot be read is never written over (it may be the only
// copy of the user's settings), so false then, with the reason.
bool LoadForUpdate(const QString& settingsFile, IniFile& ini, QString* error) {
    TextFileRead read;
    if (ini.Load(settingsFile, &read) || !read.damaged()) return true;
    return file_errors::Fail(error, QStringLiteral("The settings could not be saved: %1 cannot be read (%2), so it is "
                                                   "left as it is.")
                                        .arg(file_errors::Shown(settingsFile), read.reason));
}

// Opens the file, changes a few keys and writes it back; used for the keys
// that must reach the file at once during start-up.
bool UpdateKeys(const QString& settingsFile, const std::function<void(IniFile&)>& change) {
    IniFile ini;
    if (!LoadForUpdate(settingsFile, ini, nullptr)) return false;
    change(ini);
    return ini.Save(settingsFile);
}

// A settings file that exists but cannot be used is renamed aside (never
// deleted) so that the defaults can be written under its name. The text tells
// the user which file it was and where it is now.
QString KeepDamagedSettings(const QString& settingsFile, const TextFileRead& read) {
    using file_errors::Shown;
    const QString what = QStringLiteral("The settings file %1 could not be read (%2).").arg(Shown(settingsFile), read.reason);
    QString kept;
    QString error;
    if (KeepFileAside(settingsFile, &kept, &error))
        return what + QStringLiteral(" It was kept as %1, and the default settings are used.").arg(Shown(kept));
    return what + QStringLiteral(" The default settings are used, and the file is left as it is: %1").arg(error);
}
}  // namespace

bool LoadSettings(TDefaultData& data, const UserFolders& folders, const ListPaths& currentListPath,
                  QString* error) {
    const ListPaths& defaults = folders.DefaultListPath;
    IniFile ini;
    TextFileRead read;
    if (ini.Load(folders.SettingsFile, &read)) {
        data.Init = ini.ReadBool(kInitial, QStringLiteral("DefData.Init"), false);
        data.BmpPath = ini.ReadString(kListPath, QStringLiteral("DefData.BmpPath"), defaults[kListBmp]);
        data.JpgPath = ini.ReadString(kListPath, QStringLiteral("DefData.JpgPath"), defaults[kListJpg]);
        data.AviPath = ini.ReadString(kListPath, QStringLiteral("DefData.AviPath"), defaults[kListAvi]);
        data.Language = ini.ReadString(kLanguage, QStringLiteral("DefData.Language"), QStringLiteral("English"));
        data.User = ini.ReadString(kUser, QStringLiteral("DefData.User"), QString());
        data.Mark = ini.ReadBool(kSetting, QStringLiteral("DefData.Mark"), false);
        data.AutoSave = ini.ReadBool(kSetting, QStringLiteral("DefData.AutoSave"), false);
        data.RememberCameras = ini.ReadBool(kSetting, QStringLiteral("DefData.RememberCameraSettings"), true);
        data.BmpPath = ExistingOr(data.BmpPath, defaults[kListBmp]);
        data.JpgPath = ExistingOr(data.JpgPath, defaults[kListJpg]);
        data.AviPath = ExistingOr(data.AviPath, defaults[kListAvi]);
        return true;
    }
    data = TDefaultData{};
    data.BmpPath = defaults[kListBmp];
    data.JpgPath = defaults[kListJpg];
    data.AviPath = defaults[kListAvi];
    data.Language = QStringLiteral("English");
    data.User = folders.Profile;
    QString notice;
    if (read.damaged()) notice = KeepDamagedSettings(folders.SettingsFile, read);
    QString writeError;
    const bool written = SysInfoUserSet(folders.SettingsFile, data, currentListPath, data.Language, &writeError);
    // A file that could not be kept aside is still in place and refuses the
    // write; the notice has said so already.
    if (!written && QFileInfo::exists(folders.SettingsFile) && read.damaged()) writeError.clear();
    QStringList texts;
    for (const QString& t : {notice, writeError})
        if (!t.isEmpty()) texts << t;
    if (texts.isEmpty()) return true;
    if (error) *error = texts.join(u'\n');
    return false;
}

QString ApplySettings(TDefaultData& data, ListPaths& currentListPath, const UserFolders& folders,
                      const LanguageChoice& languages) {
    if (data.User != folders.Profile) {
        data.Init = false;
        data.User = folders.Profile;
        UpdateKeys(folders.SettingsFile, [&](IniFile& ini) {
            ini.WriteBool(kInitial, QStringLiteral("DefData.Init"), false);
            ini.WriteString(kUser, QStringLiteral("DefData.User"), data.User);
        });
    }
    if (data.Init) {
        currentListPath = {data.BmpPath, data.JpgPath, data.AviPath};
        if (!languages.Exists(data.Language)) {
            data.Language = languages.Locale();
            UpdateKeys(folders.SettingsFile, [&](IniFile& ini) {
                ini.WriteString(kLanguage, QStringLiteral("DefData.Language"), data.Language);
            });
        }
        return data.Language;
    }
    data.Language = languages.Locale();
    data.Init = true;
    UpdateKeys(folders.SettingsFile, [&](IniFile& ini) {
        ini.WriteBool(kInitial, QStringLiteral("DefData.Init"), true);
        ini.WriteString(kLanguage, QStringLiteral("DefData.Language"), data.Language);
    });
    return data.Language;
}

bool SysInfoUserSet(const QString& settingsFile, const TDefaultData& data,
                    const ListPaths& currentListPath, const QString& language, QString* error) {
    IniFile ini;
    if (!LoadForUpdate(settingsFile, ini, error)) return false;
    ini.WriteBool(kInitial, QStringLiteral("DefData.Init"), data.Init);
    ini.WriteString(kListPath, QStringLiteral("DefData.BmpPath"), currentListPath[kListBmp]);
    ini.WriteString(kListPath, QStringLiteral("DefData.JpgPath"), currentListPath[kListJpg]);
    ini.WriteString(kListPath, QStringLiteral("DefData.AviPath"), currentListPath[kListAvi]);
    ini.WriteString(kLanguage, QStringLiteral("DefData.Language"), language);
    ini.WriteString(kUser, QStringLiteral("DefData.User"), data.User);
    ini.WriteBool(kSetting, QStringLiteral("DefData.Mark"), data.Mark);
    ini.WriteBool(kSetting, QStringLiteral("DefData.AutoSave"), data.AutoSave);
    // Written once it differs from its default (on), so a profile that never
    // changed it keeps the settings file of earlier versions key for key.
    const QString remember = QStringLiteral("DefData.RememberCameraSettings");
    if (!data.RememberCameras || ini.HasKey(kSetting, remember)) ini.WriteBool(kSetting, remember, data.RememberCameras);
    QString reason;
    if (ini.Save(settingsFile, &reason)) return true;
    return file_errors::Fail(error, QStringLiteral("The settings could not be saved. ") + reason);
}

}  // namespace mivo
