#include "AppWindows.h"
#include "MeasureSettings.h"

#include "About.h"
#include "Gallery.h"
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

namespace {
// The creation step of the ruler settings: the scale sets are loaded (the
// working file, else the default file saved as the working file) and the
// first set becomes the active one.
void LoadScaleSets(TMainForm& form) {
    QStringList errors;
    ScaleList& sets = form.ScaleSets;
    sets = LoadScaleList(ProgramFolder() + QStringLiteral("/Sys/DefScaleData.ini"), form.Folders.ScaleWorkingFile,
                         &errors);
    // The set chosen last time, and the label settings.
    MeasureContext& measure = form.Measure();
    sets.Apply(RememberedScaleSet(form.Folders.SettingsFile, sets), measure.scale, &errors);
    ReadMeasureChoices(form.Folders.SettingsFile, measure.info);
    const RecordChoices records = ReadRecordChoices(form.Folders.SettingsFile);
    measure.scale.LengthUnit = records.lengthUnit;
    measure.scaleBar = records.scaleBar;
    if (QAction* item = form.MenuItem(QStringLiteral("ScaleBarItem"))) {
        const QSignalBlocker quiet(item);
        item->setChecked(records.scaleBar);
    }
    form.VideoCameraDS1->DataSaveToTemp();
    if (errors.isEmpty()) return;
    // Told once the windows are all made; dropped with the window.
    QTimer::singleShot(0, &form, [&form, text = errors.join(u'\n')] {
        if (form.MessageBoxDlg) form.ShowErrorText(text);
    });
}
}  // namespace

std::unique_ptr<TMainForm> CreateAppWindows() {
    auto form = std::make_unique<TMainForm>();
    TMainForm* f = form.get();
    f->FormCreate();
    f->AboutMivoDlg = new TAboutMivoDlg(f);
    f->AboutMivoDlg->ShowError = [f](const QString& text) { f->ShowErrorText(text); };
    f->ImageViewForm = new TImageViewForm(f, f->Folders.ViewerWorkFile);
    LoadScaleSets(*f);
    // Made here for the dialogs below; the window takes it as its message box
    // last, once every dialog stands.
    auto* messages = new TMessageBoxDlg(f->Answers, f);
    f->Gallery->MessageBoxDlg = messages;
    f->SetRulerDlg = new TSetRulerDlg(f->Answers, *messages, f->ScaleSets, f->Measure().scale,
                                      ProgramFolder() + QStringLiteral("/Sys/DefScaleData.ini"),
                                      f->Folders.ScaleWorkingFile, f);
    f->SetRulerDlg->RunCalibration = [f](const RulerForm& places) { return f->RunCalibration(places); };
    f->ShowMeasureInfoDlg = new TShowMeasureInfoDlg(f->Answers, f->Measure().info, f);
    f->ShowMeasureInfoDlg->SettingsChanged = [f] { f->MeasureInfoChanged(); };
    f->MessageBoxDlg = messages;
    return form;
}

}  // namespace mivo
