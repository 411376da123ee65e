// The filter tool bar: one filter at a time, always computed afresh from the
// unfiltered picture, with a strength bar for complement and binary.
#include "ImageFilters.h"
#include "MainForm.h"

#include <QScrollBar>
#include <QToolButton>

namespace mivo {

namespace {
struct FilterButton {
    const char* Name;
    ImageFilter Filter;
};
// Five filter buttons; the Original button is not in this table and gets its own handler, so loops
// over the table never touch it.
const FilterButton kFilterButtons[] = {{"ImaPro_GrayLevel_Btn", ImageFilter::GrayLevel},
                                       {"ImaPro_EdgeDetection_Btn", ImageFilter::EdgeDetection},
                                       {"ImaPro_HightPassFilter_Btn", ImageFilter::HighPass},
                                       {"ImaPro_Binary_Btn", ImageFilter::Binary},
                                       {"ImaPro_Complement_Btn", ImageFilter::Complement}};
}  // namespace

// Looked up by name in ToolControls and cast without a check, so the control stored under that
// name must be a QScrollBar.
QScrollBar* TMainForm::StrengthBar() const {
    return static_cast<QScrollBar*>(ToolControls.value(QStringLiteral("ScrollBar_ImageProcess")));
}

// Each filter result is computed afresh from the unfiltered picture.
void TMainForm::ImageProcess_Function() {
    const QImage& original = PictureState.OriginalBitmap();
    // Without an unfiltered picture there is nothing to filter, and the shown picture stays.
    if (original.isNull()) return;
    QImage result;
    ApplyImageFilter(original, ActiveFilter, StrengthBar()->value(), result);
    PictureState.ShowFilterResult(result);
    ShowMainPicture();
    RefreshImageViewer();
}

// Releases the filter buttons; the picture is left as it is.
void TMainForm::ImaProToolBtn_Reset() {
    for (const FilterButton& b : kFilterButtons) ToolButton(QLatin1String(b.Name))->setChecked(false);
    ActiveFilter = ImageFilter::None;
    StrengthBar()->setEnabled(false);
}

// Shows the unfiltered picture and then releases every filter button, which also sets ActiveFilter
// to None so later strength-bar moves do nothing.
void TMainForm::ImaPro_Original_BtnClick() {
    StrengthBar()->setEnabled(false);
    PictureState.ShowOriginal();
    ShowMainPicture();
    RefreshImageViewer();
    ImaProToolBtn_Reset();
}

void TMainForm::FilterButtonClick(const QString& name) {
    ImageFilter filter = ImageFilter::None;
    // A name missing from the table leaves the filter as None.
    for (const FilterButton& b : kFilterButtons)
        if (name == QLatin1String(b.Name)) filter = b.Filter;
    QToolButton* button = ToolButton(name);
    // The button is checkable, so by the time clicked fires its checked state already holds the
    // new position: checked means it was just pressed.
    if (button->isChecked()) {
        ActiveFilter = filter;
        // Without the blocker, setMaximum and setValue would each emit valueChanged and run the
        // filter at an intermediate strength; the one explicit run below uses the final value.
        const QSignalBlocker quiet(StrengthBar());  // one run with the final strength
        if (const auto bar = StrengthBarFor(filter)) {
            StrengthBar()->setEnabled(true);
            StrengthBar()->setMaximum(bar->Maximum);
            StrengthBar()->setValue(bar->Position);
        } else {
            StrengthBar()->setEnabled(false);
        }
        ImageProcess_Function();
    } else {
        // Releasing the pressed button brings back the unfiltered picture.
        ImaPro_Original_BtnClick();
    }
    // Releasing the other buttons keeps at most one filter pressed at a time.
    for (const FilterButton& b : kFilterButtons)
        if (name != QLatin1String(b.Name)) ToolButton(QLatin1String(b.Name))->setChecked(false);
    RequestActionUpdate();
}

void TMainForm::ConnectFilterHandlers() {
    for (const FilterButton& b : kFilterButtons) {
        QToolButton* button = ToolButton(QLatin1String(b.Name));
        button->setCheckable(true);
        const QString name = QLatin1String(b.Name);
        connect(button, &QToolButton::clicked, this, [this, name] { FilterButtonClick(name); });
    }
    connect(ToolButton(QStringLiteral("ImaPro_Original_Btn")), &QToolButton::clicked, this,
            &TMainForm::ImaPro_Original_BtnClick);
    // Moving the bar reruns the filter only while one is pressed.
    connect(StrengthBar(), &QScrollBar::valueChanged, this, [this] {
        if (ActiveFilter != ImageFilter::None) ImageProcess_Function();
    });
}

}  // namespace mivo
