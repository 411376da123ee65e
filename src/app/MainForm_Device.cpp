// Connecting the camera and following it as it is plugged and unplugged.
#include "AppTexts.h"
#include "CalibrateWindow.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "VideoCameraDS.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace mivo {

void TMainForm::Connect_BtnClick() {
    if (State.CameraConnected || !State.DevicePresent) {
        if (State.Recording) StopRecording();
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
    cameraPropertiesSetUp_ = false;
    SetButtonPicture(Connect_Btn, QStringLiteral("disconnect.bmp"));
    Connect_Btn->setToolTip(Texts().ButtonHintData[QStringLiteral("DisConnect_Btn")]);
    // The measurement layer is set up again on the new preview.
    if (ToolButton(QStringLiteral("ChangeModeTB_Draw"))->isChecked()) ChangeModeTB_DrawClick();
    // So are the image properties, for the camera now connected.
    if (ToolButton(QStringLiteral("ChangeModeTB_VideoCtrl"))->isChecked()) SetUpVideoProperties();
    // This camera's own settings from the last time it was connected.
    RestoreCameraSettings();
    RequestActionUpdate();
}

void TMainForm::DisconnectRoutine() {
    KeepCameraSettings();
    QToolButton* overlap = ToolButton(QStringLiteral("DrawRulerTB_Overlap"));
    if (overlap->isChecked()) {
        overlap->setChecked(false);
        DrawRulerTB_OverlapClick();
    }
    if (MeasureFrozen()) {
        ToolButton(QStringLiteral("DrawRulerTB_LoadImage"))->setChecked(false);
        ToolButton(QStringLiteral("DrawRulerTB_LockFrame"))->setChecked(false);
        ReleaseMeasurePicture();
    }
    LogoPanel->show();
    ChangeModeTB_ChangeReset(-1);
    if (!State.Closing) VideoCameraDS1->ClearData();
    State.CameraConnected = false;
    SetButtonPicture(Connect_Btn, QStringLiteral("connect.bmp"));
    Connect_Btn->setToolTip(Texts().ButtonHintData[QStringLiteral("Connect_Btn")]);
    RunPendingMessages();
    VideoCameraDS1->DeviceDisConnect();
    SetUpVideoProperties();  // without a camera: nothing written, nothing offered
    RunPendingMessages();
    RequestActionUpdate();
}

bool TMainForm::SearchDevicesAgain() {
    const bool found = VideoCameraDS1->SearchDevice();
    if (found) NewMenuItem();
    else MenuItem(QStringLiteral("DevicesEnum"))->menu()->clear();
    MenuItem(QStringLiteral("DevicesEnum"))->setEnabled(found);
    return found;
}

void TMainForm::NewMenuItem() {
    const auto items = VideoCameraDS1->DeviceMenuItems();
    if (items.isEmpty()) return;
    QMenu* menu = MenuItem(QStringLiteral("DevicesEnum"))->menu();
    // A different number of cameras: the connected one may be gone.
    if (!menu->isEmpty() && menu->actions().size() != items.size() && State.CameraConnected) Connect_BtnClick();
    menu->clear();
    auto* group = new QActionGroup(menu);
    for (const auto& [caption, index] : items) {
        QAction* item = menu->addAction(caption);
        item->setCheckable(true);
        item->setData(index);
        group->addAction(item);
        VideoCameraDS1->SetDeviceIndex(index);  // the last one is selected
        connect(item, &QAction::triggered, this, [this, item] { SubDevicesClick(item); });
    }
    menu->actions().constLast()->setChecked(true);
}

void TMainForm::SubDevicesClick(QAction* item) {
    VideoCameraDS1->SetDeviceIndex(item->data().toInt());
    item->setChecked(true);
    if (State.CameraConnected) Connect_BtnClick();
    Connect_BtnClick();
}

void TMainForm::PreviewLost() {
    // The stream stopped by itself; an unplug also arrives as a device event
    // (and then says the camera is gone). Otherwise the camera failed (a
    // read error): the logo says so, without a question to answer.
    if (!State.CameraConnected) return;
    DisconnectRoutine();
    DeviceStateLabel->setText(Texts().LabelCaptionData[QStringLiteral("CameraStopped_Lab")]);
}

void TMainForm::DeviceArrival() { ArrivalPending = true; }

void TMainForm::DeviceNodesChanged() {
    if (ArrivalPending && SearchDevicesAgain()) {
        State.DevicePresent = true;
        DeviceStateLabel->setText(Texts().LabelCaptionData[QStringLiteral("DeviceToFound_Lab")]);
        ArrivalPending = false;
        RequestActionUpdate();
    }
}

void TMainForm::DeviceRemoveComplete() {
    if (!State.DevicePresent || SearchDevicesAgain()) return;
    DeviceGone();
}

void TMainForm::DeviceGone() {
    DeviceStateLabel->setText(Texts().LabelCaptionData[QStringLiteral("DeviceNotToFound_Lab")]);
    State.DevicePresent = false;
    if (CalibrateWindow && CalibrateWindow->isVisible()) CalibrateWindow->close();
    Connect_BtnClick();  // with no device it disconnects
    LogoPanel->show();
    State.CameraConnected = false;
    SetButtonPicture(Connect_Btn, QStringLiteral("connect.bmp"));
    Connect_Btn->setToolTip(Texts().ButtonHintData[QStringLiteral("Connect_Btn")]);
}

}  // namespace mivo
