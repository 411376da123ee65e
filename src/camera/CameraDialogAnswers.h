#pragma once
// What the camera component's dialogs answer in place of a person. The
// component owns one; each member, when set, is handed the dialog it names
// once the dialog is built, instead of waiting for the user (empty: the user
// is asked). They stay set until cleared: one answer serves every showing.
#include <functional>

namespace mivo {

class TCompressorConfigDlg;
class TCompressorFilterDlg;
class TVideoFormatDlg;
class TVideoSourceDlg;

struct CameraDialogAnswers {
    std::function<void(TVideoSourceDlg&)> VideoSource;
    // Its result stands for OK (true) or Cancel (false).
    std::function<bool(TVideoFormatDlg&)> VideoFormat;
    // Shown, it ends the dialog with accept() or reject().
    std::function<void(TCompressorFilterDlg&)> CompressorFilter;
    std::function<void(TCompressorConfigDlg&)> CompressorConfig;
};

}  // namespace mivo
