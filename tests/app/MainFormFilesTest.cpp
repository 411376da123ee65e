// Snapshots and picture files through the main window's real handlers, with
// the simulated camera and real files in a temporary profile.
#include "MainFormFixture.h"
#include "AppTexts.h"
#include "AppWindows.h"
#include "FileDialogs.h"
#include "Globalvar.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "PictureFiles.h"
#include "SimulatedCamera.h"
#include "TestProfile.h"
#include "WaitFor.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QKeyEvent>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;

namespace {
// Each test gets the main window shown with a simulated camera plugged in and a temporary profile
// holding the real picture folders.
class MainFormFiles : public test::MainFormFixture {
protected:
    // A plugged camera is not yet connected: tests that snapshot call ConnectCamera first, and the
    // one that does not is refused.
    MainFormFiles() : MainFormFixture(Camera::Plugged) {}
    void SetUp() override {
        MainFormFixture::SetUp();
        MainForm->show();
        QCoreApplication::processEvents();
    }
    // Connecting is checked first, and then the test waits until snapshots are possible. A failed
    // ASSERT here returns only from this helper.
    void ConnectCamera() {
        MainForm->Connect_BtnClick();
        ASSERT_TRUE(MainForm->State.CameraConnected);
        ASSERT_TRUE(test::WaitFor([] { return MainForm->CameraCanSnapShot(); }));
    }
    // Triggering a checkable action toggles it, so it is triggered only when its state differs
    // from the one wanted.
    static void AutoSave(bool on) {
        if (MainForm->MenuItem("AutoSave")->isChecked() != on) MainForm->MenuItem("AutoSave")->trigger();
    }
    // Files only, sorted by name, from the folder the list kind currently points to.
    static QStringList Files(ListKind kind) { return QDir(MainForm->CurrentListPath[kind]).entryList(QDir::Files, QDir::Name); }
    static QImage Picture() {
        QImage image(64, 48, QImage::Format_BGR888);
        image.fill(QColor(30, 120, 200));
        return image;
    }
};
}  // namespace

// Even on the AVI tab, an automatic snapshot goes to the Jpg folder as Jpg_ plus 14 digits. The
// tab switches to Jpg, and the 640×480 picture stays unlinked and unchanged.
TEST_F(MainFormFiles, AutomaticSnapshotOnTheAviTabWritesAJpegIntoTheJpgFolder) {
    ConnectCamera();
    AutoSave(true);
    MainForm->PageControl1->setCurrentIndex(kListAvi);
    MainForm->CaptureImage_BtnClick();
    const QStringList jpgs = Files(kListJpg);
    ASSERT_EQ(jpgs.size(), 1);
    EXPECT_TRUE(QRegularExpression("^Jpg_\\d{14}\\.jpg$").match(jpgs[0]).hasMatch()) << jpgs[0].toStdString();
    EXPECT_EQ(MainForm->PageControl1->currentIndex(), kListJpg);
    EXPECT_FALSE(MainForm->PictureChanged());
    EXPECT_TRUE(MainForm->PictureState.File().isEmpty());  // not linked to its file
    QImageReader reader(MainForm->CurrentListPath[kListJpg] + "/" + jpgs[0]);
    EXPECT_EQ(reader.read().size(), QSize(640, 480));
}

TEST_F(MainFormFiles, TwoAutomaticSnapshotsInOneSecondKeepBothFiles) {
    ConnectCamera();
    AutoSave(true);
    // Two clicks in a row must leave two files, so the second snapshot never overwrites the first.
    MainForm->CaptureImage_BtnClick();
    MainForm->CaptureImage_BtnClick();
    EXPECT_EQ(Files(kListJpg).size(), 2);
}

TEST_F(MainFormFiles, SnapshotWithoutAutoSaveIsChangedAndSaveRedirectsAJpegFromTheBmpFolder) {
    ConnectCamera();
    // Without auto save the snapshot is unsaved work. A jpg name typed into the Bmp folder is
    // saved into the Jpg folder under a Jpg_ name, returns 1, and links the picture to that file.
    MainForm->CaptureImage_BtnClick();
    EXPECT_TRUE(MainForm->PictureChanged());
    MainForm->Answers.Files.Queue({profile.DataFolder() + "DATA/Image/Bmp/typed.jpg", 2});
    EXPECT_EQ(MainForm->Save_ImageFile(MainForm->MainPicture()), 1);
    EXPECT_TRUE(Files(kListBmp).isEmpty());
    const QStringList jpgs = Files(kListJpg);
    ASSERT_EQ(jpgs.size(), 1);
    EXPECT_TRUE(jpgs[0].startsWith("Jpg_"));
    EXPECT_FALSE(MainForm->PictureChanged());
    EXPECT_EQ(MainForm->PictureState.File(), MainForm->CurrentListPath[kListJpg] + "/" + jpgs[0]);
}

TEST_F(MainFormFiles, AJpegExtensionWritesNothingAndThePictureStaysChanged) {
    // With the jpg type, a .jpeg name returns 0, writes nothing, and leaves the picture changed.
    ShowUnsavedPicture(Picture());
    MainForm->Answers.Files.Queue({profile.Path() + "/picture.jpeg", 2});
    EXPECT_EQ(MainForm->Save_ImageFile(MainForm->MainPicture()), 0);
    EXPECT_FALSE(QFile::exists(profile.Path() + "/picture.jpeg"));
    EXPECT_TRUE(MainForm->PictureChanged());
}

TEST_F(MainFormFiles, AFileThatCannotBeWrittenIsReportedByNameAndNothingChanges) {
    // A missing folder gives 0 and one error message naming the file. The picture stays changed
    // and unlinked.
    ShowUnsavedPicture(Picture());
    const QString target = profile.Path() + "/no-such-folder/picture.bmp";
    MainForm->Answers.Files.Queue({target, 1});
    MainForm->Answers.Messages.Queue(kMsgOk);
    EXPECT_EQ(MainForm->Save_ImageFile(MainForm->MainPicture()), 0);
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_TRUE(MainForm->Answers.MessagesShown[0].Text.contains("picture.bmp"));
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Icon, kIconError);
    EXPECT_TRUE(MainForm->PictureChanged());
    EXPECT_TRUE(MainForm->PictureState.File().isEmpty());
}

TEST_F(MainFormFiles, LowQualityWritesSmallerJpegs) {
    // The varied pattern makes file size depend on quality. Each menu item sets the quality before
    // saving under its own name, so the three sizes must strictly fall.
    QImage noisy(320, 240, QImage::Format_BGR888);
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x) noisy.setPixelColor(x, y, QColor((x * 7) % 256, (y * 13) % 256, (x * y) % 256));
    auto sizeAt = [&](const char* item, const QString& name) {
        MainForm->MenuItem(item)->trigger();
        MainForm->Answers.Files.Queue({profile.Path() + "/" + name, 2});
        MainForm->Save_ImageFile(noisy);
        return QFileInfo(profile.Path() + "/" + name).size();
    };
    const qint64 high = sizeAt("NHeight_Q", "high.jpg");
    const qint64 middle = sizeAt("NMiddle_Q", "middle.jpg");
    const qint64 low = sizeAt("NLow_Q", "low.jpg");
    EXPECT_GT(high, middle);
    EXPECT_GT(middle, low);
    // The low setting gives quality 80, and choosing it unchecks the middle item.
    EXPECT_EQ(MainForm->JpegQuality, 80);
    EXPECT_TRUE(MainForm->MenuItem("NLow_Q")->isChecked());
    EXPECT_FALSE(MainForm->MenuItem("NMiddle_Q")->isChecked());
}

// An automatic snapshot is not linked to its file, so deleting it empties the picture but keeps
// the file.
TEST_F(MainFormFiles, DeleteAfterAnAutomaticSnapshotKeepsTheFile) {
    ConnectCamera();
    AutoSave(true);
    MainForm->CaptureImage_BtnClick();
    ASSERT_EQ(Files(kListJpg).size(), 1);
    MainForm->Answers.Messages.Queue(kMsgOk);
    MainForm->DeleteImage();
    EXPECT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_TRUE(MainForm->PictureEmpty());
    EXPECT_EQ(Files(kListJpg).size(), 1);
}

// A picture opened from a file is linked to it. Cancel keeps both, while OK empties the picture
// and removes the file from its path.
TEST_F(MainFormFiles, DeleteOfAnOpenedFileMovesItAway) {
    const QString file = MainForm->CurrentListPath[kListBmp] + "/kept.bmp";
    ASSERT_TRUE(SaveBmpFile(file, Picture(), nullptr));
    ASSERT_TRUE(MainForm->OpenBmpFileCom(file));
    MainForm->Answers.Messages.Queue(kMsgCancel);
    MainForm->DeleteImage();
    EXPECT_TRUE(QFile::exists(file));  // Cancel keeps everything
    EXPECT_FALSE(MainForm->PictureEmpty());
    MainForm->Answers.Messages.Queue(kMsgOk);
    MainForm->DeleteImage();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(MainForm->PictureEmpty());
}

TEST_F(MainFormFiles, OpeningACorruptPictureKeepsTheMainPicture) {
    const QImage before = Picture();
    ShowPicture(before);
    // The file has a .jpg name but content no reader can decode. Opening it shows a message naming
    // it and leaves the main picture as it was.
    const QString bad = profile.Path() + "/bad.jpg";
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xFF\xD8\xFF\xE0 not really a jpeg");
    f.close();
    MainForm->PageControl1->setCurrentIndex(kListJpg);
    MainForm->Answers.Files.Queue({bad, 2});
    MainForm->Answers.Messages.Queue(kMsgOk);
    MainForm->OpenFileClick();
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_TRUE(MainForm->Answers.MessagesShown[0].Text.contains("bad.jpg"));
    EXPECT_EQ(MainForm->MainPicture(), before);
}

TEST_F(MainFormFiles, OpeningAPictureLinksItAndCountsAsUnchanged) {
    // Opening a valid file shows its 64×48 picture, links it to that path, and counts as
    // unchanged.
    const QString file = profile.Path() + "/good.jpg";
    ASSERT_TRUE(SaveJpgFile(file, Picture(), 90, nullptr));
    MainForm->PageControl1->setCurrentIndex(kListJpg);
    MainForm->Answers.Files.Queue({file, 2});
    MainForm->OpenFileClick();
    EXPECT_EQ(MainForm->MainPicture().size(), QSize(64, 48));
    EXPECT_EQ(MainForm->PictureState.File(), file);
    EXPECT_FALSE(MainForm->PictureChanged());
}

TEST_F(MainFormFiles, SnapshotWithoutCameraTellsTheUser) {
    // Without ConnectCamera the snapshot is refused with the CannotSnapShot text, and the picture
    // stays empty.
    MainForm->Answers.Messages.Queue(kMsgOk);
    MainForm->CaptureImage_BtnClick();
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Text, Texts().MessgeBoxData["CannotSnapShot_MsgBox"]);
    EXPECT_TRUE(MainForm->PictureEmpty());
}

TEST_F(MainFormFiles, HoldingSpaceTakesOneSnapshot) {
    ConnectCamera();
    AutoSave(true);
    QWidget* target = MainForm->centralWidget();
    // The press, two events marked as auto-repeat, and the release must give one file and leave
    // KeyHeld false.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &repeat);
    QCoreApplication::sendEvent(target, &repeat);
    QCoreApplication::sendEvent(target, &release);
    EXPECT_EQ(Files(kListJpg).size(), 1);
    EXPECT_FALSE(MainForm->State.KeyHeld);
}

// An X server repeats a held key as release-press pairs with one time stamp,
// which Qt does not always mark as repeats. Held through such pairs, Space
// takes one snapshot and V starts one recording, even with a button focused
// (it must not be clicked by them); a press 200 ms after the release is new.
TEST_F(MainFormFiles, AKeyHeldUnderAnXServerActsOnce) {
    ConnectCamera();
    AutoSave(true);
    MainForm->CaptureImage_Btn->setFocus();
    QWidget* target = MainForm->CaptureImage_Btn;
    // Each event carries an explicit time stamp, so a release and the press after it share one
    // time.
    auto send = [&](QEvent::Type type, Qt::Key key, ulong time_ms) {
        QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "v");
        event.setTimestamp(time_ms);
        QCoreApplication::sendEvent(target, &event);
    };
    // Repeats start 500 ms after the press and come every 40 ms. hold(Space, 1000, 3500), for
    // example, sends 50 pairs from 1500 to 3460, then the release at 3500.
    auto hold = [&](Qt::Key key, ulong from_ms, ulong until_ms) {
        send(QEvent::KeyPress, key, from_ms);
        for (ulong t = from_ms + 500; t < until_ms; t += 40) {
            send(QEvent::KeyRelease, key, t);
            send(QEvent::KeyPress, key, t);
        }
        send(QEvent::KeyRelease, key, until_ms);
    };
    hold(Qt::Key_Space, 1000, 3500);
    EXPECT_EQ(Files(kListJpg).size(), 1);
    EXPECT_FALSE(MainForm->State.KeyHeld);
    // V is pressed 200 ms after Space was released, so it counts as new. Held through its pairs,
    // it starts one recording.
    hold(Qt::Key_V, 3700, 6700);
    EXPECT_TRUE(MainForm->State.Recording);
    EXPECT_EQ(Files(kListAvi).size(), 1);
    // Here the hold is shorter than 500 ms, so there are no pairs: one plain press stops the
    // recording, adding no file.
    hold(Qt::Key_V, 6900, 7000);  // a new press stops it
    EXPECT_FALSE(MainForm->State.Recording);
    EXPECT_EQ(Files(kListAvi).size(), 1);
    EXPECT_EQ(Files(kListJpg).size(), 1);
}
