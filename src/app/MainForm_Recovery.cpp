// Ending on a signal without questions, and what the next start finds: the
// picture kept then, and recordings an earlier run left unfinished.
#include "AppTexts.h"
#include "FileTrash.h"
#include "Globalvar.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "PictureFiles.h"
#include "RecoveryFiles.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QTimer>

#include <cstdio>

namespace mivo {

QString TMainForm::RecoveryFolderPath() const { return RecoveryFolder(Folders.UserDataFolder); }

void TMainForm::QuitOnSignal() {
    quitting_ = true;
    KeepPictureForRecovery();
    // Questions and dialogs on screen end as cancelled; the code that opened
    // them goes on once this returns, and asks nothing more (quitting_).
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        if (QApplication::activeModalWidget() == modal) break;  // it would not go
    }
    exitConfirmed_ = true;  // the close box asks nothing now
    // After the dialogs' own loops have returned.
    QTimer::singleShot(0, this, [this] {
        close();
        QCoreApplication::quit();
    });
}

void TMainForm::KeepPictureForRecovery() {
    const bool pictureShown = !LargeView || ImageViewerShown();
    if (!pictureShown || !PictureChanged()) return;
    QString error;
    const QString kept = KeepUnsavedPicture(RecoveryFolderPath(), MainPicture(), QDateTime::currentDateTime(), &error);
    // No one reads a message now: the terminal or the session's log does.
    if (kept.isEmpty())
        std::fprintf(stderr, "Mivo: the unsaved picture could not be kept: %s\n", qPrintable(error));
    else
        std::fprintf(stderr, "Mivo: the unsaved picture was kept as %s\n", qPrintable(kept));
}

void TMainForm::RecoverAtStart() {
    MendUnfinishedRecordings();
    OfferKeptPicture();
}

void TMainForm::MendUnfinishedRecordings() {
    const std::vector<RecoveredRecording> found =
        RecoverUnfinishedRecordings(RecordingFolders({Folders.DefaultListPath[kListAvi], CurrentListPath[kListAvi]}));
    std::vector<RecoveredRecording> mended;
    for (const RecoveredRecording& r : found) {
        if (r.Outcome == AviRepairOutcome::Repaired) mended.push_back(r);
        else RecordingMessage(QStringLiteral("RecordingNotRepaired_MsgBox"), r.File, r.Error);
    }
    if (mended.empty()) return;
    ForgetHeldKeys();
    MessageBoxDlg->Show(Texts().MessgeBoxData[QStringLiteral("RecordingsRecovered_MsgBox")].arg(
                            DescribeRecoveredRecordings(mended)),
                        Texts().MessgeBoxData[QStringLiteral("AttentionTitle_MsgBox")], kMsgOkOnly, kIconAttention);
    ListGallery(kListAvi);
}

void TMainForm::OfferKeptPicture() {
    const QStringList kept = KeptPictures(RecoveryFolderPath());
    if (kept.isEmpty()) return;
    const QString file = kept.first();
    ForgetHeldKeys();
    if (MessageBoxDlg->Show(Texts().MessgeBoxData[QStringLiteral("PictureRecovered_MsgBox")].arg(
                                QDir::toNativeSeparators(file)),
                            Texts().MessgeBoxData[QStringLiteral("AttentionTitle_MsgBox")], kMsgOkCancel,
                            kIconQuestion) != kMsgOk)
        return;
    QImage picture;
    QString error;
    if (!LoadBmpFile(file, &picture, &error)) {
        ShowErrorText(error);
        return;
    }
    if (!WhetherSaveImageMessage()) return;
    // Shown as the unsaved picture it was: the save question protects it
    // from here on, so the kept file goes to the trash.
    ImaProToolBtn_Reset();
    PictureState.TakeSnapshot(picture);
    ShowMainPicture();
    if (LargeView) ShowImageViewer();
    MoveFileToTrash(file, nullptr);
    RequestActionUpdate();
}

}  // namespace mivo
