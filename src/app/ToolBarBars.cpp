/*
 * Implements horizontal scroll-bar and slider subclasses for tool bars, styled through style
 * sheets. Both answer tool-tip events with their hint and current value. Both also show that text
 * below the handle when the value changes while the bar is dragged or under the mouse. The scroll
 * bar additionally recomputes its single and page steps from its range through ProportionalSteps
 * each time the range changes. BarValueText builds the shared tip text.
 */
#include "ToolBarBars.h"

#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

#include <algorithm>

namespace mivo {
namespace {

// Filled up to the handle in the selection colour; grey and unfilled when
// disabled.
const char* const kScrollBarStyle =
    "QScrollBar:horizontal { height: 14px; margin: 0px; border: 1px solid palette(dark);"
    " border-radius: 2px; background: palette(base); }"
    "QScrollBar::handle:horizontal { min-width: 8px; background: palette(highlight);"
    " border: 1px solid palette(shadow); border-radius: 2px; }"
    "QScrollBar::sub-page:horizontal { background: #a8c8ec; }"
    "QScrollBar::add-page:horizontal { background: none; }"
    "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0px; border: none; }"
    "QScrollBar:disabled { border-color: palette(midlight); background: palette(window); }"
    "QScrollBar::handle:horizontal:disabled { background: palette(midlight); border-color: palette(mid); }"
    "QScrollBar::sub-page:horizontal:disabled { background: none; }";

const char* const kTrackBarStyle =
    "QSlider::groove:horizontal { height: 6px; border: 1px solid palette(dark); border-radius: 3px;"
    " background: palette(base); }"
    "QSlider::sub-page:horizontal { background: #a8c8ec; border: 1px solid palette(dark); border-radius: 3px; }"
    "QSlider::handle:horizontal { width: 8px; margin: -5px 0px; background: palette(highlight);"
    " border: 1px solid palette(shadow); border-radius: 2px; }"
    "QSlider::groove:horizontal:disabled { border-color: palette(midlight); background: palette(window); }"
    "QSlider::sub-page:horizontal:disabled { background: palette(window); border-color: palette(midlight); }"
    "QSlider::handle:horizontal:disabled { background: palette(midlight); border-color: palette(mid); }";

// Shows the value beside the handle while the user moves it.
void ShowValueAtHandle(QAbstractSlider* bar, const QStyleOptionSlider& option) {
    // A value set by the program while the pointer is elsewhere shows no tip; only a drag, or a
    // change under the mouse such as a wheel turn or click, does.
    if (!bar->isVisible() || !(bar->isSliderDown() || bar->underMouse())) return;
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    // The tip sits at the bar's bottom edge under the handle's centre, in global coordinates; with
    // no valid handle rectangle it goes under the bar's middle.
    const QPoint at = bar->mapToGlobal(QPoint(handle.isValid() ? handle.center().x() : bar->width() / 2, bar->height()));
    QToolTip::showText(at, BarValueText(bar->toolTip(), bar->value()), bar);
}

// Answers a tool-tip request with the hint and the value.
bool ShowValueTip(QAbstractSlider* bar, QEvent* e) {
    // Other events return false, so the caller's || passes them on to the base class.
    if (e->type() != QEvent::ToolTip) return false;
    // Returning true marks the request handled, so the base class does not also show the plain
    // tool tip.
    QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), BarValueText(bar->toolTip(), bar->value()), bar);
    return true;
}

}  // namespace

BarSteps ProportionalSteps(int minimum, int maximum) {
    // A reversed range counts as empty. Example: 0..1000 gives single 20 and page 100; 0..30 gives
    // single 1 (30/50 is 0, raised to 1) and page 3.
    const int span = std::max(0, maximum - minimum);
    return {std::max(1, span / 50), std::max(1, span / 10)};
}

QString BarValueText(const QString& hint, int value) {
    // Example: hint "Gain" and value 12 give "Gain: 12".
    return hint.isEmpty() ? QString::number(value) : hint + QStringLiteral(": ") + QString::number(value);
}

TToolScrollBar::TToolScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    setStyleSheet(QLatin1String(kScrollBarStyle));
    // The range at construction is the default one; sliderChange recomputes the steps whenever
    // setRange changes it later.
    const BarSteps steps = ProportionalSteps(minimum(), maximum());
    setSingleStep(steps.single);
    setPageStep(steps.page);
}

void TToolScrollBar::sliderChange(SliderChange change) {
    // The base class runs first so that minimum(), maximum() and value() already reflect the
    // change.
    QScrollBar::sliderChange(change);
    if (change == SliderRangeChange) {
        const BarSteps steps = ProportionalSteps(minimum(), maximum());
        setSingleStep(steps.single);
        setPageStep(steps.page);
    } else if (change == SliderValueChange) {
        QStyleOptionSlider option;
        initStyleOption(&option);
        ShowValueAtHandle(this, option);
    }
}

bool TToolScrollBar::event(QEvent* e) { return ShowValueTip(this, e) || QScrollBar::event(e); }

TToolTrackBar::TToolTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setStyleSheet(QLatin1String(kTrackBarStyle));
}

void TToolTrackBar::sliderChange(SliderChange change) {
    QSlider::sliderChange(change);
    // Uses the same drag-or-hover condition as ShowValueAtHandle; here the handle comes from the
    // slider's own sub-control, without an invalid-rectangle fallback.
    if (change != SliderValueChange || !isVisible() || !(isSliderDown() || underMouse())) return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    QToolTip::showText(mapToGlobal(QPoint(handle.center().x(), height())), BarValueText(toolTip(), value()), this);
}

bool TToolTrackBar::event(QEvent* e) { return ShowValueTip(this, e) || QSlider::event(e); }

}  // namespace mivo
