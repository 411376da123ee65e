#include "AppWindows.h"
#include "MeasureSettings.h"

#include "About.h"
#include "CalibrateWindow.h"
#include "ImageView.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "RulerDialogs.h"
#include "ScaleFile.h"
#include "VideoCameraDS.h"

#include <QAction>
#include <QSignalBlocker>

#include <QTimer>

namespace mivo {

TMainForm* MainForm = nullptr;
TAboutMivoDlg* AboutMivoDlg = nullptr;
TMessageBoxDlg* MessageBoxDlg = nullptr;
TSetRulerDlg* SetRulerDlg = nullptr;
TShowMeasureInfoDlg* ShowMeasureInfoDlg = nullptr;
TCalibrateWindow* CalibrateWindow = nullptr;
TImageViewForm* ImageViewForm = nullptr;

namespace {
// The creation step of the ruler settings: the scale sets are loaded (the
// working file, else the default file saved as the working file) and the
// first set becomes the active one.
void LoadScaleSets() {
    QStringList errors;
    ScaleList& sets = MainForm->ScaleSets;
    sets = LoadScaleList(ProgramFolder() + QStringLiteral("/Sys/DefScaleData.ini"), MainForm->Folders.ScaleWorkingFile,
                         &errors);
    // The set chosen last time, and the label settings.
    MeasureContext& measure = MainForm->Measure();
    sets.Apply(RememberedScaleSet(MainForm->Folders.SettingsFile, sets), measure.scale, &errors);
    ReadMeasureChoices(MainForm->Folders.SettingsFile, measure.info);
    const RecordChoices records = ReadRecordChoices(MainForm->Folders.SettingsFile);
    measure.scale.LengthUnit = records.lengthUnit;
    measure.scaleBar = records.scaleBar;
    if (QAction* item = MainForm->MenuItem(QStringLiteral("ScaleBarItem"))) {
        const QSignalBlocker quiet(item);
        item->setChecked(records.scaleBar);
    }
    MainForm->VideoCameraDS1->DataSaveToTemp();
    if (errors.isEmpty()) return;
    // The message box is created after this step.
    QTimer::singleShot(0, MainForm, [text = errors.join(u'\n')] {
        if (MainForm && MessageBoxDlg) MainForm->ShowErrorText(text);
    });
}
}  // namespace

void CreateAppWindows() {
    MainForm = new TMainForm();
    MainForm->FormCreate();
    AboutMivoDlg = new TAboutMivoDlg(MainForm);
    ImageViewForm = new TImageViewForm(MainForm, MainForm->Folders.ViewerWorkFile);
    LoadScaleSets();
    SetRulerDlg = new TSetRulerDlg(MainForm->Answers, MainForm->ScaleSets, MainForm->Measure().scale,
                                   ProgramFolder() + QStringLiteral("/Sys/DefScaleData.ini"),
                                   MainForm->Folders.ScaleWorkingFile, MainForm);
    SetRulerDlg->RunCalibration = [](const RulerForm& places) { return MainForm->RunCalibration(places); };
    ShowMeasureInfoDlg = new TShowMeasureInfoDlg(MainForm->Answers, MainForm->Measure().info, MainForm);
    ShowMeasureInfoDlg->SettingsChanged = [] { MainForm->MeasureInfoChanged(); };
    MessageBoxDlg = new TMessageBoxDlg(MainForm->Answers, MainForm);
}

void DestroyAppWindows() {
    delete MainForm;  // owns the dialogs
    MainForm = nullptr;
    AboutMivoDlg = nullptr;
    MessageBoxDlg = nullptr;
    SetRulerDlg = nullptr;
    ShowMeasureInfoDlg = nullptr;
    CalibrateWindow = nullptr;
    ImageViewForm = nullptr;
}

}  // namespace mivo
