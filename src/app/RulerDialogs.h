#pragma once
// The measurement settings dialogs: the ruler settings (scale sets, ruler
// places, the monitor width and the magnification), the name of a new or
// renamed set, and what each shape's label shows.
#include "RulerSettings.h"
#include "ScaleMath.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace mivo {

struct DialogAnswers;
class ScaleList;
class TMessageBoxDlg;
class TRadioGroup;

class TNewScaleNameDlg : public QDialog {
    Q_OBJECT
public:
    // Takes the name from `answers` while it holds one (nothing stands for
    // Cancel) instead of waiting for a person; a name that cannot be stored
    // is told through `messages`.
    TNewScaleNameDlg(DialogAnswers& answers, TMessageBoxDlg& messages, QWidget* parent);
    // Asks until the name can be stored; nothing when cancelled. Shows the
    // set's name when renaming, else "New".
    std::optional<QString> AskName(const QString& current, bool renaming);
    void NewScaleNameDlg_InfoSet();

    QGroupBox* PleaseNewName_GB;
    QLineEdit* InputNameEdit;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    std::optional<QString> NextAnswer();
    DialogAnswers& answers_;
    TMessageBoxDlg& messages_;
};

class TSetRulerDlg : public QDialog {
    Q_OBJECT
public:
    // Edits `list`, whose sets come from workingPath (or from defaultPath
    // while "Ruler Default" is checked), and the active set `scale` (the
    // main camera component's). Its dialogs take their answers from `answers`;
    // what it tells goes through `messages`.
    TSetRulerDlg(DialogAnswers& answers, TMessageBoxDlg& messages, ScaleList& list, RulerScaleControl& scale,
                 QString defaultPath, QString workingPath, QWidget* parent);

    void RulerScaleDlg_InfoSet();
    void FormShow();

    // The calibration window, with the ruler places the dialog shows: the
    // spans it measured, nothing when the user drew no usable line. Without
    // it the button is disabled.
    std::function<std::optional<Spans>(const RulerForm&)> RunCalibration;

    QGroupBox* WindowRulerFile_GB;
    QComboBox* ScaleFile_CB;
    QPushButton *NewBtn, *SaveBtn, *DeleteBtn, *RenameBtn;
    QLabel *Horizontal_ST, *Vertical_ST, *hLabel_mm, *vLabel_mm, *link;
    QSpinBox *hCSpinEdit, *vCSpinEdit;
    QPushButton* RulerColorBtn;
    QLineEdit* Edit_ShowColor;
    QPushButton* SemiAutomaticBtn;
    TRadioGroup *RulerRatio_RG, *HorizontalPos_RG, *VerticalPos_RG, *HorizontalOrigin_RG, *VerticalOrigin_RG;
    QGroupBox* SettingMonitorDimension_GB;
    QRadioButton *AutoDetect_RB, *ManualAdjust_RB;
    QLabel *amdh_Label, *mmdh_Label;
    QSpinBox* mdh_CSE;
    QComboBox* Unit_CB;
    QCheckBox* DisplayMag_CB;
    TRadioGroup* MagnificationDisplayMode_RG;
    QCheckBox* DefaultValue_CB;
    QLabel* LengthUnit_ST;
    QComboBox* LengthUnit_CB;  // 0 by the picture, 1 mm, 2 µm
    QPushButton *OKBtn, *CancelBtn;
    TNewScaleNameDlg* NewScaleNameDlg;

    // Handlers.
    void ScaleFile_CBChange();
    void hCSpinEditChange();
    void vCSpinEditChange();
    void RulerRatio_RGClick();
    void RulerColorBtnClick();
    void AutoDetect_RBClick();
    void ManualAdjust_RBClick();
    void Unit_CBChange();
    void mdh_CSEChange();
    void NewBtnClick();
    void RenameBtnClick();
    void DeleteBtnClick();
    void SaveBtnClick();
    void DefaultValue_CBClick();
    void SemiAutomaticBtnClick();
    void OKBtnClick();
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildSetControls();
    void BuildPlaceControls();
    void BuildMonitorControls();
    void ConnectHandlers();
    RulerForm FormFromControls() const;
    void ShowForm(const RulerForm& form);
    void ShowColor(unsigned color);
    void ShowMonitorWidths(bool unitChanged);
    void ShowSpanLabel(QLabel* label, int span);
    void UpdateSave();
    bool ChangeTest();
    bool SaveList();
    void CommitAndSave();
    void RebuildChooser(int select);
    void SelectEntry(int k);
    void AskForMonitorWidthOnce();

    DialogAnswers& answers_;
    TMessageBoxDlg& messages_;
    ScaleList& list_;
    RulerScaleControl& scale_;
    QString defaultPath_;
    QString workingPath_;
    unsigned shownColor_ = kRed;
    double typedWidthCM_ = 0;
    bool filling_ = false;      // controls set by the program run no handler
    bool listUnsaved_ = false;  // the last write failed: Save stays enabled
    bool widthAsked_ = false;   // the missing monitor width is asked once per run
    // The calibration behind the shown spans (dropped when the horizontal
    // span is typed) and whether the vertical span was typed by hand.
    double calibrationPPM_ = 0;
    QSize calibrationFormat_;
    bool verticalTyped_ = false;
    bool followingRatio_ = false;  // the ratio option is setting the other span
    bool LoadedDefaults = false;
    bool InDefaultHandler = false;
    bool SuppressReload = false;
    bool HorizontalEdited = false;
    bool VerticalEdited = false;
};

class TShowMeasureInfoDlg : public QDialog {
    Q_OBJECT
public:
    // Shows and, on OK, sets the label settings of `info`.
    TShowMeasureInfoDlg(DialogAnswers& answers, MeasureInfo& info, QWidget* parent);
    void ShowMeasureInfoDlg_InfoSet();
    void FormShow();

    TRadioGroup *LineInfo_GB, *SquareRectInfo_GB, *CircleEllipseInfo_GB;
    QGroupBox* OptionSeting_GB;
    QLabel *Precision_ST, *PrecisionStr_ST;
    QSpinBox* Percision_CSpinEdit;
    QPushButton* ChoiceColor_Btn;
    QLineEdit* Color_Edit;
    QCheckBox* DisplayUnit_CB;
    QPushButton *OKBtn, *CancelBtn;

    void Percision_CSpinEditChange();
    void ChoiceColor_BtnClick();
    void OKBtnClick();
    void CancelBtnClick();

    // Told after OK copied the settings, so a later replay of the measurement
    // history keeps them.
    std::function<void()> SettingsChanged;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowPending();
    struct Pending {
        int LineInfo = 0, CircleInfo = 0, RectInfo = 0, Decimals = 0;
        bool ShowUnit = false;
        unsigned TextColor = 0;
    } pending_;
    DialogAnswers& answers_;
    MeasureInfo& info_;
};

}  // namespace mivo
