#pragma once
// The windows of the program, each created once, in a fixed order, by the
// process entry (and by tests through the same function).
namespace mivo {

class TMainForm;
class TAboutMivoDlg;
class TMessageBoxDlg;
class TSetRulerDlg;
class TShowMeasureInfoDlg;
class TCalibrateWindow;
class TImageViewForm;

extern TMainForm* MainForm;
extern TAboutMivoDlg* AboutMivoDlg;
extern TMessageBoxDlg* MessageBoxDlg;
extern TSetRulerDlg* SetRulerDlg;
extern TShowMeasureInfoDlg* ShowMeasureInfoDlg;
// While open only: it runs a camera engine of its own.
extern TCalibrateWindow* CalibrateWindow;
extern TImageViewForm* ImageViewForm;

// Main window first (constructor and FormCreate), then the dialogs.
void CreateAppWindows();
void DestroyAppWindows();

}  // namespace mivo
