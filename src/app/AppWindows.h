#pragma once
// The windows of the program, each created once, in a fixed order, by the
// process entry (and by tests through the same function).
namespace mivo {

class TMainForm;
class TAboutMivoDlg;
class TMessageBoxDlg;
class TSetRulerDlg;
class TShowMeasureInfoDlg;

extern TMainForm* MainForm;
extern TAboutMivoDlg* AboutMivoDlg;
extern TMessageBoxDlg* MessageBoxDlg;
extern TSetRulerDlg* SetRulerDlg;
extern TShowMeasureInfoDlg* ShowMeasureInfoDlg;

// Main window first (constructor and FormCreate), then the dialogs.
void CreateAppWindows();
void DestroyAppWindows();

}  // namespace mivo
