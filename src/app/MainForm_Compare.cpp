// The Compare tool bar: a reference picture (the window's picture or a file)
// laid over the live video, whole and semi-transparent or split with the
// live video at an adjustable line, one colour of it transparent.
#include <QButtonGroup>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>

#include "ColorDialogs.h"
#include "FileDialogs.h"
#include "MainForm.h"
#include "VideoCameraDS.h"

namespace mivo {

namespace {
// The layout buttons in layout order (0 overlay .. 4 bottom/top).
constexpr const char* kLayoutButtons[] = {"CompareTB_Compare", "CompareTB_LeftRight", "CompareTB_RightLeft",
                                          "CompareTB_TopBottom", "CompareTB_BottomTop"};
constexpr int kTransparentMaximum = 10;

QScrollBar* Bar(const TMainForm& form, const char* name) {
    return static_cast<QScrollBar*>(form.ToolControls.value(QLatin1String(name)));
}
QScrollBar* RatioBar(const TMainForm& form) {
    return Bar(form, "CompareTB_SideRatioSB");
}
QScrollBar* TransparentBar(const TMainForm& form) {
    return Bar(form, "CompareTB_TransparentSB");
}
QToolButton* Button(const TMainForm& form, const char* name) {
    return form.ToolButton(QLatin1String(name));
}
QToolButton* WindowButton(const TMainForm& form) {
    return Button(form, "CompareTB_AssignWindowsImage");
}
QToolButton* FileButton(const TMainForm& form) {
    return Button(form, "CompareTB_AssignFile");
}

// The five layout buttons are one exclusive group, which cannot release its
// checked button: exclusivity is lifted while they are released.
void ReleaseLayoutButtons(const TMainForm& form) {
    for (const char* name : kLayoutButtons) {
        QToolButton* button = Button(form, name);
        QButtonGroup* group = button->group();
        if (group) group->setExclusive(false);
        button->setChecked(false);
        if (group) group->setExclusive(true);
    }
}

bool AnyLayoutDown(const TMainForm& form) {
    for (const char* name : kLayoutButtons)
        if (Button(form, name)->isChecked()) return true;
    return false;
}

// Takes the reference off the video: transparent overlay, bars and
// snapshot option off, no layout chosen.
void ClearComparison(TMainForm& form) {
    form.VideoCameraDS1->VMRBitmap_Clear();
    TransparentBar(form)->setEnabled(false);
    Button(form, "CompareTB_CombineNone")->setChecked(false);
    form.SnapshotFromRenderer = 0;
    ReleaseLayoutButtons(form);
}

// An assign button goes up with its comparison.
void ReleaseAssign(TMainForm& form, QToolButton* button) {
    ClearComparison(form);
    button->setChecked(false);
    RatioBar(form)->setEnabled(false);
}

// Lays ReferencePath over the video in CompareLayout. A reference that can
// no longer be read is reported and the comparison ends, instead of an
// empty reference shown as if it were one.
bool Reload(TMainForm& form) {
    QString error;
    if (form.VideoCameraDS1->VMRBitmap_LoadAssignImage(form.ReferencePath, form.CompareLayout, &error)) return true;
    form.ShowErrorText(error);
    for (QToolButton* button : {WindowButton(form), FileButton(form)})
        if (button->isChecked()) button->setChecked(false);
    ClearComparison(form);
    RatioBar(form)->setEnabled(false);
    form.RequestActionUpdate();
    return false;
}

void PressLastSource(TMainForm& form) {
    if (WindowButton(form)->isChecked() || FileButton(form)->isChecked()) return;
    (form.LastReferenceSource == TMainForm::kReferenceFile ? FileButton(form) : WindowButton(form))->setChecked(true);
}

// Layout 0: the whole reference at half opacity.
bool RunOverlayLayout(TMainForm& form) {
    form.CompareLayout = 0;
    if (!Reload(form)) return false;
    TransparentBar(form)->setValue(kTransparentMaximum / 2);
    TransparentBar(form)->setEnabled(true);
    Button(form, "CompareTB_CombineNone")->setEnabled(true);
    RatioBar(form)->setEnabled(false);
    PressLastSource(form);
    return true;
}

// Layouts 1..4: split at the middle of the reference, opaque.
bool RunSplitLayout(TMainForm& form, int layout) {
    QScrollBar* ratio = RatioBar(form);
    const int maximum = layout <= 2 ? form.VideoCameraDS1->ReferenceWidth : form.VideoCameraDS1->ReferenceHeight;
    {
        // The split is loaded below, once, in the new layout.
        const QSignalBlocker quiet(ratio);
        ratio->setMaximum(maximum);
        ratio->setValue(maximum / 2);
    }
    form.VideoCameraDS1->SideRatio = ratio->value();
    form.CompareLayout = layout;
    if (!Reload(form)) return false;
    TransparentBar(form)->setValue(kTransparentMaximum);
    TransparentBar(form)->setEnabled(true);
    Button(form, "CompareTB_CombineNone")->setEnabled(true);
    ratio->setEnabled(true);
    PressLastSource(form);
    return true;
}

// After a reference was assigned: layout 0 with its button down.
void ShowAssignedReference(TMainForm& form, const QString& path) {
    form.ReferencePath = path;
    form.CompareReferenceAssigned = true;
    ReleaseLayoutButtons(form);
    if (RunOverlayLayout(form)) Button(form, "CompareTB_Compare")->setChecked(true);
}
}  // namespace

void TMainForm::CompareTB_AssignWindowsImageClick() {
    if (FileButton(*this)->isChecked()) ReleaseAssign(*this, FileButton(*this));
    if (WindowButton(*this)->isChecked()) {
        const QString path = Folders.CoverFolder + QStringLiteral("/CoverTemp.bmp");
        QString error;
        if (!VideoCameraDS1->SaveBmpFile(path, MainPicture(), &error)) {
            // A stale or missing cover file is never compared against.
            ShowErrorText(error);
            ReleaseAssign(*this, WindowButton(*this));
        } else {
            VideoCameraDS1->Reference.Forget();  // rewritten just now
            ShowAssignedReference(*this, path);
        }
    } else {
        ReleaseAssign(*this, WindowButton(*this));
    }
    LastReferenceSource = kReferenceWindowPicture;
    RequestActionUpdate();
}

void TMainForm::CompareTB_AssignFileClick() {
    if (WindowButton(*this)->isChecked()) ReleaseAssign(*this, WindowButton(*this));
    if (FileButton(*this)->isChecked()) {
        const QString path = FileDialogs::OpenPicture(Answers, this, Folders.CoverFolder, 1).Path;
        QString error;
        if (path.isEmpty()) {
            FileButton(*this)->setChecked(false);
        } else if (!VideoCameraDS1->Reference.Load(path, &error)) {
            // The reference in use stays assigned; the bad file is named.
            ShowErrorText(error);
            ReleaseAssign(*this, FileButton(*this));
        } else {
            ShowAssignedReference(*this, path);
        }
    } else {
        ReleaseAssign(*this, FileButton(*this));
    }
    LastReferenceSource = kReferenceFile;
    RequestActionUpdate();
}

void TMainForm::CompareTB_CompareClick() {
    RunOverlayLayout(*this);
}
void TMainForm::CompareTB_LeftRightClick() {
    RunSplitLayout(*this, 1);
}
void TMainForm::CompareTB_RightLeftClick() {
    RunSplitLayout(*this, 2);
}
void TMainForm::CompareTB_TopBottomClick() {
    RunSplitLayout(*this, 3);
}
void TMainForm::CompareTB_BottomTopClick() {
    RunSplitLayout(*this, 4);
}

void TMainForm::CompareTB_SideRatioSBChange(int position) {
    if (CompareLayout == 0) return;
    VideoCameraDS1->SideRatio = position;
    Reload(*this);
}

void TMainForm::CompareTB_TransparentSBChange(int position) {
    const QScrollBar* bar = TransparentBar(*this);
    const float alpha = bar->maximum() > 0 ? static_cast<float>(position) / static_cast<float>(bar->maximum()) : 0.0f;
    VideoCameraDS1->VMRBitmap_Transparent(alpha);
}

void TMainForm::CompareTB_knockoutColorClick() {
    const std::optional<unsigned> color = ColorDialogs::Pick(Answers, this, ColDlg_CenterColor);
    if (!color) return;
    ColDlg_CenterColor = *color;
    VideoCameraDS1->KnockoutColor = *color;
    if (AnyLayoutDown(*this)) Reload(*this);
}

void TMainForm::CompareTB_CombineNoneClick(bool checked) {
    SnapshotFromRenderer = checked ? 1 : 0;
}

void TMainForm::RerunCompareLayout() {
    using Handler = void (TMainForm::*)();
    const Handler handlers[] = {&TMainForm::CompareTB_CompareClick, &TMainForm::CompareTB_LeftRightClick,
                                &TMainForm::CompareTB_RightLeftClick, &TMainForm::CompareTB_TopBottomClick,
                                &TMainForm::CompareTB_BottomTopClick};
    for (int i = 0; i < static_cast<int>(std::size(kLayoutButtons)); ++i) {
        if (!Button(*this, kLayoutButtons[i])->isChecked()) continue;
        (this->*handlers[i])();
        return;
    }
}

void TMainForm::ConnectCompareHandlers() {
    using Handler = void (TMainForm::*)();
    const Handler layouts[] = {&TMainForm::CompareTB_CompareClick, &TMainForm::CompareTB_LeftRightClick,
                               &TMainForm::CompareTB_RightLeftClick, &TMainForm::CompareTB_TopBottomClick,
                               &TMainForm::CompareTB_BottomTopClick};
    // Handlers run on the user's click only: code presses and releases these
    // buttons without running them.
    for (int i = 0; i < static_cast<int>(std::size(kLayoutButtons)); ++i)
        connect(Button(*this, kLayoutButtons[i]), &QToolButton::clicked, this, layouts[i]);
    connect(WindowButton(*this), &QToolButton::clicked, this, &TMainForm::CompareTB_AssignWindowsImageClick);
    connect(FileButton(*this), &QToolButton::clicked, this, &TMainForm::CompareTB_AssignFileClick);
    connect(Button(*this, "CompareTB_knockoutColor"), &QToolButton::clicked, this,
            &TMainForm::CompareTB_knockoutColorClick);
    QToolButton* combine = Button(*this, "CompareTB_CombineNone");
    combine->setCheckable(true);
    combine->setEnabled(false);
    connect(combine, &QToolButton::clicked, this, &TMainForm::CompareTB_CombineNoneClick);

    // Their steps follow their ranges: the split moves across the picture
    // in a few wheel turns.
    QScrollBar* ratio = RatioBar(*this);
    ratio->setEnabled(false);
    QScrollBar* transparent = TransparentBar(*this);
    transparent->setRange(0, kTransparentMaximum);
    transparent->setEnabled(false);
    // valueChanged fires only when the position really changes.
    connect(ratio, &QScrollBar::valueChanged, this, &TMainForm::CompareTB_SideRatioSBChange);
    connect(transparent, &QScrollBar::valueChanged, this, &TMainForm::CompareTB_TransparentSBChange);
}

}  // namespace mivo
