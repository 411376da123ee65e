// Connecting the camera and following it as it is plugged and unplugged.
#include "AppTexts.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "VideoCameraDS.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace mivo {

void TMainForm::Connect_BtnClick() {
    if (State.CameraConnected || !State.DevicePresent) {
        DisconnectRoutine();
        return;
    }
    if (State.Playing) ExitMediaPlayer();
    RunPendingMessages();
    State.CameraConnected = VideoCameraDS1->DeviceConnect();
    RunPendingMessages();
    if (!State.CameraConnected) {
        ShowMessage(QStringLiteral("ConnectFailed_MsgBox"), QStringLiteral("ErrorTitle_MsgBox"), kMsgOkOnly,
                    kIconError);
        return;
    }
    LogoPanel->hide();
    SetButtonPicture(Connect_Btn, QStringLiteral("disconnect.bmp"));
    Connect_Btn->setToolTip(Texts().ButtonHintData[QStringLiteral("DisConnect_Btn")]);
    // The measurement layer is set up again on the new preview.
    if (ToolButton(QStringLiteral("ChangeModeTB_Draw"))->isChecked()) ChangeModeTB_DrawClick();
    RequestActionUpdate();
}

void TMainForm::DisconnectRoutine() {
    LogoPanel->show();
    ChangeModeTB_ChangeReset(-1);
    if (!State.Closing) VideoCameraDS1->ClearData();
    State.CameraConnected = false;
    SetButtonPicture(Connect_Btn, QStringLiteral("connect.bmp"));
    Connect_Btn->setToolTip(Texts().ButtonHintData[QStringLiteral("Connect_Btn")]);
    RunPendingMessages();
    VideoCameraDS1->DeviceDisConnect();
    RunPendingMessages();
    RequestActionUpdate();
}

void TMainForm::DeviceArrival() { ArrivalPending = true; }

void TMainForm::DeviceNodesChanged() {
    if (ArrivalPending && VideoCameraDS1->ReSerachDevice()) {
        State.DevicePresent = true;
        DeviceStateLabel->setText(Texts().LabelCaptionData[QStringLiteral("DeviceToFound_Lab")]);
        ArrivalPending = false;
        RequestActionUpdate();
    }
}

void TMainForm::DeviceRemoveComplete() {
    if (!State.DevicePresent || VideoCameraDS1->ReSerachDevice()) return;
    DeviceStateLabel->setText(Texts().LabelCaptionData[QStringLiteral("DeviceNotToFound_Lab")]);
    State.DevicePresent = false;
    Connect_BtnClick();  // with no device it disconnects
    LogoPanel->show();
    State.CameraConnected = false;
    SetButtonPicture(Connect_Btn, QStringLiteral("connect.bmp"));
    Connect_Btn->setToolTip(Texts().ButtonHintData[QStringLiteral("Connect_Btn")]);
}

}  // namespace mivo
