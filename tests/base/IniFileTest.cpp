/*
 * Tests for an INI store that keeps sections and keys in the order they were first written and
 * looks names up without regard to case. WriteString and Parse fill the store. ReadString,
 * ReadBool, Keys and Sections read it back, and ToText renders it. Load and Save move it through
 * files, and DecodeText chooses the encoding of the raw bytes. Save is expected to replace a file
 * whole, so FileSizeCap forces a write to fail part-way and the tests check that no temporary file
 * is left. Load reports why a file was not read through a TextFileRead.
 */
#include "FileSizeCap.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using mivo::IniFile;

TEST(IniFile, KeepsSectionsAndKeysInFirstWrittenOrder) {
    IniFile ini;
    ini.WriteString("Initial", "DefData.Init", "1");
    ini.WriteString("ListPath", "DefData.BmpPath", "/a");
    ini.WriteString("Initial", "DefData.Init", "0");  // rewrite keeps its place
    ini.WriteString("Language", "DefData.Language", "German");
    EXPECT_EQ(ini.ToText(),
              "[Initial]\nDefData.Init=0\n\n[ListPath]\nDefData.BmpPath=/a\n\n[Language]\nDefData.Language=German\n\n");
}

TEST(IniFile, ValuesWithCommasStayWhole) {
    IniFile ini;
    // The comma belongs to the value; it is not a separator of list items.
    ini.Parse("[S]\nPath=/home/a, b/c\n");
    EXPECT_EQ(ini.ReadString("S", "Path"), "/home/a, b/c");
}

TEST(IniFile, BlanksEndingAValueSurviveSavingAndReading) {
    // A folder's name may end in a blank; blanks before the value and the
    // line ending are not part of it.
    QTemporaryDir dir;
    const QString file = dir.path() + "/settings.ini";
    IniFile ini;
    ini.WriteString("ListPath", "DefData.BmpPath", "/home/u/My Pictures ");
    ASSERT_TRUE(ini.Save(file));
    IniFile back;
    ASSERT_TRUE(back.Load(file));
    EXPECT_EQ(back.ReadString("ListPath", "DefData.BmpPath"), "/home/u/My Pictures ");
    // Blanks before a key and around "=" are dropped, but blanks ending a value stay; in "C=y
    // \r\r\n" both CRs go and the blank before them is kept.
    back.Parse("[S]\r\nA = spaced\r\n  B=x  \r\nC=y \r\r\n");
    EXPECT_EQ(back.ReadString("S", "A"), "spaced");
    EXPECT_EQ(back.ReadString("S", "B"), "x  ");
    EXPECT_EQ(back.ReadString("S", "C"), "y ");  // every CR of the line's end goes
}

TEST(IniFile, LookupIgnoresCaseOfSectionAndKey) {
    IniFile ini;
    ini.Parse("[English]\nOKBtn_Dlg=OK\n");
    // The section and key are written in a different case than in the text and still match.
    EXPECT_EQ(ini.ReadString("english", "okbtn_dlg"), "OK");
    // Letter by letter, as a comparison without regard to case: "ß" is not "ss".
    ini.Parse(QStringLiteral("[Deutsch]\nStraße=1\nSTRASSE=2\nÄnderung=3\n"));
    EXPECT_EQ(ini.ReadString("DEUTSCH", QStringLiteral("straße")), "1");
    EXPECT_EQ(ini.ReadString("deutsch", "strasse"), "2");
    EXPECT_EQ(ini.ReadString("deutsch", QStringLiteral("äNDERUNG")), "3");
}

TEST(IniFile, BooleansAreAnyNonZeroInteger) {
    IniFile ini;
    ini.Parse("[S]\nA=1\nB=0\nC=7\nD=-1\nE=yes\nF=\n");
    const struct {
        const char* key;
        bool def;
        bool expected;
    } cases[] = {{"A", false, true},  {"B", true, false}, {"C", false, true}, {"D", false, true},
                 {"E", true, true},   {"E", false, false}, {"F", true, true}, {"Missing", true, true}};
    for (const auto& c : cases) EXPECT_EQ(ini.ReadBool("S", c.key, c.def), c.expected) << c.key;
}

TEST(IniFile, ReadsUtf8WithAndWithoutBomAndUtf16WithBom) {
    const QString text = QStringLiteral("[Japanese]\nExit->Caption=終了\n");
    // UTF-16LE is built by hand: the FF FE byte-order mark, then each code unit low byte first;
    // every character of the text is a single code unit.
    QByteArray utf16le("\xFF\xFE", 2);
    for (QChar c : text) {
        utf16le.append(char(c.unicode() & 0xFF));
        utf16le.append(char(c.unicode() >> 8));
    }
    // The same text arrives three ways: plain UTF-8, UTF-8 behind the EF BB BF mark, and UTF-16LE
    // with its mark.
    const QByteArray encodings[] = {text.toUtf8(), QByteArray("\xEF\xBB\xBF") + text.toUtf8(), utf16le};
    for (const QByteArray& bytes : encodings) {
        IniFile ini;
        ini.Parse(IniFile::DecodeText(bytes));
        EXPECT_EQ(ini.ReadString("Japanese", "Exit->Caption"), QStringLiteral("終了"));
    }
}

TEST(IniFile, SaveReplacesTheFileWholeAndFailsCleanly) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/a.ini";
    IniFile ini;
    ini.WriteString("S", "K", "v");
    ASSERT_TRUE(ini.Save(path));
    IniFile back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.ReadString("S", "K"), "v");
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    QString error;
    // A folder that does not exist makes Save fail and fill in the error.
    EXPECT_FALSE(ini.Save(dir.path() + "/missing/a.ini", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(IniFile, MissingFileLoadsAsEmpty) {
    IniFile ini;
    // Loading a missing file returns false and leaves the store without sections.
    EXPECT_FALSE(ini.Load("/nonexistent/x.ini"));
    EXPECT_TRUE(ini.Sections().isEmpty());
}

TEST(IniFile, ASaveThatCannotBeWrittenWholeLeavesTheOldFile) {
    // A full disk at exit: the old settings stay as they were, and the
    // failure names the file.
    QTemporaryDir dir;
    const QString path = dir.path() + "/UserSysInfo.ini";
    IniFile old;
    old.WriteString("ListPath", "DefData.BmpPath", "/home/u/Pictures");
    ASSERT_TRUE(old.Save(path));
    const QString before = old.ToText();
    IniFile larger;
    // The keys Key0 to Key9 give lines of 26 bytes and Key10 to Key39 lines of 27 bytes; with
    // "[S]\n" and the closing empty line that makes 1075 bytes, far beyond the 200-byte cap.
    for (int i = 0; i < 40; ++i) larger.WriteString("S", QStringLiteral("Key%1").arg(i), QString(20, u'x'));
    QString error;
    {
        // The cap lasts only for this block, so the Load below reads the file without it.
        mivo::test::FileSizeCap cap(200);
        EXPECT_FALSE(larger.Save(path, &error));
    }
    // The message must carry the path in the platform's own separators.
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    IniFile back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.ToText(), before);
    // Hidden files are counted too, so a leftover temporary file of any name would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary file left
}

TEST(IniFile, LoadSaysWhyAFileIsNotRead) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/a.ini";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Eleven bytes: a valid section, then three bytes that cannot be UTF-8. The whole file is
    // refused as NotText, and the valid first section is not loaded either.
    file.write(QByteArray("[S]\nK=v\n\xFF\xFE\xFD", 11));
    file.close();
    IniFile ini;
    mivo::TextFileRead read;
    EXPECT_FALSE(ini.Load(path, &read));
    EXPECT_EQ(read.status, mivo::TextFileStatus::NotText);
    EXPECT_TRUE(ini.Sections().isEmpty());
    // The same TextFileRead is reused, and its status changes to Missing.
    EXPECT_FALSE(ini.Load(dir.path() + "/none.ini", &read));
    EXPECT_EQ(read.status, mivo::TextFileStatus::Missing);
}

TEST(IniFile, ManySectionsKeepTheirOrderAndTheFirstOccurrenceOfAKey) {
    // Names are found through an index: the order of the file, the first of
    // two equal keys and the blindness to case must be as before.
    QString text;
    // Each section holds "Key" and then "key", which are equal without regard to case; a lookup
    // must return the first of the two.
    for (int i = 0; i < 3000; ++i) text += QStringLiteral("[Sec%1]\nKey=%1\nkey=later\n").arg(i);
    // "[SEC7]" is an existing section in another case, so its keys join "Sec7" and the count stays
    // at 3000; the later "key" is not listed as a key of its own.
    text += QStringLiteral("[SEC7]\nOther=x\n");
    IniFile ini;
    ini.Parse(text);
    ASSERT_EQ(ini.Sections().size(), 3000);
    EXPECT_EQ(ini.Sections().at(2999), "Sec2999");
    EXPECT_EQ(ini.ReadString("sec1234", "KEY"), "1234");
    EXPECT_EQ(ini.Keys("Sec7"), (QStringList{"Key", "Other"}));
    // Both writes reach "Sec0" through other cases; "key" overwrites "Key" in place and keeps its
    // first spelling, "NEW" goes after it, and the duplicate line does not appear again.
    ini.WriteString("sec0", "NEW", "n");
    ini.WriteString("SEC0", "key", "changed");
    EXPECT_TRUE(ini.ToText().startsWith("[Sec0]\nKey=changed\nNEW=n\n\n[Sec1]\n"));
}
