#pragma once
// The calibration window: its own camera picture, on which the user draws a
// line over an object of known length and types that length; the spans of
// the whole picture follow from them. Opened from the ruler settings.
#include "CameraEngine.h"
#include "MeasureContext.h"
#include "ScaleMath.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace mivo {

struct DialogAnswers;
class TMessageBoxDlg;
class TRadioGroup;
class TVideoCameraDS;

class TCalibrateWindow : public QDialog {
    Q_OBJECT
public:
    // `answers` is its owner's: while it holds a calibration driver, Calibrate
    // runs it with the window shown (connect, draw, close) instead of waiting
    // modally, and then closes the window. A camera that does not connect is
    // told through `messages`.
    TCalibrateWindow(DialogAnswers& answers, TMessageBoxDlg& messages, QWidget* parent);
    ~TCalibrateWindow() override;

    void CalibrateDlg_InfoSet();
    // Shows the window modally and returns the spans measured, nothing when
    // the window closed without a usable line. `device` is the camera to
    // use, `flipMode` the main picture's orientation and `format` the
    // main picture's format (the calibration is made at it). The window
    // measures with its own copy of `from` (the scale set in the places to
    // show, the pen and the label settings); `from` itself is not touched.
    std::optional<Spans> Calibrate(int device, int flipMode, const MeasureContext& from,
                                   const std::optional<VideoFormat>& format = {});

    // The line or the length changed: the spans are computed again and shown.
    // The component draws the line it changed itself.
    void CalibrationLineChanged();

    TVideoCameraDS* VideoCameraDS1;
    QWidget* CoverPanel;
    QLabel* CoverImage;
    QLabel* Lab_Lenght;
    QSpinBox* CSpinEdit_RealLength;
    QLabel* ST_Length;
    QLabel* Lab_MoveDistance;
    QLabel* ST_Distance;
    QCheckBox* CB_DisplayRuler;
    QPushButton* Btn_QuitDlg;
    TRadioGroup* RG_FixedAxis;

    // Handlers.
    void FormActivate();
    void FormClose();
    void Btn_QuitDlgClick();
    void CSpinEdit_RealLengthChange();
    void CB_DisplayRulerClick();
    void RG_FixedAxisClick();

    bool Calibrating() const { return calibrating_; }
    // The window's own measurement (its component's).
    MeasureContext& Measure();
    const std::optional<Spans>& Result() const { return result_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void BuildControls();
    void UpdateDisplay();
    void ShowRulerToggle();
    void RedrawLine();
    void FitPictureShape();

    DialogAnswers& answers_;
    TMessageBoxDlg& messages_;
    int device_ = 0;
    int flipMode_ = 3;
    std::optional<VideoFormat> format_;
    bool calibrating_ = false;
    bool activatedThisShowing_ = false;
    std::optional<Spans> result_;
};

}  // namespace mivo
