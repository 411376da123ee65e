#include "IniFile.h"
#include "TestProfile.h"
#include "UserSettings.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace mivo;

namespace {
// Languages as the menu offers them; the locale says German.
LanguageChoice GermanLocale() {
    return {[](const QString& n) { return n == "English" || n == "German" || n == "French"; },
            [] { return QStringLiteral("German"); }};
}

struct Started {
    TDefaultData data;
    ListPaths current;
    QString language;
};

Started Start(const UserFolders& folders) {
    Started s;
    s.current = folders.DefaultListPath;
    CreateDataTree(folders);
    LoadSettings(s.data, folders, s.current);
    s.language = ApplySettings(s.data, s.current, folders, GermanLocale());
    return s;
}

void Close(const UserFolders& folders, const Started& s) {
    SysInfoUserSet(folders.SettingsFile, s.data, s.current, s.language);
}
}  // namespace

TEST(UserSettings, FirstStartCreatesTheTreeAndTheExactFile) {
    test::TestProfile profile;
    const UserFolders folders = MakeUserFolders(profile.Path());
    const Started s = Start(folders);
    for (const char* sub : {"DATA/Image/Bmp", "DATA/Image/Jpg", "DATA/Video", "DATA/Image/Cover"})
        EXPECT_TRUE(QDir(profile.DataFolder() + sub).exists()) << sub;
    const QString d = profile.DataFolder();
    EXPECT_EQ(profile.ReadSettings(),
              "[Initial]\nDefData.Init=1\n\n"
              "[ListPath]\nDefData.BmpPath=" + d + "DATA/Image/Bmp\nDefData.JpgPath=" + d +
                  "DATA/Image/Jpg\nDefData.AviPath=" + d + "DATA/Video\n\n"
              "[Language]\nDefData.Language=German\n\n"
              "[User]\nDefData.User=" + profile.Path() + "\n\n"
              "[Setting]\nDefData.Mark=0\nDefData.AutoSave=0\n\n");
    EXPECT_EQ(s.language, "German");
}

TEST(UserSettings, SecondStartUsesStoredFoldersAndLanguage) {
    test::TestProfile profile;
    const UserFolders folders = MakeUserFolders(profile.Path());
    const QString mine = profile.Path() + "/my-bmp";
    QDir().mkpath(mine);
    Started first = Start(folders);
    first.current[kListBmp] = mine;
    first.language = "French";
    Close(folders, first);

    const Started second = Start(folders);
    EXPECT_EQ(second.current[kListBmp], mine);
    EXPECT_EQ(second.language, "French");
}

TEST(UserSettings, DeletedStoredFolderFallsBackAndIsWrittenBackAtClose) {
    test::TestProfile profile;
    const UserFolders folders = MakeUserFolders(profile.Path());
    const QString mine = profile.Path() + "/my-bmp";
    QDir().mkpath(mine);
    Started first = Start(folders);
    first.current[kListBmp] = mine;
    Close(folders, first);
    QDir(mine).removeRecursively();

    const Started second = Start(folders);
    EXPECT_EQ(second.current[kListBmp], folders.DefaultListPath[kListBmp]);
    Close(folders, second);
    IniFile ini;
    ini.Load(folders.SettingsFile);
    EXPECT_EQ(ini.ReadString("ListPath", "DefData.BmpPath"), folders.DefaultListPath[kListBmp]);
}

TEST(UserSettings, FileOfAnotherProfileResetsFoldersAndLanguage) {
    test::TestProfile profile;
    const UserFolders folders = MakeUserFolders(profile.Path());
    const QString mine = profile.Path() + "/my-jpg";
    QDir().mkpath(mine);
    CreateDataTree(folders);
    profile.WriteSettings("[Initial]\nDefData.Init=1\n[ListPath]\nDefData.JpgPath=" + mine +
                          "\n[Language]\nDefData.Language=French\n[User]\nDefData.User=/home/someone-else\n");
    const Started s = Start(folders);
    EXPECT_EQ(s.current[kListJpg], folders.DefaultListPath[kListJpg]);
    EXPECT_EQ(s.language, "German");  // from the locale, though French is offered
    IniFile ini;
    ini.Load(folders.SettingsFile);
    EXPECT_EQ(ini.ReadString("User", "DefData.User"), profile.Path());
    EXPECT_EQ(ini.ReadString("Initial", "DefData.Init"), "1");
}

TEST(UserSettings, InitZeroIgnoresValidStoredFoldersUntilClose) {
    test::TestProfile profile;
    const UserFolders folders = MakeUserFolders(profile.Path());
    const QString mine = profile.Path() + "/my-avi";
    QDir().mkpath(mine);
    CreateDataTree(folders);
    profile.WriteSettings("[Initial]\nDefData.Init=0\n[ListPath]\nDefData.AviPath=" + mine +
                          "\n[User]\nDefData.User=" + profile.Path() + "\n");
    const Started s = Start(folders);
    EXPECT_EQ(s.current[kListAvi], folders.DefaultListPath[kListAvi]);
    Close(folders, s);
    IniFile ini;
    ini.Load(folders.SettingsFile);
    EXPECT_EQ(ini.ReadString("ListPath", "DefData.AviPath"), folders.DefaultListPath[kListAvi]);
}

TEST(UserSettings, UnofferedStoredLanguageIsReplacedByTheLocaleAtOnce) {
    test::TestProfile profile;
    const UserFolders folders = MakeUserFolders(profile.Path());
    CreateDataTree(folders);
    profile.WriteSettings("[Initial]\nDefData.Init=1\n[Language]\nDefData.Language=Klingon\n[User]\nDefData.User=" +
                          profile.Path() + "\n");
    const Started s = Start(folders);
    EXPECT_EQ(s.language, "German");
    IniFile ini;
    ini.Load(folders.SettingsFile);
    EXPECT_EQ(ini.ReadString("Language", "DefData.Language"), "German");
}

TEST(UserSettings, UnwritableDataFolderIsReportedNotCrashed) {
    const UserFolders folders = MakeUserFolders("/proc/no-such-profile");
    TDefaultData data;
    QString error;
    EXPECT_FALSE(LoadSettings(data, folders, folders.DefaultListPath, &error));
    EXPECT_FALSE(error.isEmpty());
}
