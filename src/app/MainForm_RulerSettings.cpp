// The measurement tool bar's settings commands: the ruler settings and what
// each shape's label shows.
#include "AppWindows.h"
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

void TMainForm::DrawRulerTB_SetShowInfoClick() {
    ForgetHeldKeys();
    ShowMeasureInfoDlg->exec();
}

void TMainForm::ConnectRulerSettings() {
    connect(ToolButton(QStringLiteral("DrawRulerTB_SetScale")), &QToolButton::clicked, this,
            &TMainForm::DrawRulerTB_SetScaleClick);
    connect(ToolButton(QStringLiteral("DrawRulerTB_SetShowInfo")), &QToolButton::clicked, this,
            &TMainForm::DrawRulerTB_SetShowInfoClick);
}

}  // namespace mivo
