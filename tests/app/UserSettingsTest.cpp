/*
 * Drives the settings cycle the way the program does. Start builds the data tree, loads the
 * settings file into TDefaultData and the current list paths, then applies them with a language
 * choice; Close writes them back through SysInfoUserSet. Between those two calls a test can change
 * a Started value, or write, damage or remove files. The checks cover the exact text of a first
 * file, stored folders and languages kept or reset, and damaged files that are set aside as ".bad"
 * or left untouched. They also check that a failed write leaves the old file whole.
 */
#include "FileSizeCap.h"
#include "IniFile.h"
#include "TestProfile.h"
#include "TextFile.h"
#include "UserSettings.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <vector>

using namespace mivo;

namespace {
// Languages as the menu offers them; the locale says German.
LanguageChoice GermanLocale() {
    // The first lambda says whether a language name is offered: only English, German and French
    // pass, so a stored "Klingon" is refused. The second lambda gives the locale's language, which
    // is always German here.
    return {[](const QString& n) { return n == "English" || n == "German" || n == "French"; },
            [] { return QStringLiteral("German"); }};
}

// Carries what a start produces into the matching Close: the loaded settings, the list paths in
// use, and the language returned by ApplySettings.
struct Started {
    TDefaultData data;
    ListPaths current;
    QString language;
};

// The list paths start as the defaults, which is where a stored folder that is gone, or a file of
// another profile, leaves them. The tree is created before loading, so the first-start test finds
// every DATA subfolder.
Started Start(const UserFolders& folders) {
    Started s;
    s.current = folders.DefaultListPath;
    CreateDataTree(folders);
    LoadSettings(s.data, folders, s.current);
    s.language = ApplySettings(s.data, s.current, folders, GermanLocale());
    return s;
}

void Close(const UserFolders& folders, const Started& s) {
    // The result is ignored here. Only the failure tests below pass an error string and check it.
    SysInfoUserSet(folders.SettingsFile, s.data, s.current, s.language);
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as "<missing>" rather than as empty bytes. An equality
    // check against expected contents then fails instead of matching by accident.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // ASSERT_TRUE inside a void helper returns only from this helper, not from the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Settings files that exist but cannot be used.
struct Damaged {
    // Label shown by SCOPED_TRACE, so a failure names the kind of damage.
    const char* what;
    QByteArray bytes;
};

// Builds three unusable files: random bytes, a UTF-16 text whose last code unit is cut in half,
// and a valid-looking text longer than kMaxTextFileBytes.
std::vector<Damaged> DamagedFiles() {
    QByteArray noise(405, Qt::Uninitialized);
    // A fixed seed with shift-and-xor steps gives the same 405 bytes on every run. Each byte is
    // the top 8 bits of the state.
    quint32 x = 88172645u;
    for (char& b : noise) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        b = char(x >> 24);
    }
    // A little-endian byte-order mark, then each character as its low byte followed by its high
    // byte.
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar c : QStringLiteral("[Initial]\nDefData.Init=1\n[Language]\nDefData.Language=German\n")) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    // The header plus kMaxTextFileBytes of 'x' exceeds the limit by the length of the header.
    QByteArray large = "[Initial]\nDefData.Init=1\n[Padding]\nKey=";
    large += QByteArray(kMaxTextFileBytes, 'x');
    // chopped(1) drops the final high byte, so the text ends inside a code unit.
    return {{"random bytes", noise}, {"UTF-16 cut off", utf16.chopped(1)}, {"over 4 MiB", large}};
}
}  // namespace

TEST(UserSettings, FirstStartCreatesTheTreeAndTheExactFile) {
    test::TestProfile profile;
    const UserFolders folders = MakeUserFolders(profile.Path());
    const Started s = Start(folders);
    for (const char* sub : {"DATA/Image/Bmp", "DATA/Image/Jpg", "DATA/Video", "DATA/Image/Cover"})
        EXPECT_TRUE(QDir(profile.DataFolder() + sub).exists()) << sub;
    const QString d = profile.DataFolder();
    // The whole file is compared, so section order, key order and the blank line after each
    // section are all part of the check. The paths are the data folder plus each DATA subfolder,
    // and User is the profile path.
    EXPECT_EQ(profile.ReadSettings(),
              "[Initial]\nDefData.Init=1\n\n"
              "[ListPath]\nDefData.BmpPath=" + d + "DATA/Image/Bmp\nDefData.JpgPath=" + d +
                  "DATA/Image/Jpg\nDefData.AviPath=" + d + "DATA/Video\n\n"
              "[Language]\nDefData.Language=German\n\n"
              "[User]\nDefData.User=" + profile.Path() + "\n\n"
              "[Setting]\nDefData.Mark=0\nDefData.AutoSave=0\n\n");
    EXPECT_EQ(s.language, "German");
}

// The stored BMP folder still exists and French is offered, so both survive a second start
// unchanged.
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

// "Remember Camera Settings" is on unless the file says otherwise; it is
// written only once turned off, and then follows every change.
TEST(UserSettings, RememberCameraSettingsIsOnByDefaultAndKeptWhenTurnedOff) {
    test::TestProfile profile;
    const UserFolders folders = MakeUserFolders(profile.Path());
    Started first = Start(folders);
    EXPECT_TRUE(first.data.RememberCameras);
    Close(folders, first);
    // While the setting stays on, the file never names the key.
    EXPECT_FALSE(ReadBytes(folders.SettingsFile).contains("RememberCameraSettings"));
    // The order false, true, false checks that once the key is written, turning the setting back
    // on is stored too, not just dropped as a default.
    for (const bool on : {false, true, false}) {
        Started s = Start(folders);
        s.data.RememberCameras = on;
        Close(folders, s);
        EXPECT_EQ(Start(folders).data.RememberCameras, on);
    }
}

TEST(UserSettings, DeletedStoredFolderFallsBackAndIsWrittenBackAtClose) {
    test::TestProfile profile;
    const UserFolders folders = MakeUserFolders(profile.Path());
    const QString mine = profile.Path() + "/my-bmp";
    QDir().mkpath(mine);
    Started first = Start(folders);
    first.current[kListBmp] = mine;
    Close(folders, first);
    // The folder is removed only after Close, so the file still names it when the second start
    // reads it.
    QDir(mine).removeRecursively();

    const Started second = Start(folders);
    EXPECT_EQ(second.current[kListBmp], folders.DefaultListPath[kListBmp]);
    Close(folders, second);
    IniFile ini;
    ini.Load(folders.SettingsFile);
    // Close wrote the fallback, so the deleted folder is no longer stored.
    EXPECT_EQ(ini.ReadString("ListPath", "DefData.BmpPath"), folders.DefaultListPath[kListBmp]);
}

TEST(UserSettings, FileOfAnotherProfileResetsFoldersAndLanguage) {
    test::TestProfile profile;
    const UserFolders folders = MakeUserFolders(profile.Path());
    const QString mine = profile.Path() + "/my-jpg";
    QDir().mkpath(mine);
    CreateDataTree(folders);
    // The User key names a different profile. So even the existing JPG folder and the offered
    // French are not taken.
    profile.WriteSettings("[Initial]\nDefData.Init=1\n[ListPath]\nDefData.JpgPath=" + mine +
                          "\n[Language]\nDefData.Language=French\n[User]\nDefData.User=/home/someone-else\n");
    const Started s = Start(folders);
    EXPECT_EQ(s.current[kListJpg], folders.DefaultListPath[kListJpg]);
    EXPECT_EQ(s.language, "German");  // from the locale, though French is offered
    // No Close has run: the User and Init keys were rewritten during Start itself.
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
    // Init=0 makes the stored AVI folder ignored even though it exists and the profile matches.
    // Close then stores the default.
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
    // As with the other profile, the replacement language is in the file before any Close.
    IniFile ini;
    ini.Load(folders.SettingsFile);
    EXPECT_EQ(ini.ReadString("Language", "DefData.Language"), "German");
}

TEST(UserSettings, UnwritableDataFolderIsReportedNotCrashed) {
    // Nothing can be created under /proc, so loading fails with a message instead of going on
    // without a data tree.
    const UserFolders folders = MakeUserFolders("/proc/no-such-profile");
    TDefaultData data;
    QString error;
    EXPECT_FALSE(LoadSettings(data, folders, folders.DefaultListPath, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(UserSettings, AFileThatCannotBeUsedIsKeptAsideNamedAndReplacedByTheDefaults) {
    for (const Damaged& c : DamagedFiles()) {
        SCOPED_TRACE(c.what);
        test::TestProfile profile;
        const UserFolders folders = MakeUserFolders(profile.Path());
        CreateDataTree(folders);
        WriteBytes(folders.SettingsFile, c.bytes);
        TDefaultData data;
        ListPaths current = folders.DefaultListPath;
        QString error;
        EXPECT_FALSE(LoadSettings(data, folders, current, &error));
        // The user is told which file it was and where the copy is.
        const QString kept = folders.SettingsFile + ".bad";
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(folders.SettingsFile))) << error.toStdString();
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(kept))) << error.toStdString();
        EXPECT_EQ(ReadBytes(kept), c.bytes);
        // The program runs on the defaults, and the file it writes holds
        // every key, not only the one or two that start-up changes.
        EXPECT_EQ(data.Language, "English");
        // Start-up is run by hand here so the error text from LoadSettings can be checked first.
        const QString language = ApplySettings(data, current, folders, GermanLocale());
        SysInfoUserSet(folders.SettingsFile, data, current, language);
        IniFile written;
        ASSERT_TRUE(written.Load(folders.SettingsFile));
        // All five sections, in the same order as in a first-start file.
        EXPECT_EQ(written.Sections(), (QStringList{"Initial", "ListPath", "Language", "User", "Setting"}));
        // Writing the new settings file does not touch the copy kept aside.
        EXPECT_EQ(ReadBytes(kept), c.bytes);
    }
}

TEST(UserSettings, AFileThatCannotBeReadIsNeverWrittenOver) {
    // Should the file still stand (it could not be kept aside), neither the
    // start-up keys nor the close write over it.
    for (const Damaged& c : DamagedFiles()) {
        SCOPED_TRACE(c.what);
        test::TestProfile profile;
        const UserFolders folders = MakeUserFolders(profile.Path());
        CreateDataTree(folders);
        WriteBytes(folders.SettingsFile, c.bytes);
        TDefaultData data;
        // A foreign User would normally make start-up rewrite the file, as in the other-profile
        // test. Here that rewrite must not happen over bytes that could not be read.
        data.User = "/another/profile";
        ListPaths current = folders.DefaultListPath;
        // LoadSettings is not called, so the damaged file is never moved aside and stays where the
        // writes would go.
        ApplySettings(data, current, folders, GermanLocale());
        EXPECT_EQ(ReadBytes(folders.SettingsFile), c.bytes);
        QString error;
        EXPECT_FALSE(SysInfoUserSet(folders.SettingsFile, data, current, "German", &error));
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(folders.SettingsFile))) << error.toStdString();
        EXPECT_EQ(ReadBytes(folders.SettingsFile), c.bytes);
    }
}

TEST(UserSettings, AFullDiskAtCloseLeavesTheOldFileWholeAndSaysWhere) {
    test::TestProfile profile;
    const UserFolders folders = MakeUserFolders(profile.Path());
    Started s = Start(folders);
    Close(folders, s);
    const QByteArray before = ReadBytes(folders.SettingsFile);
    // The old file is over 200 bytes, so a 100-byte cap cuts any rewrite. The 300-character folder
    // makes the new contents longer still.
    ASSERT_GT(before.size(), 200);
    s.current[kListBmp] = profile.Path() + "/" + QString(300, u'b');
    QString error;
    {
        // The cap is scoped to this block, so reading the old bytes back below is not limited.
        test::FileSizeCap cap(100);
        EXPECT_FALSE(SysInfoUserSet(folders.SettingsFile, s.data, s.current, s.language, &error));
    }
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(folders.SettingsFile))) << error.toStdString();
    EXPECT_EQ(ReadBytes(folders.SettingsFile), before);
}
