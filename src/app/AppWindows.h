#pragma once
// The windows of the program, each created once, in a fixed order, by the
// process entry (and by tests through the same function).
namespace mivo {

class TMainForm;
class TAboutMivoDlg;
class TMessageBoxDlg;
class TImageViewForm;

extern TMainForm* MainForm;
extern TAboutMivoDlg* AboutMivoDlg;
extern TMessageBoxDlg* MessageBoxDlg;
extern TImageViewForm* ImageViewForm;

// Main window first (constructor and FormCreate), then the dialogs.
void CreateAppWindows();
void DestroyAppWindows();

}  // namespace mivo
