// Interface languages applied to the main window.
#include "MainFormFixture.h"
#include "AppTexts.h"
#include "AppWindows.h"
#include "Globalvar.h"
#include "LanguageNames.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "PictureFiles.h"
#include "TestProfile.h"
#include "UserFolders.h"
#include "VideoCameraDS.h"

#include <QAction>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;

namespace {
class MainFormLanguage : public test::MainFormFixture {
protected:
    void TearDown() override {
        MainFormFixture::TearDown();
        // The base tear-down destroys the windows first; only then is the program folder set back,
        // undoing any folder a test pointed the program at.
        SetProgramFolder({});
    }
};

// Every control the program names its texts by.
QStringList ComponentKeys(TMainForm* f) {
    // Each key is a control's name plus "->Caption" or "->Hint", the form in which the language
    // files name their texts (see the contains check in the first test).
    QStringList keys;
    for (auto it = f->MenuItems.cbegin(); it != f->MenuItems.cend(); ++it) keys << it.key() + "->Caption";
    for (auto it = f->ToolButtons.cbegin(); it != f->ToolButtons.cend(); ++it) keys << it.key() + "->Hint";
    for (auto it = f->ToolControls.cbegin(); it != f->ToolControls.cend(); ++it)
        if (it.key() != "DevCtrl_Light_Adjust") keys << it.key() + "->Hint";  // a fixed key of its own
    // Tab pages are keyed by their widget's object name, not by the tab's text.
    for (int i = 0; i < f->PageControl1->count(); ++i) keys << f->PageControl1->widget(i)->objectName() + "->Caption";
    for (QPushButton* b : f->MainButtons) keys << b->objectName() + "->Caption";
    // The player menu of the camera component is named too, so the list also covers controls
    // outside the main window's own maps.
    for (QAction* item : f->VideoCameraDS1->PlayerMenu->actions()) keys << item->objectName() + "->Caption";
    return keys;
}
}  // namespace

TEST_F(MainFormLanguage, EveryShippedFileNamesEveryControl) {
    const QStringList keys = ComponentKeys(MainForm);
    // Guards against an empty or truncated key list letting the per-key checks below pass with
    // nothing checked.
    ASSERT_GT(keys.size(), 100);
    for (const LanguageEntry& lang : kLanguages) {
        TextRecords records;
        // Each shipped language file is read from the Lang folder under the program folder; Loaded
        // must hold before its charset, font and keys mean anything.
        const LanguageFile file = LanguageFile::Read(ProgramFolder() + "/Lang", lang.Name, records);
        ASSERT_TRUE(file.Loaded) << lang.Name;
        EXPECT_TRUE(file.CharsetValid) << lang.Name;
        EXPECT_FALSE(file.FontName.isEmpty()) << lang.Name;
        // On a miss the message names both the language and the missing key.
        for (const QString& key : keys) EXPECT_TRUE(file.All.contains(key)) << lang.Name << ": " << key.toStdString();
    }
}

TEST_F(MainFormLanguage, EachLanguageFillsTheMenusAndKeepsTheTitle) {
    for (const LanguageEntry& lang : kLanguages) {
        MainForm->UpdateInterface(lang.Name);
        EXPECT_EQ(MainForm->CommonData.Language, lang.Name);
        // The title is expected to stay the same, untranslated, in every language.
        EXPECT_EQ(MainForm->windowTitle(), "Mivo-CAM Viewer");
        EXPECT_TRUE(MainForm->MenuItem(lang.MenuItem)->isChecked());
        for (const char* item : {"File", "OpenFile", "Exit", "Setting", "Language", "About"})
            EXPECT_FALSE(MainForm->MenuItem(item)->text().isEmpty()) << lang.Name << " " << item;
        EXPECT_FALSE(MainForm->ToolButton("ImaPro_GrayLevel_Btn")->toolTip().isEmpty()) << lang.Name;
        EXPECT_FALSE(MainForm->Exit_Btn->toolTip().isEmpty()) << lang.Name;
    }
    // Switching through all languages must not raise any message box.
    EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());
}

// Qt's own dialogs (files, printing, colours, their buttons) follow the
// interface language, and so do the errors of the picture files: an empty
// JPEG file is "not a JPEG picture" in the user's words, never the JPEG
// library's own English.
TEST_F(MainFormLanguage, QtsDialogsAndPictureFileErrorsSpeakTheInterfaceLanguage) {
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.jpg");
    {
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Taken before the loop, under the language the windows start with; within the loop only
    // English is expected to match it.
    const QString englishCancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    for (const LanguageEntry& lang : kLanguages) {
        SCOPED_TRACE(lang.Name);
        MainForm->UpdateInterface(lang.Name);
        const bool english = lang.Name == std::string("English");
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
        const QString print = QCoreApplication::translate("QPrintDialog", "Print");
        // Comparing two bools: the Qt text equals its English form exactly when the language is
        // English.
        EXPECT_EQ(cancel == englishCancel, english) << cancel.toStdString();
        EXPECT_EQ(lookIn == "Look in:", english) << lookIn.toStdString();
        EXPECT_EQ(print == "Print", english) << print.toStdString();

        QImage picture;
        QString error;
        EXPECT_FALSE(LoadJpgFile(empty, &picture, &error));
        // The expected error is the interface's NotJpegPicture text with the quoted path put in
        // for its placeholder.
        const QString expected = Texts().MessgeBoxData["NotJpegPicture_MsgBox"].arg('"' + empty + '"');
        EXPECT_EQ(error, expected);
        EXPECT_FALSE(error.contains("tjDecompress")) << error.toStdString();
    }
    // Puts the window back in English after the last language of the list.
    MainForm->UpdateInterface("English");
    EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());
}

TEST_F(MainFormLanguage, ChoosingTheCurrentLanguageAgainReloadsNothing) {
    MainForm->MenuItem("Lang_English")->trigger();
    MainForm->MenuItem("OpenFile")->setText("marker");
    // The marker set between the two triggers survives, so the second choice of the same language
    // reloaded no texts.
    MainForm->MenuItem("Lang_English")->trigger();
    EXPECT_EQ(MainForm->MenuItem("OpenFile")->text(), "marker");
    EXPECT_TRUE(MainForm->MenuItem("Lang_English")->isChecked());
}

TEST_F(MainFormLanguage, TheLightBarHintCarriesItsPosition) {
    MainForm->UpdateInterface("German");
    const QString hint = MainForm->ToolControls.value("DevCtrl_Light_Adjust")->toolTip();
    // The light control's hint carries its position in brackets after the translated text, "(0)"
    // here.
    EXPECT_TRUE(hint.endsWith("(0)")) << hint.toStdString();
    EXPECT_TRUE(hint.startsWith(Texts().DeviceControlTBText["DevCtrl_Light_Adjust->Hint"]));
}

// A plain test without the fixture, so it makes its own profile and windows and must destroy them
// itself at the end.
TEST(MainFormLanguageFiles, AMissingOrDamagedFileFallsBackToEnglishAndSaysSoOnce) {
    test::TestProfile profile;
    // A program folder whose German file is missing and whose French one has
    // a charset that is not a number.
    QTemporaryDir program;
    const QString source = QCoreApplication::applicationDirPath();
    // Copies the Bitmap, Lang and Sys folders with their subfolders, keeping each file's path
    // relative to the application folder.
    for (const QString& sub : {QString("/Bitmap"), QString("/Lang"), QString("/Sys")}) {
        QDirIterator it(source + sub, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = program.path() + file.mid(source.size());
            // Each target folder is made first, since QFile::copy does not create folders.
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(file, target);
        }
    }
    QFile::remove(program.path() + "/Lang/German.ini");
    QFile french(program.path() + "/Lang/French.ini");
    ASSERT_TRUE(french.open(QIODevice::ReadWrite));
    QByteArray text = french.readAll();
    // Makes the French charset a word instead of a number, so the file reads as damaged.
    text.replace("Font->Charset=0", "Font->Charset=zero");
    // Truncates the file before the edited text is written back.
    french.resize(0);
    french.write(text);
    french.close();
    SetProgramFolder(program.path());
    CreateTestWindows();

    // Two OK answers are queued so a second message would not block; the count check below is what
    // catches it.
    MainForm->Answers.Messages.Queue(kMsgOk);
    MainForm->Answers.Messages.Queue(kMsgOk);
    MainForm->UpdateInterface("German");
    QCoreApplication::processEvents();
    // German has no file, so the language falls back to English.
    EXPECT_EQ(MainForm->CommonData.Language, "English");
    EXPECT_TRUE(MainForm->MenuItem("Lang_English")->isChecked());
    EXPECT_FALSE(MainForm->MenuItem("OpenFile")->text().isEmpty());
    MainForm->UpdateInterface("French");
    QCoreApplication::processEvents();
    EXPECT_EQ(MainForm->CommonData.Language, "English");
    // French fails too, yet only the first failure, the missing German file, is reported.
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);  // told once
    EXPECT_TRUE(MainForm->Answers.MessagesShown[0].Text.contains("German.ini"));

    DestroyTestWindows();
    // Without the fixture's tear-down, the program folder set above is undone here, after the
    // windows are gone.
    SetProgramFolder({});
}
