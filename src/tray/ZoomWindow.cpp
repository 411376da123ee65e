/*
 * Builds the zoom window and keeps it in step with the controller. The constructor lays out the
 * checkbox, the four arrow buttons and the slider, and wires each user action to one controller
 * call. Refresh pulls a ZoomView snapshot from the controller and writes it into the widgets. It
 * blocks the slider's signals while doing so, so the camera's own value is not sent back as a user
 * move. A timer runs Refresh only while the window is shown. The show and hide events report the
 * window's opening and closing to the controller once each.
 */
#include "ZoomWindow.h"

#include "TrayIcons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace camtray {

ZoomWindow::ZoomWindow(TrayController& controller, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), controller_(controller) {
    const Lang lang = controller.Language();
    setObjectName(QStringLiteral("ZoomWindow"));
    setWindowTitle(Tr(lang, Text::ZoomTitle));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* group = new QGroupBox(Tr(lang, Text::ZoomControl), this);
    enable_ = new QCheckBox(Tr(lang, Text::EnableZoom), group);
    enable_->setObjectName(QStringLiteral("EnableZoom"));

    auto* pad = new QGridLayout;
    const struct {
        Arrow arrow;
        int row, column;
        const char* name;
    } places[] = {{Arrow::Up, 0, 1, "ArrowUp"}, {Arrow::Left, 1, 0, "ArrowLeft"}, {Arrow::Right, 1, 2, "ArrowRight"},
                  {Arrow::Down, 2, 1, "ArrowDown"}};
    for (const auto& p : places) {
        auto* b = new QToolButton(group);
        b->setObjectName(QString::fromLatin1(p.name));
        b->setIcon(ArrowIcon(p.arrow));
        b->setIconSize(QSize(24, 24));
        pad->addWidget(b, p.row, p.column);
        // arrows_ has four slots indexed by the Arrow value, so each Arrow must convert to 0..3.
        arrows_[size_t(p.arrow)] = b;
        const Arrow arrow = p.arrow;
        // A press gives one step at once. Further steps come from Refresh for as long as the
        // button stays down.
        connect(b, &QToolButton::pressed, this, [this, arrow] { controller_.Pan(arrow); });
    }

    slider_ = new QSlider(Qt::Vertical, group);
    slider_->setObjectName(QStringLiteral("ZoomLevel"));
    slider_->setRange(0, prop::kMaxZoomLevel);
    slider_->setInvertedAppearance(true);  // position 0 at the top, by "Zoom In"
    slider_->setMinimumHeight(120);
    auto* track = new QVBoxLayout;
    track->addWidget(new QLabel(Tr(lang, Text::ZoomIn), group), 0, Qt::AlignHCenter);
    track->addWidget(slider_, 1, Qt::AlignHCenter);
    track->addWidget(new QLabel(Tr(lang, Text::ZoomOut), group), 0, Qt::AlignHCenter);

    auto* row = new QHBoxLayout;
    row->addLayout(pad);
    row->addSpacing(16);
    row->addLayout(track);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(enable_);
    inner->addLayout(row);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(group);

    // clicked is emitted only by the user, not by setChecked, so Refresh updating the box never
    // calls EnableZoom.
    connect(enable_, &QCheckBox::clicked, this, [this](bool on) {
        controller_.EnableZoom(on);
        slider_->setEnabled(on);
        if (!on) {
            // Without the blocker, resetting the slider would emit valueChanged and send a
            // MoveZoom to the camera.
            const QSignalBlocker quiet(slider_);
            slider_->setValue(ZoomPosition(0));
        }
    });
    connect(slider_, &QSlider::valueChanged, this, [this](int position) { controller_.MoveZoom(position); });

    timer_.setInterval(kRefresh_ms);
    connect(&timer_, &QTimer::timeout, this, &ZoomWindow::Refresh);
    // Called once before the window is shown, so the first paint already matches the camera.
    Refresh();
}

void ZoomWindow::Refresh() {
    const ZoomView v = controller_.ReadZoom();
    enable_->setChecked(v.Checked);
    enable_->setEnabled(v.CheckEnabled);
    slider_->setEnabled(v.SliderEnabled);
    // While the user drags the handle, the camera's value is not written back, so the handle does
    // not jump under the pointer.
    if (!slider_->isSliderDown()) {
        const QSignalBlocker quiet(slider_);
        slider_->setValue(v.Position);
    }
    for (Arrow a : {Arrow::Right, Arrow::Left, Arrow::Up, Arrow::Down}) {
        QToolButton* b = arrows_[size_t(a)];
        b->setEnabled(v.ArrowEnabled[size_t(a)]);
        // At the 20 ms interval, an arrow held down sends about 50 pan steps a second. A disabled
        // arrow sends none, even if it is still down.
        if (b->isEnabled() && b->isDown()) controller_.Pan(a);  // held: one step per refresh
    }
}

void ZoomWindow::showEvent(QShowEvent* e) {
    // Show and hide events can repeat. open_ makes ZoomOpened and ZoomClosed strictly alternate.
    if (!open_) controller_.ZoomOpened();
    open_ = true;
    timer_.start();
    QWidget::showEvent(e);
}

void ZoomWindow::hideEvent(QHideEvent* e) {
    timer_.stop();
    if (open_) controller_.ZoomClosed();
    open_ = false;
    QWidget::hideEvent(e);
}

}  // namespace camtray
