// Leaving the program: the questions of the Exit button and the close path.
#include "AppWindows.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "VideoCameraDS.h"

#include <QCloseEvent>
#include <QLabel>

namespace mivo {

void TMainForm::WhetherSaveImageMessage() {
    const bool pictureShown = !LargeView;
    if (pictureShown && !PictureEmpty() && PictureChanged()) {
        if (ShowMessage(QStringLiteral("WhetherSaveImage_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"),
                        kMsgOkCancel, kIconQuestion) == kMsgOk)
            Save_ImageFile(MainPicture);
    }
}

void TMainForm::Exit_BtnClick() {
    WhetherSaveImageMessage();
    RunPendingMessages();
    if (ShowMessage(QStringLiteral("WhetherExitMivo_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"),
                    kMsgOkCancel, kIconAttention) != kMsgOk)
        return;
    RunPendingMessages();
    close();
    RunPendingMessages();
}

void TMainForm::closeEvent(QCloseEvent* e) {
    // Closing is always allowed and asks nothing.
    if (!State.Closing) FormClose();
    e->accept();
}

void TMainForm::FormClose() {
    SysInfoUserSet();
    VideoCameraDS1->ClosePlayer();
    State.Closing = true;
    DisconnectRoutine();
}

}  // namespace mivo
