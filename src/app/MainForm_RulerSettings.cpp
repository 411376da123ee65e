// The measurement tool bar's settings commands: the ruler settings and what
// each shape's label shows.
#include "CalibrateWindow.h"
#include "MainForm.h"
#include "MeasureRecords.h"
#include "MeasureSettings.h"
#include "RulerDialogs.h"
#include "VideoCameraDS.h"
#include "WindowLayout.h"

#include <QAction>
#include <QToolButton>

namespace mivo {

void TMainForm::DrawRulerTB_SetScaleClick() {
    ForgetHeldKeys();
    const int accepted = SetRulerDlg->exec();
    // Choosing a set applies it, also when the dialog is cancelled.
    RememberMeasureChoices();
    RequestActionUpdate();
    if (accepted != QDialog::Accepted) return;
    VideoCameraDS1->CalculateScreenSize();
    Measure().hideRuler = false;
    DrawRulersAfresh();
    RefreshResults();  // the set or the unit may have changed
}

// The active set and the label settings are there again after a restart.
void TMainForm::RememberMeasureChoices() {
    QString error;
    if (!WriteMeasureChoices(Folders.SettingsFile, Measure().scale, Measure().info, &error))
        ShowErrorText(error);
}

void TMainForm::MeasureInfoChanged() {
    RememberMeasureChoices();
    VideoCameraDS1->MeasureInfoBackup = Measure().info;
    if (VideoCameraDS1->Session().GraphConnected || VideoCameraDS1->Frozen) VideoCameraDS1->DrawUndoRedo();
}

void TMainForm::DrawRulerTB_SetShowInfoClick() {
    ForgetHeldKeys();
    ShowMeasureInfoDlg->exec();
}

// The calibration window opens the camera itself: the main picture stops
// while it is open and runs again afterwards. The window measures on its own
// component with a copy of the active set in the dialog's places; the main
// measurement changes only when the ruler dialog saves the spans returned.
std::optional<Spans> TMainForm::RunCalibration(const RulerForm& places) {
    if (!State.DevicePresent) return std::nullopt;
    const bool reconnect = State.CameraConnected;
    // The calibration is made at the format the main picture runs at, and
    // the main picture returns to it afterwards.
    const std::optional<VideoFormat> format = VideoCameraDS1->CurrentVideoFormat();
    if (reconnect) Connect_BtnClick();
    MeasureContext start = Measure();
    start.scale.HorizontalPosition = places.HorizontalPosition;
    start.scale.VerticalPosition = places.VerticalPosition;
    start.scale.HorizontalOrigin = places.HorizontalOrigin;
    start.scale.VerticalOrigin = places.VerticalOrigin;
    // Over the ruler dialog, which stays on top.
    CalibrateWindow = new TCalibrateWindow(Answers, *MessageBoxDlg, SetRulerDlg);
    // The window's own engine hears of an unplugged camera; the main one may
    // hear late or not at all while a second engine watched the devices: the
    // window closes and the main window takes the camera as gone.
    bool unplugged = false;
    connect(CalibrateWindow->VideoCameraDS1, &TVideoCameraDS::DeviceRemoveComplete, this, [this, &unplugged] {
        if (!CalibrateWindow || CalibrateWindow->VideoCameraDS1->SearchDevice()) return;
        unplugged = true;
        if (CalibrateWindow->isVisible()) CalibrateWindow->close();
    });
    const auto spans =
        CalibrateWindow->Calibrate(VideoCameraDS1->GetIndexDevice(), VideoCameraDS1->Session().FlipMode, start, format);
    delete CalibrateWindow;
    CalibrateWindow = nullptr;
    if (unplugged && State.DevicePresent) DeviceGone();
    if (reconnect && !unplugged && State.DevicePresent) {
        Connect_BtnClick();
        const auto now = VideoCameraDS1->CurrentVideoFormat();
        if (format && now && !(*format == *now) && VideoCameraDS1->ApplyVideoFormat(*format)) {
            // As after the Video Format dialog: a new size gives By Resolution a new window.
            if (WindowModeIndex == kSizeByResolution && Measure().ResizePending) NBy_ResolutionClick();
        }
    }
    return spans;
}

void TMainForm::ConnectRulerSettings() {
    connect(ToolButton(QStringLiteral("DrawRulerTB_SetScale")), &QToolButton::clicked, this,
            &TMainForm::DrawRulerTB_SetScaleClick);
    connect(ToolButton(QStringLiteral("DrawRulerTB_SetShowInfo")), &QToolButton::clicked, this,
            &TMainForm::DrawRulerTB_SetShowInfoClick);
    connect(MenuItem(QStringLiteral("Scale_Show")), &QAction::triggered, this, &TMainForm::DrawRulerTB_SetScaleClick);
}

}  // namespace mivo
