#pragma once
// The windows of the program: the main window and its dialogs, created once,
// in a fixed order, by the process entry (and by tests through the same
// function). The main window owns its dialogs; the caller owns the main window.
#include <memory>

namespace mivo {

class TMainForm;

// Main window first (constructor and FormCreate), then the dialogs.
std::unique_ptr<TMainForm> CreateAppWindows();

}  // namespace mivo
