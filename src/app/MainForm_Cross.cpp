// The Cross tool bar: fixed marks over the live picture (cross hair, corner
// brackets, 4:3 rectangle, circle), their sizes and their colour.
#include <QEvent>
#include <QScrollBar>
#include <QToolButton>
#include <functional>

#include "ColorDialogs.h"
#include "MainForm.h"
#include "VideoCameraDS.h"

namespace mivo {

namespace {
// Each mark: its check button, its size bar and the bar's range.
struct MarkControl {
    const char* Button;
    const char* Bar;
    int Maximum;
};
constexpr MarkControl kMarks[] = {{"CrossTB_Cross", "CrossTB_CrossSB", 200},
                                  {"CrossTB_Area", "CrossTB_AreaSB", 150},
                                  {"CrossTB_Rect", "CrossTB_RectSB", 100},
                                  {"CrossTB_Circle", "CrossTB_CircleSB", 300}};

// Runs its action after the watched widget changed size. The marks are
// drawn at the panel's size; stretched to a new size the circle would turn
// into an ellipse.
class PanelResizeWatch : public QObject {
public:
    PanelResizeWatch(QObject* parent, std::function<void()> resized) : QObject(parent), resized_(std::move(resized)) {
        setObjectName(QLatin1String(kName));
    }
    static constexpr const char* kName = "PanelResizeWatch";

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) resized_();
        return false;
    }

private:
    std::function<void()> resized_;
};

QScrollBar* Bar(const TMainForm& form, const char* name) {
    return static_cast<QScrollBar*>(form.ToolControls.value(QLatin1String(name)));
}
bool Down(const TMainForm& form, const char* name) {
    return form.ToolButton(QLatin1String(name))->isChecked();
}
}  // namespace

void TMainForm::CrossTB_Command() {
    TVideoCameraDS* camera = VideoCameraDS1;
    if (!camera->findChild<QObject*>(QLatin1String(PanelResizeWatch::kName), Qt::FindDirectChildrenOnly)) {
        camera->installEventFilter(new PanelResizeWatch(camera, [this] {
            if (ToolButton(QStringLiteral("ChangeModeTB_Cross"))->isChecked()) CrossTB_Command();
        }));
    }
    camera->VMRBitmap_Init();
    bool any = false;
    if (Down(*this, "CrossTB_Cross")) {
        camera->VMRBitmap_Cross(CrossSize, 0);
        any = true;
    }
    if (Down(*this, "CrossTB_Area")) {
        camera->VMRBitmap_Area(AreaSize, 0);
        any = true;
    }
    if (Down(*this, "CrossTB_Rect")) {
        camera->VMRBitmap_Rectangle(RectSize, 0, 1);
        any = true;
    }
    if (Down(*this, "CrossTB_Circle")) {
        camera->VMRBitmap_Circle(CircleSize, 0, 0);
        any = true;
    }
    if (!any) camera->VMRBitmap_Clear();
}

// Switching a mark on draws it, then shows its size on the bar; a bar that
// moves redraws once more, to the same picture.
void TMainForm::CrossTB_CrossClick() {
    CrossTB_Command();
    Bar(*this, "CrossTB_CrossSB")->setValue(CrossSize);
}

void TMainForm::CrossTB_AreaClick() {
    CrossTB_Command();
    Bar(*this, "CrossTB_AreaSB")->setValue(AreaSize);
}

void TMainForm::CrossTB_RectClick() {
    CrossTB_Command();
    Bar(*this, "CrossTB_RectSB")->setValue(RectSize);
}

void TMainForm::CrossTB_CircleClick() {
    CrossTB_Command();
    Bar(*this, "CrossTB_CircleSB")->setValue(CircleSize);
}

void TMainForm::CrossTB_CrossSBChange(int position) {
    CrossSize = position;
    CrossTB_Command();
}

void TMainForm::CrossTB_AreaSBChange(int position) {
    AreaSize = position;
    CrossTB_Command();
}

void TMainForm::CrossTB_RectSBChange(int position) {
    RectSize = position;
    CrossTB_Command();
}

void TMainForm::CrossTB_CircleSBChange(int position) {
    CircleSize = position;
    CrossTB_Command();
}

void TMainForm::CrossTB_LineColorClick() {
    // White comes back as 0xFFFFFE: white marks stay visible over the white key.
    const std::optional<unsigned> color = ColorDialogs::PickLayerColor(Answers, this, VideoCameraDS1->OverlayLineColor);
    if (!color) return;
    VideoCameraDS1->OverlayLineColor = *color;
    CrossTB_Command();
}

void TMainForm::CrossTB_ClearClick() {
    VideoCameraDS1->VMRBitmap_Clear();
    for (const MarkControl& mark : kMarks) ToolButton(QLatin1String(mark.Button))->setChecked(false);
    RequestActionUpdate();
}

void TMainForm::ConnectCrossHandlers() {
    using Click = void (TMainForm::*)();
    using Change = void (TMainForm::*)(int);
    const Click clicks[] = {&TMainForm::CrossTB_CrossClick, &TMainForm::CrossTB_AreaClick,
                            &TMainForm::CrossTB_RectClick, &TMainForm::CrossTB_CircleClick};
    const Change changes[] = {&TMainForm::CrossTB_CrossSBChange, &TMainForm::CrossTB_AreaSBChange,
                              &TMainForm::CrossTB_RectSBChange, &TMainForm::CrossTB_CircleSBChange};
    for (std::size_t i = 0; i < std::size(kMarks); ++i) {
        QScrollBar* bar = Bar(*this, kMarks[i].Bar);
        bar->setRange(0, kMarks[i].Maximum);  // its steps follow the range
        bar->setValue(0);
        // Handlers run on the user's click only: code presses and releases
        // these buttons without drawing.
        connect(ToolButton(QLatin1String(kMarks[i].Button)), &QToolButton::clicked, this, clicks[i]);
        // valueChanged fires only when the position really changes.
        connect(bar, &QScrollBar::valueChanged, this, changes[i]);
    }
    connect(ToolButton(QStringLiteral("CrossTB_LineColor")), &QToolButton::clicked, this,
            &TMainForm::CrossTB_LineColorClick);
    connect(ToolButton(QStringLiteral("CrossTB_Clear")), &QToolButton::clicked, this, &TMainForm::CrossTB_ClearClick);
}

}  // namespace mivo
