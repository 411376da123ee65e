// Leaving the program: the questions of the Exit button and the close path.
#include "ImageView.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "VideoCameraDS.h"

#include <QCloseEvent>
#include <QLabel>

namespace mivo {

bool TMainForm::WhetherSaveImageMessage() {
    // In the enlarged sizes the picture is on show only in the viewer.
    const bool pictureShown = !LargeView || ImageViewerShown();
    bool kept = true;
    if (pictureShown && PictureChanged() &&
        ShowMessage(QStringLiteral("WhetherSaveImage_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"), kMsgOkCancel,
                    kIconQuestion) == kMsgOk)
        kept = Save_ImageFile(MainPicture()) == 1;  // a cancelled or failed save keeps it (the error was shown)
    if (kept && LargeView && ImageViewerShown() && State.ImageProcessing) ExitImageProcess();
    return kept;
}

void TMainForm::Exit_BtnClick() {
    if (!WhetherSaveImageMessage()) return;
    RunPendingMessages();
    if (ShowMessage(QStringLiteral("WhetherExitMivo_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"),
                    kMsgOkCancel, kIconAttention) != kMsgOk)
        return;
    RunPendingMessages();
    exitConfirmed_ = true;
    if (!close()) exitConfirmed_ = false;
    RunPendingMessages();
}

// The title bar's close box asks the save question of Exit (Exit has asked
// it already). With no exit question after it, Cancel keeps the window open,
// and so does a save that did not happen.
void TMainForm::closeEvent(QCloseEvent* e) {
    if (!State.Closing && !exitConfirmed_ && (!LargeView || ImageViewerShown()) && PictureChanged()) {
        const bool saved = ShowMessage(QStringLiteral("WhetherSaveImage_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"),
                                       kMsgOkCancel, kIconQuestion) == kMsgOk &&
                           Save_ImageFile(MainPicture()) == 1;
        if (!saved) {
            e->ignore();
            return;
        }
    }
    if (!State.Closing) FormClose();
    e->accept();
}

void TMainForm::FormClose() {
    if (ImageViewForm != nullptr) ImageViewForm->hide();  // its question was asked with the main window's
    // Finished and settled as by the Stop button, so the file is complete
    // and its marker goes.
    if (State.Recording) StopRecording();
    SysInfoUserSet();
    VideoCameraDS1->ClosePlayer();
    State.Closing = true;
    DisconnectRoutine();
}

}  // namespace mivo
