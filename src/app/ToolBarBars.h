#pragma once
// The bars on the tool bars: the scroll bars (filter strength, mark sizes,
// comparison split and transparency, light) and the track bars (camera
// properties). They keep their narrow fixed widths, so they are drawn
// without arrow buttons, with a small handle and the part up to it filled:
// the value shows at a glance, a drag moves the value in proportion, and a
// bar that does nothing is plainly grey. Pointing at a bar, dragging it or
// turning the wheel over it shows its hint with the value.
#include <QScrollBar>
#include <QSlider>

namespace mivo {

// A scroll bar whose steps follow its range: an arrow key or a wheel line
// moves about 1/50 of it, a page (a click beside the handle) 1/10, so a
// setting is reached in a few wheel turns whatever its range.
class TToolScrollBar : public QScrollBar {
public:
    explicit TToolScrollBar(QWidget* parent);

protected:
    void sliderChange(SliderChange change) override;
    bool event(QEvent* e) override;
};

class TToolTrackBar : public QSlider {
public:
    explicit TToolTrackBar(QWidget* parent);

protected:
    void sliderChange(SliderChange change) override;
    bool event(QEvent* e) override;
};

// The single and page step of a scroll bar over minimum..maximum.
struct BarSteps {
    int single;
    int page;
};
BarSteps ProportionalSteps(int minimum, int maximum);

// The text a bar shows for its value: "<hint>: <value>", or the value alone
// without a hint.
QString BarValueText(const QString& hint, int value);

}  // namespace mivo
