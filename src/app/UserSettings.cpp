#include "UserSettings.h"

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

// Opens the file, changes a few keys and writes it back; used for the keys
// that must reach the file at once during start-up.
bool UpdateKeys(const QString& settingsFile, const std::function<void(IniFile&)>& change) {
    IniFile ini;
    ini.Load(settingsFile);
    change(ini);
    return ini.Save(settingsFile);
}
}  // namespace

bool LoadSettings(TDefaultData& data, const UserFolders& folders, const ListPaths& currentListPath,
                  QString* error) {
    const ListPaths& defaults = folders.DefaultListPath;
    IniFile ini;
    if (QFileInfo::exists(folders.SettingsFile) && ini.Load(folders.SettingsFile)) {
        data.Init = ini.ReadBool(kInitial, QStringLiteral("DefData.Init"), false);
        data.BmpPath = ini.ReadString(kListPath, QStringLiteral("DefData.BmpPath"), defaults[kListBmp]);
        data.JpgPath = ini.ReadString(kListPath, QStringLiteral("DefData.JpgPath"), defaults[kListJpg]);
        data.AviPath = ini.ReadString(kListPath, QStringLiteral("DefData.AviPath"), defaults[kListAvi]);
        data.Language = ini.ReadString(kLanguage, QStringLiteral("DefData.Language"), QStringLiteral("English"));
        data.User = ini.ReadString(kUser, QStringLiteral("DefData.User"), QString());
        data.Mark = ini.ReadBool(kSetting, QStringLiteral("DefData.Mark"), false);
        data.AutoSave = ini.ReadBool(kSetting, QStringLiteral("DefData.AutoSave"), false);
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
    return SysInfoUserSet(folders.SettingsFile, data, currentListPath, data.Language, error);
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
    ini.Load(settingsFile);
    ini.WriteBool(kInitial, QStringLiteral("DefData.Init"), data.Init);
    ini.WriteString(kListPath, QStringLiteral("DefData.BmpPath"), currentListPath[kListBmp]);
    ini.WriteString(kListPath, QStringLiteral("DefData.JpgPath"), currentListPath[kListJpg]);
    ini.WriteString(kListPath, QStringLiteral("DefData.AviPath"), currentListPath[kListAvi]);
    ini.WriteString(kLanguage, QStringLiteral("DefData.Language"), language);
    ini.WriteString(kUser, QStringLiteral("DefData.User"), data.User);
    ini.WriteBool(kSetting, QStringLiteral("DefData.Mark"), data.Mark);
    ini.WriteBool(kSetting, QStringLiteral("DefData.AutoSave"), data.AutoSave);
    return ini.Save(settingsFile, error);
}

}  // namespace mivo
