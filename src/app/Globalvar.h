#pragma once
// The shared records and mode flags of the viewer. The main window owns one
// set (a new window starts with fresh records) and hands the parts a helper
// needs to it; user-interface thread only.
#include <QImage>
#include <QString>
#include <array>

namespace mivo {

// The settings as loaded from UserSysInfo.ini.
struct TDefaultData {
    bool Init = false;
    QString BmpPath;
    QString JpgPath;
    QString AviPath;
    QString Language;
    QString User;
    bool Mark = false;
    bool AutoSave = false;
    // Each camera's format, image properties, orientation and scale set are
    // kept and restored when it connects again.
    bool RememberCameras = true;
};

// Working state shared by the main window's parts.
struct TCommonData {
    QString SelectedFile;
    int SelectedTab = 0;  // 0 BMP, 1 JPG, 2 AVI
    QImage SelectedThumb;
    bool UndoPending = false;
    QString Language;
};

// Mode flags of the main window; all false at start except MagnifierHidden.
struct TStateFlags {
    bool CameraConnected = false;
    bool DevicePresent = false;
    bool Recording = false;
    bool Playing = false;
    bool ImageEditing = false;
    bool ImageProcessing = false;
    bool MagnifierHidden = true;
    bool KeyHeld = false;
    bool Activated = false;
    bool Closing = false;
};

// Index 0 BMP, 1 JPG, 2 AVI.
using ListPaths = std::array<QString, 3>;
enum ListKind { kListBmp = 0, kListJpg = 1, kListAvi = 2 };

}  // namespace mivo
