#include "AppWindows.h"

#include "About.h"
#include "MainForm.h"
#include "MessageBox.h"

namespace mivo {

TMainForm* MainForm = nullptr;
TAboutMivoDlg* AboutMivoDlg = nullptr;
TMessageBoxDlg* MessageBoxDlg = nullptr;

void CreateAppWindows() {
    MainForm = new TMainForm();
    MainForm->FormCreate();
    AboutMivoDlg = new TAboutMivoDlg(MainForm);
    MessageBoxDlg = new TMessageBoxDlg(MainForm);
}

void DestroyAppWindows() {
    delete MainForm;  // owns the dialogs
    MainForm = nullptr;
    AboutMivoDlg = nullptr;
    MessageBoxDlg = nullptr;
}

}  // namespace mivo
