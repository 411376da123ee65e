#pragma once
// The zoom window: zoom on/off, the zoom level on a vertical track bar and
// four pan arrows. It stays above other windows and follows the camera every
// 20 ms; an arrow held down pans on every refresh. Return and Escape do not
// close it.
#include "TrayController.h"

#include <QTimer>
#include <QWidget>
#include <array>

class QCheckBox;
class QSlider;
class QToolButton;

namespace camtray {

class ZoomWindow : public QWidget {
    Q_OBJECT
public:
    explicit ZoomWindow(TrayController& controller, QWidget* parent = nullptr);
    static constexpr int kRefresh_ms = 20;

    QCheckBox* EnableZoom() const { return enable_; }
    QSlider* Level() const { return slider_; }
    QToolButton* ArrowButton(Arrow a) const { return arrows_[size_t(a)]; }
    void Refresh();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    TrayController& controller_;
    QCheckBox* enable_;
    QSlider* slider_;
    std::array<QToolButton*, 4> arrows_{};
    QTimer timer_;
    bool open_ = false;
};

}  // namespace camtray
