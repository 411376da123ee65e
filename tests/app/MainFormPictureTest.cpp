// The main picture through the main window's real handlers: no path replaces
// or drops unsaved work without asking, keys held into a message box, the
// component's messages and the settings file's failures.
#include "MainFormFixture.h"
#include "AppTexts.h"
#include "AppWindows.h"
#include "FileDialogs.h"
#include "Gallery.h"
#include "Globalvar.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "PictureFiles.h"
#include "VideoCameraDS.h"
#include "WaitFor.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTabWidget>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;

namespace {
// Every test here runs on a main window built with a plugged simulated camera. SetUp shows that
// window before the test body starts, so key events and message boxes go to a visible window.
class MainFormPicture : public test::MainFormFixture {
protected:
    MainFormPicture() : MainFormFixture(Camera::Plugged) {}
    void SetUp() override {
        MainFormFixture::SetUp();
        MainForm->show();
        // Lets the show and layout events be handled before a test sends keys or clicks into the
        // window.
        QCoreApplication::processEvents();
    }
    // Leaves the camera connected, with a frame that can really be taken. Checking the connected
    // flag alone is not enough, because a capture right after it could still find no frame.
    void ConnectCamera() {
        MainForm->Connect_BtnClick();
        ASSERT_TRUE(MainForm->State.CameraConnected);
        // A snapshot first needs the camera to report that it can take one.
        ASSERT_TRUE(test::WaitFor([] { return MainForm->CameraCanSnapShot(); }));
        // Polls until a real snapshot returns a non-null frame, so the next capture has a picture
        // to take.
        ASSERT_TRUE(test::WaitFor([] {
            QImage frame;
            return MainForm->VideoCameraDS1->VideoSnapShot(frame) && !frame.isNull();
        }));
    }
    // Triggers the action only when its checked state differs from the one wanted. A checkable
    // action flips on each trigger, so an unconditional trigger would turn an already correct
    // setting the wrong way.
    static void AutoSave(bool on) {
        if (MainForm->MenuItem("AutoSave")->isChecked() != on) MainForm->MenuItem("AutoSave")->trigger();
    }
    static void Key(Qt::Key key, QEvent::Type type) {
        // Space carries the text " " and every other key the text "v". Both go synchronously to
        // the central widget, so the key handler has run by the time Key returns.
        QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "v");
        QCoreApplication::sendEvent(MainForm->centralWidget(), &event);
    }
    // Returns the text of each message box shown so far, in order, so that a test can compare the
    // whole sequence of questions at once.
    static QStringList Asked() {
        QStringList texts;
        for (const auto& shown : MainForm->Answers.MessagesShown) texts << shown.Text;
        return texts;
    }
    // Looks up a message box text by its key in the texts of the current interface language.
    static QString Message(const char* key) { return Texts().MessgeBoxData[QLatin1String(key)]; }
    // Builds a small picture of one colour, 64 x 48 pixels, used wherever only its content
    // matters.
    static QImage Picture(QRgb colour) {
        QImage image(64, 48, QImage::Format_BGR888);
        image.fill(colour);
        return image;
    }
    // A picture opened from a file and then filtered and kept: unsaved work.
    void OpenAndFilter(const QString& file) {
        ASSERT_TRUE(MainForm->OpenBmpFileCom(file));
        // Enters the image processing mode.
        MainForm->ImageProcess_BtnClick();
        // Applies the grey level filter to the opened picture.
        MainForm->ToolButton("ImaPro_GrayLevel_Btn")->click();
        MainForm->Answers.Messages.Queue(kMsgOk);  // keep the filtered picture
        // Leaves the mode. The Ok queued just before answers the question of whether to keep the
        // filtered picture.
        MainForm->ImageProcess_BtnClick();
        ASSERT_TRUE(MainForm->PictureChanged());
        // Forgets the messages shown while setting up, so a test sees only the questions it causes
        // itself.
        MainForm->Answers.ClearMessages();
    }
};
}  // namespace

TEST_F(MainFormPicture, AnUnsavedSnapshotStillAsksAtExitAfterTheEditorWasOpenedAndClosed) {
    ConnectCamera();
    AutoSave(false);
    // With automatic saving off, this snapshot stays unsaved.
    MainForm->CaptureImage_BtnClick();
    // Opening and closing the editor must not clear the picture's unsaved state.
    MainForm->EditorImage_BtnClick();
    MainForm->EditorImage_BtnClick();
    EXPECT_TRUE(MainForm->PictureChanged());
    // Answers are taken in queue order: the first Cancel goes to the save question, the second to
    // the exit question.
    MainForm->Answers.Messages.Queue(kMsgCancel);  // do not save
    MainForm->Answers.Messages.Queue(kMsgCancel);  // do not exit
    MainForm->Exit_BtnClick();
    // Exactly these two questions, in this order.
    EXPECT_EQ(Asked(), (QStringList{Message("WhetherSaveImage_MsgBox"), Message("WhetherExitMivo_MsgBox")}));
    EXPECT_TRUE(MainForm->isVisible());
}

TEST_F(MainFormPicture, AFailedAutomaticSaveLeavesTheSnapshotUnsavedAndNamesTheFolder) {
    ConnectCamera();
    AutoSave(true);
    // A folder that does not exist, so that saving into it fails.
    const QString gone = profile.Path() + "/gone";
    // Both the BMP list and the JPG list point at the missing folder, whichever format the
    // automatic save uses.
    MainForm->CurrentListPath[kListBmp] = MainForm->CurrentListPath[kListJpg] = gone;
    // Answers the error box that the failed save shows.
    MainForm->Answers.Messages.Queue(kMsgOk);
    MainForm->CaptureImage_BtnClick();
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Icon, kIconError);
    // The error text must name the folder it could not write to.
    EXPECT_TRUE(MainForm->Answers.MessagesShown[0].Text.contains("gone")) << MainForm->Answers.MessagesShown[0].Text.toStdString();
    // The snapshot stays on screen and stays marked unsaved.
    EXPECT_FALSE(MainForm->PictureEmpty());
    EXPECT_TRUE(MainForm->PictureChanged());
}

TEST_F(MainFormPicture, ADeclinedFilterDoesNotComeBackThroughTheEditor) {
    const QImage original = Picture(qRgb(200, 40, 10));
    ShowPicture(original);
    MainForm->ImageProcess_BtnClick();
    MainForm->ToolButton("ImaPro_GrayLevel_Btn")->click();
    // The filter has really changed the pixels.
    ASSERT_NE(MainForm->MainPicture(), original);
    MainForm->Answers.Messages.Queue(kMsgCancel);  // decline the filter on the way into the editor
    MainForm->EditorImage_BtnClick();
    ASSERT_TRUE(MainForm->State.ImageEditing);
    // Leaving the editor must restore the original picture, not the declined filtered one.
    MainForm->EditorImage_BtnClick();
    EXPECT_EQ(MainForm->MainPicture(), original);
    EXPECT_FALSE(MainForm->PictureChanged());
}

TEST_F(MainFormPicture, GalleryDeleteCancelledKeepsAnEditedPictureWhoseFileIsGone) {
    // Two files in the BMP list folder. The picture opened from a.bmp is then edited.
    const QString a = MainForm->CurrentListPath[kListBmp] + "/a.bmp", b = MainForm->CurrentListPath[kListBmp] + "/b.bmp";
    ASSERT_TRUE(SaveBmpFile(a, Picture(qRgb(10, 200, 10)), nullptr));
    ASSERT_TRUE(SaveBmpFile(b, Picture(qRgb(10, 10, 200)), nullptr));
    OpenAndFilter(a);
    const QImage edited = MainForm->MainPicture();
    // Simulates another program removing the file behind the edited picture.
    ASSERT_TRUE(QFile::remove(a));  // another program removed the file
    MainForm->Gallery->ActivateTab(kListBmp);
    // Refreshes the list after the removal, then opens the context menu on its first entry.
    MainForm->Gallery->FileList(kListBmp);
    MainForm->Gallery->ImageContextPopup(kListBmp, 0);
    // The delete is cancelled. The other file and the edited picture must both be left as they
    // were.
    MainForm->Answers.Messages.Queue(kMsgCancel);
    MainForm->Gallery->DeleteFile1Click();
    EXPECT_TRUE(QFile::exists(b));
    EXPECT_EQ(MainForm->MainPicture(), edited);
    EXPECT_TRUE(MainForm->PictureChanged());
}

TEST_F(MainFormPicture, GalleryDeleteOfTheLinkedFileDropsOnlyAnUnchangedPicture) {
    const QString a = MainForm->CurrentListPath[kListBmp] + "/a.bmp";
    // The first pass leaves the picture unchanged, the second leaves it changed.
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        // Writes a.bmp again on each pass, because the pass before deleted it.
        ASSERT_TRUE(SaveBmpFile(a, Picture(qRgb(10, 200, 10)), nullptr));
        if (changed) OpenAndFilter(a);
        else ASSERT_TRUE(MainForm->OpenBmpFileCom(a));
        MainForm->Gallery->FileList(kListBmp);
        MainForm->Gallery->ImageContextPopup(kListBmp, 0);
        MainForm->Answers.Messages.Queue(kMsgOk);
        MainForm->Gallery->DeleteFile1Click();
        EXPECT_FALSE(QFile::exists(a));
        // Deleting the linked file empties the main picture only when the picture holds no unsaved
        // changes.
        EXPECT_EQ(MainForm->PictureEmpty(), !changed);
        // In both cases the picture loses its link to the deleted file.
        EXPECT_TRUE(MainForm->PictureState.File().isEmpty());
    }
}

TEST_F(MainFormPicture, SpaceAndTheSnapshotButtonAskBeforeReplacingAnUnsavedSnapshot) {
    ConnectCamera();
    AutoSave(false);
    // The first snapshot has nothing unsaved to replace, so no question comes.
    MainForm->CaptureImage_BtnClick();
    ASSERT_TRUE(MainForm->Answers.MessagesShown.empty());  // nothing to lose yet

    // Cancel on the save question lets the old snapshot go without saving it.
    MainForm->Answers.Messages.Queue(kMsgCancel);  // let it go
    Key(Qt::Key_Space, QEvent::KeyPress);
    // A press and a release form one whole Space key stroke.
    Key(Qt::Key_Space, QEvent::KeyRelease);
    EXPECT_EQ(Asked(), QStringList{Message("WhetherSaveImage_MsgBox")});

    // Wanted saved, but the save dialog is cancelled: the picture stays,
    // although the camera has a newer frame.
    const QImage kept = MainForm->MainPicture();
    // Waits for a camera frame newer than the kept picture, so that a wrong replacement would show
    // as a different cacheKey.
    ASSERT_TRUE(test::WaitFor([&] {
        QImage frame;
        return MainForm->VideoCameraDS1->VideoSnapShot(frame) && frame.cacheKey() != kept.cacheKey();
    }));
    // Ok means save, and the empty file answer means the save dialog is cancelled.
    MainForm->Answers.Messages.Queue(kMsgOk);
    MainForm->Answers.Files.Queue({});
    MainForm->CaptureImage_BtnClick();
    // Two questions in total: the one about Space and the one about this press.
    EXPECT_EQ(MainForm->Answers.MessagesShown.size(), 2u);
    EXPECT_EQ(MainForm->MainPicture().cacheKey(), kept.cacheKey());
    EXPECT_TRUE(MainForm->PictureChanged());

    // Saved through the question: the new snapshot replaces it.
    const QString file = MainForm->CurrentListPath[kListJpg] + "/kept.jpg";
    // This time the save dialog returns a file, so the old picture is saved and then replaced.
    MainForm->Answers.Messages.Queue(kMsgOk);
    MainForm->Answers.Files.Queue({file, 2});
    MainForm->CaptureImage_BtnClick();
    EXPECT_TRUE(QFile::exists(file));
    // A new snapshot, not the picture now saved as kept.jpg. (Its pixels may
    // equal the kept one's when no new frame came in between.)
    EXPECT_TRUE(MainForm->PictureState.File().isEmpty());
    EXPECT_TRUE(MainForm->PictureChanged());
}

// The camera button pressed again while the save question of its first
// picture is open (the window minimised, so the user does not see the
// question and presses once more). The question is never asked over itself,
// and the second press is not lost: once the first question is answered,
// the second picture comes, asking about the first one.
TEST_F(MainFormPicture, ASecondButtonPressWhileTheSaveQuestionIsOpenComesAfterTheAnswer) {
    ConnectCamera();
    AutoSave(false);
    ShowUnsavedPicture(Picture(qRgb(1, 2, 3)));
    MainForm->showMinimized();
    // The variable is static because the message handler must be a captureless function. It is
    // cleared because a static keeps its contents from one run to the next.
    static QStringList warnings;
    warnings.clear();
    // Collects Qt's log messages, so that a message box opened over itself shows up as a
    // "Recursive" warning.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        warnings << m;
    });
    // Each real question is answered with Cancel; while the first is open,
    // the button is pressed again and the gallery timer runs a few times.
    int asked = 0;
    QImage second;
    // Polls every 50 ms and acts only while the message box is visible.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (!MainForm->MessageBoxDlg->isVisible()) return;
        // On the first question it presses the camera button again and waits until the camera
        // session holds a new still picture. It keeps that picture, then waits 1.6 s before
        // answering.
        if (++asked == 1) {
            const qint64 first = MainForm->VideoCameraDS1->Session().StillButtonPicture.cacheKey();
            PressSimulatedSnapshotButton(cameraId);
            test::WaitFor([&] { return MainForm->VideoCameraDS1->Session().StillButtonPicture.cacheKey() != first; }, 2000);
            second = MainForm->VideoCameraDS1->Session().StillButtonPicture;
            QTest::qWait(1600);
        }
        // Every question, the first and the second, is answered with Cancel.
        MainForm->MessageBoxDlg->CancelBtn->click();
    });
    answerer.start(50);
    // The first press asks about the unsaved picture shown by ShowUnsavedPicture.
    ASSERT_TRUE(PressSimulatedSnapshotButton(cameraId));
    // Waits up to 8 s for exactly two answered questions, with no box left open.
    EXPECT_TRUE(test::WaitFor([&] { return asked == 2 && !MainForm->MessageBoxDlg->isVisible(); }, 8000))
        << asked << warnings.join(QLatin1Char('\n')).toStdString();
    answerer.stop();
    // Restores the previous handler before the checks, so the checks' own output is not caught.
    qInstallMessageHandler(previous);
    EXPECT_FALSE(warnings.join('\n').contains("Recursive")) << warnings.join('\n').toStdString();
    ASSERT_FALSE(second.isNull());
    // Both pictures are converted to RGB32, so the comparison ignores a difference in pixel
    // format.
    EXPECT_EQ(MainForm->MainPicture().convertToFormat(QImage::Format_RGB32), second.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(MainForm->PictureChanged());
    // Waits another 1.1 s to show that no third question follows.
    QTest::qWait(1100);  // nothing more comes
    EXPECT_EQ(asked, 2);
}

TEST_F(MainFormPicture, TheCloseBoxAsksToSaveAndCancelKeepsTheWindowOpen) {
    ShowUnsavedPicture(Picture(qRgb(1, 2, 3)));
    MainForm->Answers.Messages.Queue(kMsgCancel);
    // close() returns false because the close event was refused after the Cancel.
    EXPECT_FALSE(MainForm->close());
    EXPECT_EQ(Asked(), QStringList{Message("WhetherSaveImage_MsgBox")});
    EXPECT_TRUE(MainForm->isVisible());
    // Refusing to close must not leave the window marked as closing.
    EXPECT_FALSE(MainForm->State.Closing);

    const QString file = MainForm->CurrentListPath[kListBmp] + "/closing.bmp";
    MainForm->Answers.Messages.Queue(kMsgOk);
    // Ok, then a file, so the picture is saved and the window closes.
    MainForm->Answers.Files.Queue({file, 1});
    EXPECT_TRUE(MainForm->close());
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(MainForm->State.Closing);
}

TEST_F(MainFormPicture, ExitAsksTheSaveQuestionOnceAndClosesWithoutAskingAgain) {
    ShowUnsavedPicture(Picture(qRgb(1, 2, 3)));
    MainForm->Answers.Messages.Queue(kMsgCancel);  // do not save
    // The Ok on the exit question lets the window close with no further save question.
    MainForm->Answers.Messages.Queue(kMsgOk);      // exit
    MainForm->Exit_BtnClick();
    EXPECT_EQ(Asked(), (QStringList{Message("WhetherSaveImage_MsgBox"), Message("WhetherExitMivo_MsgBox")}));
    EXPECT_FALSE(MainForm->isVisible());
}

TEST_F(MainFormPicture, AKeyHeldIntoAMessageBoxDoesNotBlockTheNextPress) {
    // Not connected: each Space shows "CannotSnapShot_MsgBox", whose window
    // takes the key's release.
    for (int i = 0; i < 2; ++i) {
        // Only presses are sent, never releases, as when the message box's window takes the
        // release. Each press must still be handled.
        MainForm->Answers.Messages.Queue(kMsgOk);
        Key(Qt::Key_Space, QEvent::KeyPress);
    }
    EXPECT_EQ(Asked(), (QStringList{Message("CannotSnapShot_MsgBox"), Message("CannotSnapShot_MsgBox")}));
}

TEST_F(MainFormPicture, TheHiddenDeviceToolbarItemIgnoresCtrlD) {
    // Ctrl+N beside it shows that the short-cuts reach the window at all.
    MainForm->show();
    // Shortcuts reach only the active window.
    MainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
    QAction* hidden = MainForm->MenuItem(QStringLiteral("NDevCtrlToolbar"));
    QAction* shown = MainForm->MenuItem(QStringLiteral("NNormal_Screen"));
    ASSERT_FALSE(hidden->isVisible());
    // Counts how many times each action fires.
    QSignalSpy hiddenFired(hidden, &QAction::triggered), shownFired(shown, &QAction::triggered);
    QTest::keyClick(MainForm, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(MainForm, Qt::Key_N, Qt::ControlModifier);
    // The hidden action must not fire on Ctrl+D, while Ctrl+N fires once.
    EXPECT_EQ(hiddenFired.count(), 0);
    EXPECT_EQ(shownFired.count(), 1);
}

TEST_F(MainFormPicture, AModalWindowOrLostFocusForgetsTheHeldKey) {
    for (QEvent::Type taken : {QEvent::WindowBlocked, QEvent::WindowDeactivate}) {
        // Sets the held flag again before each event, so each event type is checked on its own.
        MainForm->State.KeyHeld = true;
        QEvent event(taken);
        QCoreApplication::sendEvent(MainForm, &event);
        EXPECT_FALSE(MainForm->State.KeyHeld) << taken;
    }
}

TEST_F(MainFormPicture, ComponentMessagesShowTheIconOfTheirCaption) {
    const struct {
        const char* caption;
        int icon;
    } cases[] = {{"ErrorTitle_MsgBox", kIconError}, {"AttentionTitle_MsgBox", kIconAttention}};
    for (const auto& c : cases) {
        MainForm->Answers.ClearMessages();
        MainForm->Answers.Messages.Queue(kMsgOk);
        // The camera component asks for a message with a message key and a caption key. The icon
        // follows from the caption.
        emit MainForm->VideoCameraDS1->MessageBoxRequested("CannotSnapShot_MsgBox", c.caption);
        ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
        EXPECT_EQ(MainForm->Answers.MessagesShown[0].Icon, c.icon) << c.caption;
    }
}

TEST_F(MainFormPicture, SettingsThatCannotBeWrittenAtCloseAreReportedByName) {
    // The settings file lies in a folder that does not exist, so writing it at close fails.
    MainForm->SettingsFile = profile.Path() + "/gone/UserSysInfo.ini";
    MainForm->Answers.Messages.Queue(kMsgOk);
    MainForm->close();
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Icon, kIconError);
    EXPECT_TRUE(MainForm->Answers.MessagesShown[0].Text.contains("UserSysInfo.ini"));
}
