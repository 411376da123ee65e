// Language files and the English texts built into the program: whatever the
// files hold, every key has a text.
#include "BuiltInEnglish.h"
#include "IniFile.h"
#include "TextRecords.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mivo;

namespace {

const QString kSourceEnglish = QStringLiteral(MIVO_SOURCE_DIR "/resources/lang/English.ini");

IniFile SourceEnglish() {
    IniFile ini;
    EXPECT_TRUE(ini.Load(kSourceEnglish));
    return ini;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST(BuiltInEnglish, HoldsEveryKeyAndTextOfEnglishIni) {
    // Built from the file at build time: a key added there reaches the
    // fallback without a second copy to keep up.
    const IniFile source = SourceEnglish();
    TextRecords records;
    const LanguageFile english = BuiltInEnglish(records);
    EXPECT_TRUE(english.Loaded);
    EXPECT_TRUE(english.CharsetValid);
    const QStringList keys = source.Keys("English");
    ASSERT_GT(keys.size(), 300);
    for (const QString& key : keys) EXPECT_EQ(english.Text(key), source.ReadString("English", key)) << key.toStdString();
    EXPECT_EQ(records.DialogButtonData["OKBtn_Dlg"], source.ReadString("English", "OKBtn_Dlg"));
    EXPECT_FALSE(records.MessgeBoxData["WhetherSaveImage_MsgBox"].isEmpty());
}

TEST(BuiltInEnglish, FillsTheKeysALanguageFileLacks) {
    QTemporaryDir dir;
    WriteFile(dir.path() + "/German.ini", "[German]\nFont->Charset=0\nFont->Name=DejaVu Sans\nOKBtn_Dlg=Gut\n");
    TextRecords records;
    const LanguageFile german = LanguageFile::Read(dir.path(), "German", records);
    ASSERT_TRUE(german.Loaded);
    EXPECT_EQ(records.DialogButtonData["OKBtn_Dlg"], "Gut");  // the file's own text wins
    const IniFile source = SourceEnglish();
    EXPECT_EQ(records.DialogButtonData["CancelBtn_Dlg"], source.ReadString("English", "CancelBtn_Dlg"));
    EXPECT_EQ(german.Text("Exit_Btn->Caption"), source.ReadString("English", "Exit_Btn->Caption"));
    EXPECT_EQ(german.All.size(), source.Keys("English").size());
}

TEST(BuiltInEnglish, ADamagedOrMissingFileIsNotLoaded) {
    // The caller then turns to English, and to the built-in texts last.
    QTemporaryDir dir;
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"random bytes", QByteArray("\x8f\x03\xff\x10\xc3\x28\x9a", 7)},
                 {"another section", "[French]\nFont->Charset=0\n"},
                 {"missing", {}}};
    for (const auto& c : cases) {
        QFile::remove(dir.path() + "/English.ini");
        if (!c.bytes.isEmpty()) WriteFile(dir.path() + "/English.ini", c.bytes);
        TextRecords records;
        EXPECT_FALSE(LanguageFile::Read(dir.path(), "English", records).Loaded) << c.what;
    }
}
