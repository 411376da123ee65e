/*
 * Builds and runs three dialogs: a name prompt for scale sets, the ruler settings dialog, and a
 * dialog for how measurements are labelled. The ruler dialog edits the sets of a ScaleList
 * together with the active RulerScaleControl. It moves values between its widgets and a RulerForm,
 * compares that form with the active scale to enable Save, and writes the list to the working file
 * after New, Rename, Delete and Save. A filling_ flag, set while the code itself fills controls,
 * keeps the change handlers from reacting. The measurement dialog edits a pending copy and writes
 * it into MeasureInfo only on OK.
 */
#include "RulerDialogs.h"

#include <algorithm>
#include <cmath>

#include "AppTexts.h"
#include "Centring.h"
#include "ColorDialogs.h"
#include "DialogAnswers.h"
#include "MessageBox.h"
#include "RadioGroup.h"
#include "ScaleFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>

namespace mivo {

namespace {

// Upper bound of every spin box made by SpinEdit, unless a smaller maximum is passed.
constexpr int kSpinLimit = 100000;

QString RulerText(const char* key) { return Texts().RulerScaleDialogData[QLatin1String(key)]; }
QString InfoText(const char* key) { return Texts().ShowDrawInfoDialogData[QLatin1String(key)]; }
QString ButtonText(const char* key) { return Texts().DialogButtonData[QLatin1String(key)]; }

template <typename W>
W* Named(W* widget, const char* name, const QRect& place) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(place);
    return widget;
}

QSpinBox* SpinEdit(QWidget* parent, const char* name, const QRect& place, int maximum = kSpinLimit) {
    auto* spin = Named(new QSpinBox(parent), name, place);
    spin->setRange(0, maximum);
    return spin;
}

void CentreOnOwnScreen(QWidget* w) {
    // A dialog with a parent is centred on the parent's screen, one without a parent on its own
    // screen.
    const QWidget* owner = w->parentWidget() ? w->parentWidget() : w;
    // When the owner has no screen, the dialog keeps its position.
    if (const QScreen* screen = owner->screen()) w->move(CentredIn(screen->geometry(), w->size()));
}

void ShowColorBox(QLineEdit* box, unsigned bgr) {
    // The colour is packed as 0xBBGGRR with red in the low byte: 0x0000FF gives pure red, shown as
    // #ff0000.
    const QColor c(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    box->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(c.name()));
}

// The chain link shown between the spans while their ratio is fixed.
QPixmap ChainLink() {
    // The size matches the "link" label placed between the two span rows.
    QPixmap link(14, 26);
    link.fill(Qt::transparent);
    QPainter p(&link);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    // The two rounded rectangles overlap between y 12 and 14, so they are drawn as two joined
    // links.
    p.drawRoundedRect(QRectF(3, 1, 8, 13), 4, 4);
    p.drawRoundedRect(QRectF(3, 12, 8, 13), 4, 4);
    return link;
}

}  // namespace

// --- the set name ------------------------------------------------------------

TNewScaleNameDlg::TNewScaleNameDlg(DialogAnswers& answers, TMessageBoxDlg& messages, QWidget* parent)
    : QDialog(parent), answers_(answers), messages_(messages) {
    setObjectName(QStringLiteral("NewScaleNameDlg"));
    setFixedSize(224, 97);
    PleaseNewName_GB = Named(new QGroupBox(this), "PleaseNewName_GB", QRect(8, 4, 208, 52));
    InputNameEdit = Named(new QLineEdit(PleaseNewName_GB), "InputNameEdit", QRect(10, 20, 188, 22));
    OKBtn = Named(new QPushButton(this), "OKBtn", QRect(40, 64, 75, 25));
    CancelBtn = Named(new QPushButton(this), "CancelBtn", QRect(124, 64, 75, 25));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // AskName sets the captions again before each question, so a language change made after
    // construction is picked up.
    NewScaleNameDlg_InfoSet();
}

void TNewScaleNameDlg::NewScaleNameDlg_InfoSet() {
    const TextRecord& t = Texts().NewScaleNameDialogData;
    setWindowTitle(t[QStringLiteral("NewScaleNameInfoDlg_nsnDlg")]);
    PleaseNewName_GB->setTitle(t[QStringLiteral("PleaseNewName_GB_nsnDlg")]);
    OKBtn->setText(ButtonText("OKBtn_Dlg"));
    CancelBtn->setText(ButtonText("CancelBtn_Dlg"));
}

std::optional<QString> TNewScaleNameDlg::NextAnswer() {
    // A queued answer from DialogAnswers is used instead of showing the dialog; otherwise the
    // dialog runs modally.
    if (auto answer = answers_.ScaleNames.Take()) return *answer;
    CentreOnOwnScreen(this);
    InputNameEdit->selectAll();
    InputNameEdit->setFocus();
    // Cancel or closing the dialog gives no name.
    if (exec() != QDialog::Accepted) return std::nullopt;
    return InputNameEdit->text();
}

std::optional<QString> TNewScaleNameDlg::AskName(const QString& current, bool renaming) {
    NewScaleNameDlg_InfoSet();
    // Renaming starts from the present name; a new set starts from "New".
    InputNameEdit->setText(renaming ? current : QStringLiteral("New"));
    // The dialog repeats until a name passes AcceptableScaleName or no name comes back; the
    // accepted name is returned trimmed.
    for (;;) {
        const auto name = NextAnswer();
        if (!name) return std::nullopt;
        if (AcceptableScaleName(*name)) return name->trimmed();
        // An empty name, or one with a line break that would split the set
        // in the scale file: asked again.
        messages_.Show(QStringLiteral("Scale name can not is empty"), QStringLiteral("Attention"), kMsgOkOnly,
                       kIconAttention);
    }
}

// --- the ruler settings ------------------------------------------------------

TSetRulerDlg::TSetRulerDlg(DialogAnswers& answers, TMessageBoxDlg& messages, ScaleList& list,
                           RulerScaleControl& scale, QString defaultPath, QString workingPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      answers_(answers),
      messages_(messages),
      list_(list),
      scale_(scale),
      defaultPath_(std::move(defaultPath)),
      workingPath_(std::move(workingPath)) {
    setObjectName(QStringLiteral("SetRulerDlg"));
    setFixedSize(345, 540);
    // The build steps must run before ConnectHandlers and RulerScaleDlg_InfoSet, which connect and
    // caption the widgets these steps create.
    BuildSetControls();
    BuildPlaceControls();
    BuildMonitorControls();
    // The unit lengths are shown in: a choice of the user's, not of the set.
    LengthUnit_ST = Named(new QLabel(this), "LengthUnit_ST", QRect(12, 484, 120, 22));
    LengthUnit_CB = Named(new QComboBox(this), "LengthUnit_CB", QRect(136, 484, 200, 22));
    // The chooser gets three empty entries whose texts RulerScaleDlg_InfoSet fills; OK stores the
    // chosen index in scale_.LengthUnit.
    LengthUnit_CB->addItems({QString(), QString(), QString()});
    OKBtn = Named(new QPushButton(this), "OKBtn", QRect(176, 510, 75, 25));
    CancelBtn = Named(new QPushButton(this), "CancelBtn", QRect(260, 510, 75, 25));
    OKBtn->setDefault(true);
    // The name prompt is a child of this dialog and shares its answers and message box.
    NewScaleNameDlg = new TNewScaleNameDlg(answers_, messages_, this);
    ConnectHandlers();
    RulerScaleDlg_InfoSet();
    // ScaleNumber counts from 1 and the chooser from 0, so set 3 is entry 2; a ScaleNumber of 0
    // selects entry 0.
    RebuildChooser(std::max(0, scale_.ScaleNumber - 1));
}

void TSetRulerDlg::BuildSetControls() {
    WindowRulerFile_GB = Named(new QGroupBox(this), "WindowRulerFile_GB", QRect(8, 4, 329, 170));
    QWidget* g = WindowRulerFile_GB;
    ScaleFile_CB = Named(new QComboBox(g), "ScaleFile_CB", QRect(10, 20, 196, 24));
    NewBtn = Named(new QPushButton(g), "NewBtn", QRect(212, 20, 54, 24));
    SaveBtn = Named(new QPushButton(g), "SaveBtn", QRect(268, 20, 54, 24));
    DeleteBtn = Named(new QPushButton(g), "DeleteBtn", QRect(212, 48, 54, 24));
    RenameBtn = Named(new QPushButton(g), "RenameBtn", QRect(268, 48, 54, 24));
    Horizontal_ST = Named(new QLabel(g), "Horizontal_ST", QRect(10, 80, 74, 22));
    hCSpinEdit = SpinEdit(g, "hCSpinEdit", QRect(86, 80, 80, 22));
    // The labels show the span in hundredths of a millimetre as millimetres; see ShowSpanLabel.
    hLabel_mm = Named(new QLabel(QStringLiteral("0.00 mm"), g), "hLabel_mm", QRect(172, 80, 80, 22));
    Vertical_ST = Named(new QLabel(g), "Vertical_ST", QRect(10, 106, 74, 22));
    vCSpinEdit = SpinEdit(g, "vCSpinEdit", QRect(86, 106, 80, 22));
    vLabel_mm = Named(new QLabel(QStringLiteral("0.00 mm"), g), "vLabel_mm", QRect(172, 106, 80, 22));
    link = Named(new QLabel(g), "link", QRect(254, 90, 14, 26));
    link->setPixmap(ChainLink());
    // The link shows only while the ratio is locked; see RulerRatio_RGClick.
    link->hide();
    RulerColorBtn = Named(new QPushButton(g), "RulerColorBtn", QRect(10, 136, 92, 25));
    Edit_ShowColor = Named(new QLineEdit(g), "Edit_ShowColor", QRect(106, 137, 28, 23));
    Edit_ShowColor->setReadOnly(true);
    Edit_ShowColor->setFocusPolicy(Qt::NoFocus);
    SemiAutomaticBtn = Named(new QPushButton(g), "SemiAutomaticBtn", QRect(138, 136, 184, 25));
    // Save, Delete and Rename start disabled; FormShow and the handlers enable them.
    SaveBtn->setEnabled(false);
    DeleteBtn->setEnabled(false);
    RenameBtn->setEnabled(false);
    // Going through ShowColor sets shownColor_ as well as the box, before any set is shown.
    ShowColor(kRed);
}

void TSetRulerDlg::BuildPlaceControls() {
    // Each radio group takes a name, a column count and an item count; the checked index is what
    // FormFromControls stores.
    RulerRatio_RG = new TRadioGroup(QStringLiteral("RulerRatio_RG"), 2, 2, this);
    RulerRatio_RG->setGeometry(8, 176, 329, 42);
    HorizontalPos_RG = new TRadioGroup(QStringLiteral("HorizontalPos_RG"), 2, 4, this);
    HorizontalPos_RG->setGeometry(8, 220, 162, 62);
    VerticalPos_RG = new TRadioGroup(QStringLiteral("VerticalPos_RG"), 2, 4, this);
    VerticalPos_RG->setGeometry(175, 220, 162, 62);
    HorizontalOrigin_RG = new TRadioGroup(QStringLiteral("HorizontalOrigin_RG"), 2, 3, this);
    HorizontalOrigin_RG->setGeometry(8, 284, 162, 62);
    VerticalOrigin_RG = new TRadioGroup(QStringLiteral("VerticalOrigin_RG"), 2, 3, this);
    VerticalOrigin_RG->setGeometry(175, 284, 162, 62);
    RulerRatio_RG->SetItemIndex(0);
    HorizontalPos_RG->SetItemIndex(2);
    VerticalPos_RG->SetItemIndex(2);
    HorizontalOrigin_RG->SetItemIndex(1);
    VerticalOrigin_RG->SetItemIndex(1);
}

void TSetRulerDlg::BuildMonitorControls() {
    SettingMonitorDimension_GB =
        Named(new QGroupBox(this), "SettingMonitorDimension_GB", QRect(8, 348, 329, 72));
    QWidget* g = SettingMonitorDimension_GB;
    AutoDetect_RB = Named(new QRadioButton(g), "AutoDetect_RB", QRect(10, 18, 150, 22));
    amdh_Label = Named(new QLabel(QStringLiteral("0.00cm"), g), "amdh_Label", QRect(166, 18, 90, 22));
    ManualAdjust_RB = Named(new QRadioButton(g), "ManualAdjust_RB", QRect(10, 44, 120, 22));
    mdh_CSE = SpinEdit(g, "mdh_CSE", QRect(132, 44, 70, 22));
    Unit_CB = Named(new QComboBox(g), "Unit_CB", QRect(206, 44, 52, 22));
    Unit_CB->addItems({QStringLiteral("cm"), QStringLiteral("inch")});
    mmdh_Label = Named(new QLabel(QStringLiteral("0.00cm"), g), "mmdh_Label", QRect(262, 44, 64, 22));
    // The two are switched by their handlers, not as a group.
    AutoDetect_RB->setAutoExclusive(false);
    ManualAdjust_RB->setAutoExclusive(false);
    AutoDetect_RB->setChecked(true);
    DisplayMag_CB = Named(new QCheckBox(this), "DisplayMag_CB", QRect(12, 422, 160, 20));
    DisplayMag_CB->setChecked(true);
    DefaultValue_CB = Named(new QCheckBox(this), "DefaultValue_CB", QRect(178, 422, 160, 20));
    MagnificationDisplayMode_RG = new TRadioGroup(QStringLiteral("MagnificationDisplayMode_RG"), 4, 4, this);
    MagnificationDisplayMode_RG->setGeometry(8, 440, 329, 40);
    MagnificationDisplayMode_RG->SetItemIndex(0);
}

void TSetRulerDlg::ConnectHandlers() {
    // activated fires only on the user's choice, so index changes made by RebuildChooser and
    // FormShow do not apply a set.
    connect(ScaleFile_CB, &QComboBox::activated, this, [this] { ScaleFile_CBChange(); });
    // valueChanged also fires on setValue, which is why the span handlers check filling_ and the
    // Edited flags.
    connect(hCSpinEdit, &QSpinBox::valueChanged, this, [this] { hCSpinEditChange(); });
    connect(vCSpinEdit, &QSpinBox::valueChanged, this, [this] { vCSpinEditChange(); });
    connect(RulerRatio_RG, &TRadioGroup::Clicked, this, [this] { RulerRatio_RGClick(); });
    for (TRadioGroup* g : {HorizontalPos_RG, VerticalPos_RG, HorizontalOrigin_RG, VerticalOrigin_RG,
                           MagnificationDisplayMode_RG})
        connect(g, &TRadioGroup::Clicked, this, [this] { UpdateSave(); });
    connect(DisplayMag_CB, &QCheckBox::clicked, this, [this] { UpdateSave(); });
    connect(RulerColorBtn, &QPushButton::clicked, this, [this] { RulerColorBtnClick(); });
    connect(AutoDetect_RB, &QRadioButton::clicked, this, [this] { AutoDetect_RBClick(); });
    connect(ManualAdjust_RB, &QRadioButton::clicked, this, [this] { ManualAdjust_RBClick(); });
    connect(Unit_CB, &QComboBox::activated, this, [this] { Unit_CBChange(); });
    connect(mdh_CSE, &QSpinBox::valueChanged, this, [this] { mdh_CSEChange(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(RenameBtn, &QPushButton::clicked, this, [this] { RenameBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(DefaultValue_CB, &QCheckBox::clicked, this, [this] { DefaultValue_CBClick(); });
    connect(SemiAutomaticBtn, &QPushButton::clicked, this, [this] { SemiAutomaticBtnClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

void TSetRulerDlg::RulerScaleDlg_InfoSet() {
    setWindowTitle(RulerText("SetRulerDlg_rsDlg"));
    LengthUnit_ST->setText(CurrentLanguage().Text(QStringLiteral("LengthUnit_Dlg")));
    // The unit entries are captioned in this order, matching the chooser's indices 0 to 2.
    const char* const units[] = {"LengthUnitAuto_Dlg", "LengthUnitMM_Dlg", "LengthUnitUM_Dlg"};
    for (int i = 0; i < 3; ++i) LengthUnit_CB->setItemText(i, CurrentLanguage().Text(QLatin1String(units[i])));
    WindowRulerFile_GB->setTitle(RulerText("WindowRulerFile_GB_rsDlg"));
    NewBtn->setText(RulerText("NewBtn_rsDlg"));
    SaveBtn->setText(RulerText("SaveBtn_rsDlg"));
    DeleteBtn->setText(RulerText("DeleteBtn_rsDlg"));
    RenameBtn->setText(RulerText("RenameBtn_rsDlg"));
    RulerColorBtn->setText(RulerText("RulerColorBtn_rsDlg"));
    SemiAutomaticBtn->setText(RulerText("SemiAutomaticBtn_rsDlg"));
    Horizontal_ST->setText(RulerText("Horizontal_ST_rsDlg"));
    Vertical_ST->setText(RulerText("Vertical_ST_rsDlg"));
    const QString none = RulerText("PosNone_rsDlg"), centre = RulerText("PosCenter_rsDlg");
    const QString left = RulerText("PosLeft_rsDlg"), right = RulerText("PosRight_rsDlg");
    const QString top = RulerText("PosTop_rsDlg"), bottom = RulerText("PosBottom_rsDlg");
    RulerRatio_RG->SetTexts(RulerText("RulerRatio_RG_rsDlg"), {none, RulerText("LockRatio_rsDlg")});
    HorizontalPos_RG->SetTexts(RulerText("HorizontalPos_RG_rsDlg"), {none, top, centre, bottom});
    VerticalPos_RG->SetTexts(RulerText("VerticalPos_RG_rsDlg"), {none, left, centre, right});
    HorizontalOrigin_RG->SetTexts(RulerText("HorizontalOrigin_RG_rsDlg"), {left, centre, right});
    VerticalOrigin_RG->SetTexts(RulerText("VerticalOrigin_RG_rsDlg"), {top, centre, bottom});
    DefaultValue_CB->setText(RulerText("DefaultValue_CB_rsDlg"));
    DisplayMag_CB->setText(RulerText("DisplayMag_CB_rsDlg"));
    SettingMonitorDimension_GB->setTitle(RulerText("SettingMonitorDimension_GB_rsDlg"));
    AutoDetect_RB->setText(RulerText("AutoDetect_RB_rsDlg"));
    ManualAdjust_RB->setText(RulerText("ManualAdjust_RB_rsDlg"));
    MagnificationDisplayMode_RG->SetTexts(
        RulerText("MagnificationDisplayMode_RG_rsDlg"),
        {none, RulerText("ModeScreen_rsDlg"), RulerText("ModePrinting_rsDlg"), RulerText("ModeBoth_rsDlg")});
    OKBtn->setText(ButtonText("OKBtn_Dlg"));
    CancelBtn->setText(ButtonText("CancelBtn_Dlg"));
}

void TSetRulerDlg::showEvent(QShowEvent* event) {
    FormShow();
    CentreOnOwnScreen(this);
    QDialog::showEvent(event);
    // The width question waits for a zero-delay timer, so it comes after the dialog is on screen.
    QTimer::singleShot(0, this, [this] { AskForMonitorWidthOnce(); });
}

void TSetRulerDlg::FormShow() {
    RulerScaleDlg_InfoSet();
    HorizontalEdited = VerticalEdited = false;
    // Semi-automatic calibration is offered only when the owner has set RunCalibration.
    SemiAutomaticBtn->setEnabled(static_cast<bool>(RunCalibration));
    const int selected = scale_.ScaleNumber - 1;
    // An out-of-range ScaleNumber leaves the chooser and the controls as they were.
    if (selected >= 0 && selected < ScaleFile_CB->count()) {
        ScaleFile_CB->setCurrentIndex(selected);
        ShowForm(FormFromScale(scale_));
    }
    // Entries 0 and 1 cannot be deleted or renamed; entries from index 2 on can.
    DeleteBtn->setEnabled(ScaleFile_CB->currentIndex() >= 2);
    RenameBtn->setEnabled(ScaleFile_CB->currentIndex() >= 2);
    // The stored unit is clamped to the chooser's three entries: a stored 5 shows as entry 2.
    LengthUnit_CB->setCurrentIndex(std::clamp(scale_.LengthUnit, 0, 2));
    UpdateSave();
}

// Once while the program runs: under a window manager the dialog is
// activated again when the message box closes, and a box on every opening
// says nothing new.
void TSetRulerDlg::AskForMonitorWidthOnce() {
    // widthAsked_ stays true for the object's life, and a dialog hidden before the timer ran asks
    // nothing.
    if (widthAsked_ || !isVisible()) return;
    // The question comes only when neither a typed nor a detected monitor width is known.
    if (scale_.MonitorWidthCM != 0 || scale_.DetectedWidthCM != 0) return;
    widthAsked_ = true;
    messages_.Show(Texts().MessgeBoxData[QStringLiteral("KeyInHorizontalValue_MsgBox")],
                   Texts().MessgeBoxData[QStringLiteral("AttentionTitle_MsgBox")], kMsgOkOnly, kIconAttention);
}

RulerForm TSetRulerDlg::FormFromControls() const {
    RulerForm f;
    f.HorizontalLength = ClampSpan(hCSpinEdit->value());
    f.VerticalLength = ClampSpan(vCSpinEdit->value());
    f.HorizontalPosition = HorizontalPos_RG->ItemIndex();
    f.VerticalPosition = VerticalPos_RG->ItemIndex();
    f.HorizontalOrigin = HorizontalOrigin_RG->ItemIndex();
    f.VerticalOrigin = VerticalOrigin_RG->ItemIndex();
    // The colour comes from shownColor_, because the colour box only displays it.
    f.RulerColor = shownColor_;
    f.FixedRatio = RulerRatio_RG->ItemIndex() == 1;
    f.MonitorWidthMode = ManualAdjust_RB->isChecked() ? 1 : 0;
    f.MonitorWidthUnit = Unit_CB->currentIndex();
    f.MonitorWidthEditCM = typedWidthCM_;
    f.ShowMagnification = DisplayMag_CB->isChecked();
    f.SavedImageMagMode = MagnificationDisplayMode_RG->ItemIndex();
    // The calibration and whether the vertical span was typed come from the last ShowForm or
    // calibration, not from any widget.
    f.PixelsPerMM = calibrationPPM_;
    f.CalibratedFormat = calibrationFormat_;
    f.VerticalTyped = verticalTyped_;
    return f;
}

void TSetRulerDlg::ShowForm(const RulerForm& f) {
    // With filling_ set, each setValue below skips the span and width handlers, which would
    // otherwise mark edits, drop the calibration or re-derive the ratio.
    filling_ = true;
    hCSpinEdit->setValue(f.HorizontalLength);
    vCSpinEdit->setValue(f.VerticalLength);
    ShowSpanLabel(hLabel_mm, f.HorizontalLength);
    ShowSpanLabel(vLabel_mm, f.VerticalLength);
    HorizontalPos_RG->SetItemIndex(f.HorizontalPosition);
    VerticalPos_RG->SetItemIndex(f.VerticalPosition);
    HorizontalOrigin_RG->SetItemIndex(f.HorizontalOrigin);
    VerticalOrigin_RG->SetItemIndex(f.VerticalOrigin);
    ShowColor(f.RulerColor);
    AutoDetect_RB->setChecked(f.MonitorWidthMode == 0);
    ManualAdjust_RB->setChecked(f.MonitorWidthMode == 1);
    // Auto detection stays choosable when a width was detected or when the set already uses it.
    AutoDetect_RB->setEnabled(scale_.DetectedWidthCM > 0 || f.MonitorWidthMode == 0);
    mdh_CSE->setEnabled(f.MonitorWidthMode == 1);
    // setCurrentIndex does not emit activated, so Unit_CBChange does not run; ShowMonitorWidths
    // below refreshes the labels and the field.
    Unit_CB->setCurrentIndex(f.MonitorWidthUnit);
    typedWidthCM_ = f.MonitorWidthEditCM;
    DisplayMag_CB->setChecked(f.ShowMagnification);
    MagnificationDisplayMode_RG->SetItemIndex(f.SavedImageMagMode);
    calibrationPPM_ = f.PixelsPerMM;
    calibrationFormat_ = f.CalibratedFormat;
    verticalTyped_ = f.VerticalTyped;
    ShowMonitorWidths(true);
    filling_ = false;
}

void TSetRulerDlg::ShowColor(unsigned color) {
    // The colour is kept in the form StoredColor gives, and that form is what FormFromControls
    // returns.
    shownColor_ = StoredColor(color);
    ShowColorBox(Edit_ShowColor, shownColor_);
}

void TSetRulerDlg::ShowSpanLabel(QLabel* label, int span) {
    // A span of 1234 shows as "12.34 mm".
    label->setText(QString::asprintf("%0.2f", span / 100.0) + QStringLiteral(" mm"));
}

// unitChanged: the field is set from the typed width in the new unit, which
// its own change handler then ignores.
void TSetRulerDlg::ShowMonitorWidths(bool unitChanged) {
    const int unit = Unit_CB->currentIndex();
    // On a user edit, the field value is converted from the chosen unit and kept as typedWidthCM_.
    if (!unitChanged) typedWidthCM_ = TypedWidthFromField(mdh_CSE->value(), unit);
    const MonitorWidthText t = MonitorWidthLabels(scale_.DetectedWidthCM, typedWidthCM_, unit);
    amdh_Label->setText(t.Detected);
    mmdh_Label->setText(t.Typed);
    if (unitChanged) {
        // The earlier filling_ is restored rather than cleared, because ShowForm calls this while
        // it is already filling.
        const bool wasFilling = filling_;
        filling_ = true;
        mdh_CSE->setValue(t.Field);
        filling_ = wasFilling;
    }
}

bool TSetRulerDlg::ChangeTest() {
    // An edit while the default sets are loaded first unchecks the box; SuppressReload makes the
    // handler keep the defaults as the list being edited instead of reloading the working file.
    if (DefaultValue_CB->isChecked()) {
        // Inside the default handler, or during OK, the test reports no change and leaves the box
        // alone.
        if (InDefaultHandler) return false;
        SuppressReload = true;
        DefaultValue_CB->setChecked(false);  // the defaults stay in the list
        DefaultValue_CBClick();
        LoadedDefaults = false;
    }
    // Right after defaults are loaded, the controls equal the loaded set, so nothing counts as
    // changed.
    if (LoadedDefaults) return false;
    return FormDiffers(FormFromControls(), scale_);
}

// Save stays enabled while the last list write failed, even with no form change, so the user can
// write again.
void TSetRulerDlg::UpdateSave() { SaveBtn->setEnabled(listUnsaved_ || ChangeTest()); }

bool TSetRulerDlg::SaveList() {
    QString error;
    // listUnsaved_ records whether the last write failed, and the error text goes to a message
    // box.
    listUnsaved_ = !WriteScaleFile(workingPath_, list_, &error);
    if (listUnsaved_)
        messages_.Show(error, Texts().MessgeBoxData[QStringLiteral("ErrorTitle_MsgBox")], kMsgOkOnly, kIconError);
    return !listUnsaved_;
}

void TSetRulerDlg::RebuildChooser(int select) {
    filling_ = true;
    ScaleFile_CB->clear();
    ScaleFile_CB->addItems(list_.Names());
    // The selection is clamped to the last entry: selecting 5 in a 3-entry list picks entry 2, and
    // an empty list gives -1.
    ScaleFile_CB->setCurrentIndex(std::min(select, ScaleFile_CB->count() - 1));
    filling_ = false;
}

void TSetRulerDlg::SelectEntry(int k) {
    // List entry k is applied to the active scale first, so ShowForm shows the form built from
    // that scale.
    list_.Apply(k, scale_);
    ShowForm(FormFromScale(scale_));
}

void TSetRulerDlg::ScaleFile_CBChange() {
    const int k = ScaleFile_CB->currentIndex();
    DeleteBtn->setEnabled(k >= 2);
    RenameBtn->setEnabled(k >= 2);
    // Choosing the active set again applies nothing, so edits in the controls are kept.
    if (k >= 0 && k != scale_.ScaleNumber - 1) SelectEntry(k);
    UpdateSave();
}

void TSetRulerDlg::hCSpinEditChange() {
    if (filling_) return;
    const int h = ClampSpan(hCSpinEdit->value());
    if (h != hCSpinEdit->value()) hCSpinEdit->setValue(h);  // runs this handler again with h
    ShowSpanLabel(hLabel_mm, h);
    HorizontalEdited = true;
    // A typed span replaces the calibration (the ratio option re-runs this
    // with the span unchanged).
    if (calibrationPPM_ > 0 && h != std::lround(calibrationFormat_.width() / calibrationPPM_ * 100)) {
        calibrationPPM_ = 0;
        calibrationFormat_ = QSize();
    }
    // With the ratio locked, a horizontal edit drives the vertical span. The exception is a call
    // from the vertical handler (VerticalEdited), which keeps the two handlers from feeding each
    // other without end.
    if (RulerRatio_RG->ItemIndex() == 1 && !VerticalEdited) {
        // The vertical span follows the ratio, not a typed value.
        followingRatio_ = true;
        // followingRatio_ tells vCSpinEditChange that this value was not typed, so verticalTyped_
        // is not set.
        vCSpinEdit->setValue(FixedRatioVertical(h));
        followingRatio_ = false;
        verticalTyped_ = false;
    }
    // The flag is cleared so the next edit starts fresh.
    VerticalEdited = false;
    UpdateSave();
}

void TSetRulerDlg::vCSpinEditChange() {
    if (filling_) return;
    const int v = ClampSpan(vCSpinEdit->value());
    // An out-of-range value is set back to the clamped one, which runs this handler again.
    if (v != vCSpinEdit->value()) vCSpinEdit->setValue(v);
    ShowSpanLabel(vLabel_mm, v);
    VerticalEdited = true;
    if (!followingRatio_) verticalTyped_ = true;
    // The horizontal span follows the ratio unless this call came from hCSpinEditChange.
    if (RulerRatio_RG->ItemIndex() == 1 && !HorizontalEdited) hCSpinEdit->setValue(FixedRatioHorizontal(v));
    HorizontalEdited = false;
    UpdateSave();
}

void TSetRulerDlg::RulerRatio_RGClick() {
    // Clearing both flags lets the horizontal handler derive the vertical span when the ratio has
    // just been locked. The horizontal span is unchanged, so the calibration stays.
    HorizontalEdited = VerticalEdited = false;
    hCSpinEditChange();
    link->setVisible(RulerRatio_RG->ItemIndex() == 1);
}

void TSetRulerDlg::RulerColorBtnClick() {
    // No chosen colour leaves the colour and the Save state unchanged.
    const auto chosen = ColorDialogs::PickLayerColor(answers_, this, shownColor_);
    if (!chosen) return;
    ShowColor(*chosen);
    UpdateSave();
}

void TSetRulerDlg::AutoDetect_RBClick() {
    // The buttons are not auto-exclusive, so clicking one unchecks the other here, and clicking
    // the checked one keeps it checked.
    AutoDetect_RB->setChecked(true);
    ManualAdjust_RB->setChecked(false);
    mdh_CSE->setEnabled(false);
    UpdateSave();
}

void TSetRulerDlg::ManualAdjust_RBClick() {
    ManualAdjust_RB->setChecked(true);
    AutoDetect_RB->setChecked(false);
    mdh_CSE->setEnabled(true);
    UpdateSave();
}

void TSetRulerDlg::Unit_CBChange() {
    // A new unit converts the kept width into the field and leaves the width in centimetres
    // unchanged.
    ShowMonitorWidths(true);
    UpdateSave();
}

void TSetRulerDlg::mdh_CSEChange() {
    if (filling_) return;
    ShowMonitorWidths(false);
    UpdateSave();
}

void TSetRulerDlg::NewBtnClick() {
    const auto name = NewScaleNameDlg->AskName(scale_.ScaleName, false);
    if (!name) return;
    // A new set starts from defaults that keep the shown colour, the magnification mode and the
    // detected width.
    const RulerForm fresh = NewSetForm(shownColor_, MagnificationDisplayMode_RG->ItemIndex(),
                                       scale_.DetectedWidthCM);
    // The new set's index is the count before appending: with 4 sets, it becomes entry 4, the
    // fifth.
    const int count = list_.SetCount();
    scale_.ScaleName = *name;
    CommitForm(fresh, count, scale_);
    list_.Append(scale_);
    RebuildChooser(count);
    ShowForm(fresh);
    // The list is written at once; a failure leaves listUnsaved_ set, which keeps Save enabled.
    SaveList();
    UpdateSave();
    DeleteBtn->setEnabled(true);
    RenameBtn->setEnabled(true);
}

void TSetRulerDlg::RenameBtnClick() {
    const int k = ScaleFile_CB->currentIndex();
    // Entries 0 and 1 cannot be renamed.
    if (k < 2) return;
    const auto name = NewScaleNameDlg->AskName(list_.Name(k), true);
    if (!name) return;
    scale_.ScaleName = *name;
    list_.Rename(k, *name);
    ScaleFile_CB->setItemText(k, *name);
    SaveList();
    UpdateSave();
}

void TSetRulerDlg::DeleteBtnClick() {
    // Save is disabled first; UpdateSave at the end enables it again only when something still
    // differs or the write failed.
    SaveBtn->setEnabled(false);
    const int select = list_.Delete(ScaleFile_CB->currentIndex());
    // A negative result ends here, and the list is not written.
    if (select < 0) return;
    RebuildChooser(select);
    SelectEntry(select);
    DeleteBtn->setEnabled(select >= 2);
    RenameBtn->setEnabled(select >= 2);
    SaveList();
    UpdateSave();
}

void TSetRulerDlg::CommitAndSave() {
    const int k = ScaleFile_CB->currentIndex();
    // The form is committed into the active scale for the chosen entry, that list entry is
    // rewritten from the scale, and the file is written.
    CommitForm(FormFromControls(), k, scale_);
    list_.Rewrite(k, scale_);
    SaveList();
}

void TSetRulerDlg::SaveBtnClick() {
    CommitAndSave();
    UpdateSave();
}

void TSetRulerDlg::DefaultValue_CBClick() {
    // InDefaultHandler stops ChangeTest, reached through UpdateSave, from unchecking the box while
    // this handler runs.
    InDefaultHandler = true;
    if (DefaultValue_CB->isChecked()) {
        // The defaults replace the list only when the default file exists, reads and holds at
        // least one set; otherwise the box stays checked over the working list.
        if (QFile::exists(defaultPath_)) {
            ScaleList defaults;
            if (ReadScaleFile(defaultPath_, defaults) && defaults.SetCount() > 0) {
                list_ = defaults;
                RebuildChooser(0);
                SelectEntry(0);
                LoadedDefaults = true;
            }
        }
    } else {
        // Unchecking reloads the working file unless SuppressReload is set, in which case the
        // loaded defaults stay as the list to edit.
        if (!SuppressReload && QFile::exists(workingPath_)) {
            ScaleList working;
            if (ReadScaleFile(workingPath_, working) && working.SetCount() > 0) {
                list_ = working;
                RebuildChooser(0);
                SelectEntry(0);
                LoadedDefaults = false;
            }
        }
        // SuppressReload covers only one unchecking.
        SuppressReload = false;
    }
    UpdateSave();
    InDefaultHandler = false;
}

// The calibration measures into the span controls; the active set changes
// only when the user saves.
void TSetRulerDlg::SemiAutomaticBtnClick() {
    if (!RunCalibration) return;
    // The calibration gets the form as shown, unsaved edits included; an empty result changes
    // nothing.
    const auto spans = RunCalibration(FormFromControls());
    if (!spans) return;
    // filling_ stops the span handlers, which would otherwise mark the spans as typed and drop the
    // calibration set just below.
    filling_ = true;
    hCSpinEdit->setValue(spans->horizontal);
    vCSpinEdit->setValue(spans->vertical);
    filling_ = false;
    calibrationPPM_ = spans->pixelsPerMM;
    calibrationFormat_ = spans->picture;
    verticalTyped_ = false;  // the vertical span follows the picture's shape
    ShowSpanLabel(hLabel_mm, spans->horizontal);
    ShowSpanLabel(vLabel_mm, spans->vertical);
    UpdateSave();
}

void TSetRulerDlg::OKBtnClick() {
    const bool defaults = DefaultValue_CB->isChecked();
    // The list is written when no working file exists yet, when Save is enabled, or when defaults
    // are loaded, so the defaults become the working sets.
    if (!QFile::exists(workingPath_) || SaveBtn->isEnabled() || defaults) {
        InDefaultHandler = true;  // the change test must not uncheck it here
        CommitAndSave();
        InDefaultHandler = false;
        if (listUnsaved_) {
            UpdateSave();
            return;  // the error named the file; the dialog stays open
        }
        UpdateSave();
    }
    // After a successful write the box is still checked, so it is unchecked without reloading the
    // working file.
    if (DefaultValue_CB->isChecked()) {
        SuppressReload = true;  // the defaults were just written as the working sets
        DefaultValue_CB->setChecked(false);
        DefaultValue_CBClick();
    }
    LoadedDefaults = false;
    // The length unit is stored only on OK; Cancel leaves scale_.LengthUnit as it was.
    scale_.LengthUnit = LengthUnit_CB->currentIndex();
    accept();
}

void TSetRulerDlg::CancelBtnClick() {
    // Cancel unchecks the defaults box and reloads the working file, so the defaults do not stay
    // as the list; sets already written by New, Rename, Delete or Save remain.
    if (DefaultValue_CB->isChecked()) {
        DefaultValue_CB->setChecked(false);
        DefaultValue_CBClick();
    }
    LoadedDefaults = false;
    reject();
}

// --- measurement information ---------------------------------------------------

TShowMeasureInfoDlg::TShowMeasureInfoDlg(DialogAnswers& answers, MeasureInfo& info, QWidget* parent)
    : QDialog(parent), answers_(answers), info_(info) {
    setObjectName(QStringLiteral("ShowMeasureInfoDlg"));
    setFixedSize(288, 265);
    // Each group has one column, and its item indices are the values stored in pending_.
    LineInfo_GB = new TRadioGroup(QStringLiteral("LineInfo_GB"), 1, 2, this);
    LineInfo_GB->setGeometry(8, 4, 130, 62);
    SquareRectInfo_GB = new TRadioGroup(QStringLiteral("SquareRectInfo_GB"), 1, 3, this);
    SquareRectInfo_GB->setGeometry(8, 70, 130, 82);
    CircleEllipseInfo_GB = new TRadioGroup(QStringLiteral("CircleEllipseInfo_GB"), 1, 5, this);
    CircleEllipseInfo_GB->setGeometry(146, 4, 134, 118);
    OptionSeting_GB = Named(new QGroupBox(this), "OptionSeting_GB", QRect(8, 156, 272, 70));
    QWidget* g = OptionSeting_GB;
    Precision_ST = Named(new QLabel(g), "Precision_ST", QRect(8, 18, 64, 22));
    // Decimals range from 1 to 9: SpinEdit sets 0 to 9, and the minimum is then raised to 1.
    Percision_CSpinEdit = SpinEdit(g, "Percision_CSpinEdit", QRect(74, 18, 44, 22), 9);
    Percision_CSpinEdit->setMinimum(1);
    Percision_CSpinEdit->setReadOnly(false);
    Percision_CSpinEdit->findChild<QLineEdit*>()->setReadOnly(true);  // the arrows only
    PrecisionStr_ST = Named(new QLabel(QStringLiteral("0.001mm"), g), "PrecisionStr_ST", QRect(124, 18, 140, 22));
    ChoiceColor_Btn = Named(new QPushButton(g), "ChoiceColor_Btn", QRect(8, 42, 100, 24));
    Color_Edit = Named(new QLineEdit(g), "Color_Edit", QRect(112, 43, 30, 22));
    Color_Edit->setReadOnly(true);
    Color_Edit->setFocusPolicy(Qt::NoFocus);
    DisplayUnit_CB = Named(new QCheckBox(g), "DisplayUnit_CB", QRect(150, 44, 118, 20));
    OKBtn = Named(new QPushButton(this), "OKBtn", QRect(120, 234, 75, 25));
    CancelBtn = Named(new QPushButton(this), "CancelBtn", QRect(204, 234, 75, 25));
    OKBtn->setDefault(true);
    // Clicks only change pending_; info_ changes only on OK.
    connect(LineInfo_GB, &TRadioGroup::Clicked, this, [this](int i) { pending_.LineInfo = i; });
    connect(SquareRectInfo_GB, &TRadioGroup::Clicked, this, [this](int i) { pending_.RectInfo = i; });
    connect(CircleEllipseInfo_GB, &TRadioGroup::Clicked, this, [this](int i) { pending_.CircleInfo = i; });
    // Toggling the unit refreshes the precision sample, which shows the number with or without the
    // unit.
    connect(DisplayUnit_CB, &QCheckBox::clicked, this, [this](bool on) {
        pending_.ShowUnit = on;
        Percision_CSpinEditChange();
    });
    connect(Percision_CSpinEdit, &QSpinBox::valueChanged, this, [this] { Percision_CSpinEditChange(); });
    connect(ChoiceColor_Btn, &QPushButton::clicked, this, [this] { ChoiceColor_BtnClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    FormShow();
}

void TShowMeasureInfoDlg::ShowMeasureInfoDlg_InfoSet() {
    setWindowTitle(InfoText("ShowMeasureInfoDlg_sdiDlg"));
    const QString none = InfoText("ValueNone_sdiDlg"), area = InfoText("ValueArea_sdiDlg");
    LineInfo_GB->SetTexts(InfoText("LineInfo_GB_sdiDlg"), {none, InfoText("ValueLength_sdiDlg")});
    SquareRectInfo_GB->SetTexts(InfoText("SquareRectInfo_GB_sdiDlg"),
                                {none, InfoText("ValuePerimeter_sdiDlg"), area});
    CircleEllipseInfo_GB->SetTexts(InfoText("CircleEllipseInfo_GB_sdiDlg"),
                                   {none, InfoText("ValueCircumference_sdiDlg"), area,
                                    InfoText("ValueRadius_sdiDlg"), InfoText("ValueDiameter_sdiDlg")});
    OptionSeting_GB->setTitle(InfoText("OptionSeting_GB_sdiDlg"));
    Precision_ST->setText(InfoText("Precision_ST_sdiDlg"));
    ChoiceColor_Btn->setText(InfoText("ChoiceColor_Btn_sdiDlg"));
    DisplayUnit_CB->setText(InfoText("DisplayUnit_CB_sdiDlg"));
    OKBtn->setText(ButtonText("OKBtn_Dlg"));
    CancelBtn->setText(ButtonText("CancelBtn_Dlg"));
}

void TShowMeasureInfoDlg::showEvent(QShowEvent* event) {
    FormShow();
    CentreOnOwnScreen(this);
    QDialog::showEvent(event);
}

void TShowMeasureInfoDlg::FormShow() {
    ShowMeasureInfoDlg_InfoSet();
    const MeasureInfo& m = info_;
    // The values are listed in the declaration order of pending_'s members: line, circle,
    // rectangle, decimals, unit, colour.
    pending_ = {m.LineInfo, m.CircleInfo, m.RectInfo, m.Decimals, m.ShowUnit, m.TextColor};
    ShowPending();
}

void TShowMeasureInfoDlg::ShowPending() {
    LineInfo_GB->SetItemIndex(pending_.LineInfo);
    SquareRectInfo_GB->SetItemIndex(pending_.RectInfo);
    CircleEllipseInfo_GB->SetItemIndex(pending_.CircleInfo);
    DisplayUnit_CB->setChecked(pending_.ShowUnit);
    const int decimals = pending_.Decimals;
    // setValue clamps to 1..9, so a stored 0 shows as 1, and the call below leaves
    // pending_.Decimals at 1.
    Percision_CSpinEdit->setValue(decimals);
    pending_.Decimals = decimals;
    // This is called directly because valueChanged is not emitted when the spin already holds the
    // value.
    Percision_CSpinEditChange();
    ShowColorBox(Color_Edit, pending_.TextColor);
}

void TShowMeasureInfoDlg::Percision_CSpinEditChange() {
    // The clamp to 0..9 covers the spin's own range of 1..9.
    pending_.Decimals = std::clamp(Percision_CSpinEdit->value(), 0, 9);
    PrecisionStr_ST->setText(PrecisionSample(pending_.Decimals, pending_.ShowUnit));
}

void TShowMeasureInfoDlg::ChoiceColor_BtnClick() {
    const auto chosen = ColorDialogs::PickLayerColor(answers_, this, pending_.TextColor);
    if (!chosen) return;
    pending_.TextColor = *chosen;
    ShowColorBox(Color_Edit, pending_.TextColor);
}

void TShowMeasureInfoDlg::OKBtnClick() {
    MeasureInfo& m = info_;
    m.LineInfo = pending_.LineInfo;
    m.CircleInfo = pending_.CircleInfo;
    m.RectInfo = pending_.RectInfo;
    m.ShowUnit = pending_.ShowUnit;
    m.Decimals = pending_.Decimals;
    m.TextColor = pending_.TextColor;
    // SettingsChanged, when the owner has set it, runs after info_ is updated and before the
    // dialog closes.
    if (SettingsChanged) SettingsChanged();
    accept();
}

void TShowMeasureInfoDlg::CancelBtnClick() {
    // Cancel refills pending_ and the controls from info_, discarding the edits.
    FormShow();
    reject();
}

}  // namespace mivo
