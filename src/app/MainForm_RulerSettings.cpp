// The measurement tool bar's settings commands: the ruler settings and what
// each shape's label shows.
#include "AppWindows.h"
#include "CalibrateWindow.h"
#include "MainForm.h"
#include "MeasureRecords.h"
#include "RulerDialogs.h"
#include "VideoCameraDS.h"

#include <QToolButton>

namespace mivo {

void TMainForm::DrawRulerTB_SetScaleClick() {
    ForgetHeldKeys();
    if (SetRulerDlg->exec() != QDialog::Accepted) return;
    VideoCameraDS1->CaclculateScreenSize();
    g_HideRuler = false;
    DrawRulersAfresh();
}

void TMainForm::MeasureInfoChanged() {
    VideoCameraDS1->MeasureInfoBackup = g_MeasureInfo;
    if (VideoCameraDS1->GraphConnected || VideoCameraDS1->Frozen) VideoCameraDS1->DrawUndoRedo();
}

void TMainForm::DrawRulerTB_SetShowInfoClick() {
    ForgetHeldKeys();
    ShowMeasureInfoDlg->exec();
}

// The calibration window opens the camera itself: the main picture stops
// while it is open and runs again afterwards. What the window changes in the
// measurement records for its own drawing is put back, so the active set
// changes only when the user saves the measured spans.
std::optional<Spans> TMainForm::RunCalibration(const RulerForm& places) {
    if (!State.DevicePresent) return std::nullopt;
    const bool reconnect = State.CameraConnected;
    if (reconnect) Connect_BtnClick();
    const RulerScaleControl scale = g_RulerScaleControl;
    const DrawData draw = g_DrawData;
    const bool hideRuler = g_HideRuler;
    const bool overlap = VideoCameraDS1->OverlapMode;
    g_RulerScaleControl.HorizontalPosition = places.HorizontalPosition;
    g_RulerScaleControl.VerticalPosition = places.VerticalPosition;
    g_RulerScaleControl.HorizontalOrigin = places.HorizontalOrigin;
    g_RulerScaleControl.VerticalOrigin = places.VerticalOrigin;
    // Over the ruler dialog, which stays on top.
    CalibrateWindow = new TCalibrateWindow(SetRulerDlg);
    // The window's own engine hears of an unplugged camera; the main one may
    // hear late or not at all while a second engine watched the devices: the
    // window closes and the main window takes the camera as gone.
    bool unplugged = false;
    connect(CalibrateWindow->VideoCameraDS1, &TVideoCameraDS::DeviceRemoveComplete, this, [&unplugged] {
        if (!CalibrateWindow || CalibrateWindow->VideoCameraDS1->SearchDevice()) return;
        unplugged = true;
        if (CalibrateWindow->isVisible()) CalibrateWindow->close();
    });
    const auto spans = CalibrateWindow->Calibrate(VideoCameraDS1->GetIndexDevice(), VideoCameraDS1->FlipMode);
    delete CalibrateWindow;
    CalibrateWindow = nullptr;
    g_RulerScaleControl = scale;
    g_DrawData = draw;
    g_HideRuler = hideRuler;
    VideoCameraDS1->OverlapMode = overlap;
    if (unplugged && State.DevicePresent) DeviceGone();
    if (reconnect && !unplugged && State.DevicePresent) Connect_BtnClick();
    return spans;
}

void TMainForm::ConnectRulerSettings() {
    connect(ToolButton(QStringLiteral("DrawRulerTB_SetScale")), &QToolButton::clicked, this,
            &TMainForm::DrawRulerTB_SetScaleClick);
    connect(ToolButton(QStringLiteral("DrawRulerTB_SetShowInfo")), &QToolButton::clicked, this,
            &TMainForm::DrawRulerTB_SetShowInfoClick);
}

}  // namespace mivo
