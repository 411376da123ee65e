/*
 * Start-up and shutdown tests of the main window: the layout and texts right after construction,
 * the exit question on Cancel and Ok, the close box, the language menu, and a start that fails on
 * a missing button picture. Each message box takes its answer from MainForm->Answers.Messages,
 * queued before the action, and every message shown is recorded in MessagesShown for checking.
 * Whether settings were written is checked by deleting the settings file before the action and
 * looking for it, or for a key, afterwards. The last test builds its own window from a copied
 * program folder instead of using the fixture.
 */
#include "MainFormFixture.h"
#include "AppTexts.h"
#include "AppWindows.h"
#include "Globalvar.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "Pictures.h"
#include "TestProfile.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;

namespace {
class MainFormStart : public test::MainFormFixture {
protected:
    // LANG is set before the base SetUp runs, so everything that SetUp starts sees an English
    // locale; the first test expects Lang_English checked.
    void SetUp() override {
        qputenv("LANG", "en_US.UTF-8");
        MainFormFixture::SetUp();
    }
};
}  // namespace

TEST_F(MainFormStart, OpensWithTheButtonRowLogoAndNoCameraLabel) {
    EXPECT_EQ(MainForm->windowTitle(), "Mivo-CAM Viewer");
    EXPECT_TRUE(MainForm->LogoPanel->isVisibleTo(MainForm));
    EXPECT_EQ(MainForm->LogoPanel->geometry(), QRect(0, 64, 400, 300));
    EXPECT_EQ(MainForm->DeviceStateLabel->text(), Texts().LabelCaptionData["DeviceNotToFound_Lab"]);
    for (int i = 0; i < 10; ++i) {
        // Ten buttons of 80 x 60 side by side form an 800-pixel row; button 3, for example, starts
        // at x = 240.
        EXPECT_EQ(MainForm->MainButtons[i]->geometry(), QRect(80 * i, 0, 80, 60));
        EXPECT_FALSE(MainForm->MainButtonGrays[i]->pixmap().isNull());
    }
    EXPECT_EQ(MainForm->Exit_Btn->toolTip(), Texts().ButtonHintData["Exit_Btn"]);
    EXPECT_FALSE(MainForm->Exit_Btn->toolTip().isEmpty());
    EXPECT_TRUE(MainForm->MenuItems.value("Lang_English")->isChecked());
    EXPECT_TRUE(MainForm->MenuItems.value("Lang_Russian")->isVisible());
    EXPECT_FALSE(MainForm->MenuItems.value("NDevCtrlToolbar")->isVisible());
    EXPECT_EQ(MainForm->MenuItems.value("OpenFile")->text(), CurrentLanguage().Text("OpenFile->Caption"));
    EXPECT_FALSE(MainForm->MenuItems.value("OpenFile")->text().isEmpty());
    EXPECT_TRUE(QFile::exists(profile.SettingsFile()));
}

// With the settings file gone beforehand and Cancel answered, the single message with the
// attention icon is the only effect: the window stays shown, Closing stays false and no settings
// file appears.
TEST_F(MainFormStart, ExitCancelKeepsTheProgramAndWritesNothing) {
    QFile::remove(profile.SettingsFile());
    MainForm->show();
    MainForm->Answers.Messages.Queue(kMsgCancel);
    MainForm->Exit_BtnClick();
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Text, Texts().MessgeBoxData["WhetherExitMivo_MsgBox"]);
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Icon, kIconAttention);
    EXPECT_TRUE(MainForm->isVisible());
    EXPECT_FALSE(MainForm->State.Closing);
    EXPECT_FALSE(QFile::exists(profile.SettingsFile()));
}

TEST_F(MainFormStart, ExitOkClosesAndSavesTheSettings) {
    MainForm->show();
    QFile::remove(profile.SettingsFile());
    // Triggering AutoSave changes a setting before closing, so the written file must carry
    // DefData.AutoSave=1 and not only exist.
    MainForm->MenuItems.value("AutoSave")->trigger();
    MainForm->Answers.Messages.Queue(kMsgOk);
    MainForm->Exit_BtnClick();
    EXPECT_FALSE(MainForm->isVisible());
    EXPECT_TRUE(MainForm->State.Closing);
    EXPECT_TRUE(profile.ReadSettings().contains("DefData.AutoSave=1"));
}

// With no picture shown, closing through the window itself asks no question but still writes the
// settings.
TEST_F(MainFormStart, CloseBoxWithoutAPictureAsksNothingAndSavesTheSettings) {
    MainForm->show();
    QFile::remove(profile.SettingsFile());
    MainForm->close();
    EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());
    EXPECT_TRUE(QFile::exists(profile.SettingsFile()));
}

TEST_F(MainFormStart, LanguageMenuSwitchesTextsAndIsKeptAtClose) {
    // A second language file beside English is enough to see the switch.
    MainForm->MenuItems.value("Lang_German")->trigger();
    EXPECT_EQ(MainForm->CommonData.Language, "German");
    EXPECT_TRUE(MainForm->MenuItems.value("Lang_German")->isChecked());
    EXPECT_FALSE(MainForm->MenuItems.value("Lang_English")->isChecked());
    // The title text is the same in German, so it is expected unchanged after the switch.
    EXPECT_EQ(MainForm->windowTitle(), "Mivo-CAM Viewer");
    MainForm->close();
    EXPECT_TRUE(profile.ReadSettings().contains("DefData.Language=German"));
}

// A plain test with its own profile: the Bitmap tree beside the test program is copied into a
// temporary program folder, one button picture is removed, and constructing TMainForm must throw a
// ResourceError naming that file; ADD_FAILURE fires if the constructor returns.
TEST(MainFormResources, AMissingPictureEndsStartUpNamingTheFile) {
    test::TestProfile profile;
    QTemporaryDir program;
    const QString source = QCoreApplication::applicationDirPath();
    QDirIterator it(source + "/Bitmap", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The target keeps each file's path below the source folder, e.g.
        // source/Bitmap/MainButton/x.bmp becomes program/Bitmap/MainButton/x.bmp.
        const QString target = program.path() + file.mid(source.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
    QFile::remove(program.path() + "/Bitmap/MainButton/capture.bmp");
    SetProgramFolder(program.path());
    try {
        TMainForm form;
        ADD_FAILURE() << "start-up went on without capture.bmp";
    } catch (const ResourceError& e) {
        EXPECT_TRUE(e.Path.endsWith("Bitmap/MainButton/capture.bmp")) << e.Path.toStdString();
    }
    // The empty folder resets the program folder for the tests that run after this one.
    SetProgramFolder({});
}
