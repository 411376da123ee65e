// Ending on a signal and the next start: an unsaved picture is kept in the
// profile without a question and the settings are saved; the next start
// offers the kept picture (Ok shows it as unsaved, Cancel leaves the file)
// and names a recording it could not mend.
#include "MainFormFixture.h"
#include "AppTexts.h"
#include "Globalvar.h"
#include "MessageBox.h"
#include "RecordingMarker.h"
#include "RecoveryFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace mivo;
using namespace mivo::test;

namespace {

// A fresh 64 x 48 BGR888 picture of one colour on each call, so two calls compare equal pixel for
// pixel and a picture read back can be checked against it after converting to the same format.
QImage Picture() {
    QImage picture(64, 48, QImage::Format_BGR888);
    picture.fill(QColor(200, 40, 10));
    return picture;
}

class MainFormRecovery : public test::MainFormFixture {};

}  // namespace

// The settings file is removed first so that its presence afterwards shows the quit on a signal
// wrote it; processEvents runs whatever the quit queued before the window and the recovery folder
// are checked.
TEST_F(MainFormRecovery, ASignalKeepsTheUnsavedPictureAsksNothingAndSavesTheSettings) {
    MainForm->show();
    ShowUnsavedPicture(Picture());
    QFile::remove(profile.SettingsFile());
    MainForm->QuitOnSignal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());
    EXPECT_FALSE(MainForm->isVisible());
    EXPECT_TRUE(QFile::exists(profile.SettingsFile()));
    const QStringList kept = KeptPictures(MainForm->RecoveryFolderPath());
    ASSERT_EQ(kept.size(), 1);
    // The recovery folder must lie under the profile's data folder; the comparison uses that
    // folder's path without its last character.
    EXPECT_TRUE(MainForm->RecoveryFolderPath().startsWith(profile.DataFolder().chopped(1)));
    QImage back;
    ASSERT_TRUE(back.load(kept[0]));
    EXPECT_TRUE(back.convertToFormat(QImage::Format_BGR888) == Picture());
}

// ShowPicture, unlike ShowUnsavedPicture, leaves nothing unsaved, so the same signal path writes
// no picture to the recovery folder.
TEST_F(MainFormRecovery, ASignalWithNothingUnsavedKeepsNothing) {
    MainForm->show();
    ShowPicture(Picture());
    MainForm->QuitOnSignal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(MainForm->isVisible());
    EXPECT_TRUE(KeptPictures(MainForm->RecoveryFolderPath()).isEmpty());
}

// KeepUnsavedPicture writes the file as a signal would have; an empty name means it failed, and
// the error text is then printed.
TEST_F(MainFormRecovery, TheNextStartOffersTheKeptPicture) {
    MainForm->show();
    QString error;
    const QString file =
        KeepUnsavedPicture(MainForm->RecoveryFolderPath(), Picture(), QDateTime::currentDateTime(), &error);
    ASSERT_FALSE(file.isEmpty()) << error.toStdString();

    // Cancel leaves the file in place, so the second RecoverAtStart below finds and offers it
    // again; this time Ok loads it.
    MainForm->Answers.Messages.Queue(kMsgCancel);
    MainForm->RecoverAtStart();
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_TRUE(MainForm->Answers.MessagesShown[0].Text.contains(QDir::toNativeSeparators(file)));
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Buttons, kMsgOkCancel);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(MainForm->MainPicture().isNull());

    MainForm->Answers.Messages.Queue(kMsgOk);
    MainForm->RecoverAtStart();
    EXPECT_TRUE(MainForm->MainPicture() == Picture());
    EXPECT_TRUE(MainForm->PictureChanged());  // not saved anywhere the user chose
}

// An AVI holding plain text cannot be mended, and a marker whose Started differs by one has the
// same id but belongs to a process that has ended, so the start-up treats the recording as cut
// off.
TEST_F(MainFormRecovery, TheNextStartNamesARecordingItCouldNotMend) {
    const QString folder = MainForm->CurrentListPath[kListAvi];
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("Video_20240101120000.avi"));
    QFile avi(file);
    ASSERT_TRUE(avi.open(QIODevice::WriteOnly));
    avi.write("not an AVI file");
    avi.close();
    MarkerOwner ended = ThisProcess();
    ended.Started += 1;  // the same id, another process: ended
    QFile marker(RecordingMarkerPath(file));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write(FormatRecordingMarker({ended, QString()}));
    marker.close();

    MainForm->Answers.Messages.Queue(kMsgOk);
    MainForm->RecoverAtStart();
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_TRUE(MainForm->Answers.MessagesShown[0].Text.contains(QDir::toNativeSeparators(file)));
    // The marker is deleted once the message is shown, which is why the second RecoverAtStart
    // finds nothing and shows no further message.
    EXPECT_FALSE(QFile::exists(RecordingMarkerPath(file)));
    // Said once.
    MainForm->RecoverAtStart();
    EXPECT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
}
