#pragma once
// The Video Source dialog: every control the camera offers, each with the
// driver's range and default: a slider for a number, a check box for an
// on/off control, a list for a menu, a push button for an action. A change
// is written to the camera at once; Default writes every default. Changes
// made elsewhere are shown as they come (Follow), without writing back;
// controls without effect now are disabled.
#include "CameraControls.h"

#include <QDialog>
#include <QMap>

#include <functional>

namespace mivo {

class TVideoSourceDlg : public QDialog {
    Q_OBJECT
public:
    // The controls must outlive the dialog. write sends a value to the
    // camera (the camera component's writer); without it the dialog writes
    // through controls itself.
    TVideoSourceDlg(QWidget* owner, CameraControls& controls, std::function<void(unsigned, int)> write = {});

    // Shows the dialog modally.
    void Run();
    // Writes every control's default and shows it.
    void SetDefaults();
    // A control changed elsewhere: show its value, range and flags.
    void Follow(const ControlChange& change);
    // The widget of each control, by control id (QSlider, QCheckBox,
    // QComboBox or QPushButton).
    const QMap<unsigned, QWidget*>& Editors() const { return editors_; }

    // When set, Run() hands the dialog to it instead of waiting for a person.
    std::function<void(TVideoSourceDlg&)> Answer;

private:
    void Show(const CameraControl& control, int value);
    void Write(unsigned id, int value);

    CameraControls& controls_;
    std::function<void(unsigned, int)> write_;
    QList<CameraControl> list_;
    QMap<unsigned, QWidget*> editors_;
};

}  // namespace mivo
