// The camera component's image properties: brightness, contrast and exposure
// on the video control tool bar's track bars, and the Video Source dialog
// following the camera's controls.
#include <QSignalBlocker>
#include <QSlider>

#include "ControlWriter.h"
#include "VideoCameraDS.h"
#include "VideoSourceDlg.h"

namespace mivo {

void TVideoCameraDS::OpenPropertyControls() {
    ClosePropertyControls();
    std::unique_ptr<CameraControls> opened = engine_->OpenControls();
    if (!opened) return;
    controls_ = std::move(opened);
    writer_ = new ControlWriter(controls_, this);
    connect(writer_, &ControlWriter::Written, this, &TVideoCameraDS::OnPropertyWritten);
    controls_->Watch(
        [this](const ControlChange& change) { OnControlChanged(change); },
        // Not from inside the handle's own report: it may go with the handle.
        [this] { QMetaObject::invokeMethod(this, &TVideoCameraDS::ClosePropertyControls, Qt::QueuedConnection); });
}

// The device is gone or the connection ends: no message, the dialog closes,
// and nothing listens to the handle any more. A hung write keeps the handle
// alive on the writer's thread until it returns.
void TVideoCameraDS::ClosePropertyControls() {
    if (sourceDlg_) sourceDlg_->reject();
    if (controls_) controls_->Watch(nullptr, nullptr);
    if (writer_) {
        writer_->disconnect(this);
        writer_->deleteLater();  // this may run inside one of its reports
    }
    writer_ = nullptr;
    controls_.reset();
    properties_.clear();
}

void TVideoCameraDS::ShowOnBar(QSlider* bar, const PropertyRange& range, int value) {
    if (!bar) return;
    const QSignalBlocker block(bar);  // setting it is no move by the user: nothing to write
    bar->setRange(range.minimum, range.maximum);
    bar->setSingleStep(range.step);
    bar->setPageStep(range.step);
    bar->setValue(range.Snap(value));
}

bool TVideoCameraDS::VideoProcAmp_Com(QSlider* bar, int property, int action) {
    if (property != kPropertyBrightness && property != kPropertyContrast) return false;
    if (action == 0) {
        const auto range = controls_ ? ProcAmpRange(controls_->List(), property) : std::nullopt;
        if (!range) return false;
        properties_[property] = {*range, bar};
        ShowOnBar(bar, *range, range->defaultValue);
        WriteProperty(property, {{range->valueId, range->defaultValue}});
        return true;
    }
    if (action != 1 && action != 2) return false;
    auto it = properties_.find(property);
    if (it == properties_.end()) return true;  // never set up: nothing to write
    const PropertyRange& r = it->second.range;
    const int value = action == 2 || !bar ? r.defaultValue : r.Snap(bar->value());
    ShowOnBar(bar, r, value);
    WriteProperty(property, {{r.valueId, value}});
    return true;
}

bool TVideoCameraDS::CameraControl_Com(QSlider* bar, int property, int mode, int action) {
    if (property != kPropertyExposure) return false;
    if (action == 0) {
        const auto range = controls_ ? CameraControlRange(controls_->List(), property) : std::nullopt;
        if (!range || !controls_->Get(range->valueId)) return false;
        if (mode != kModeFlagAutomatic && mode != kModeFlagManual) return false;
        properties_[property] = {*range, bar};
        ShowOnBar(bar, *range, range->defaultValue);
        WriteProperty(property, ModeWrites(*range, mode, range->defaultValue));
        return true;
    }
    if (action != 1 && action != 2) return false;
    auto it = properties_.find(property);
    if (it == properties_.end()) return true;
    const PropertyRange& r = it->second.range;
    if (action == 1) {
        const int value = bar ? r.Snap(bar->value()) : r.defaultValue;
        ShowOnBar(bar, r, value);
        WriteProperty(property, ModeWrites(r, kModeFlagManual, value));
    } else {
        ShowOnBar(bar, r, r.defaultValue);
        WriteProperty(property, ModeWrites(r, kModeFlagAutomatic, r.defaultValue));
    }
    return true;
}

void TVideoCameraDS::WriteProperty(int, const QList<ControlWrite>& writes) {
    if (writer_ && !writes.isEmpty()) writer_->Write(writes);
}

TVideoCameraDS::PropertyBar* TVideoCameraDS::BarOfControl(unsigned id) {
    for (auto& [property, p] : properties_)
        if (p.range.valueId == id) return &p;
    return nullptr;
}

int TVideoCameraDS::PropertyOfControl(unsigned id) const {
    for (const auto& [property, p] : properties_)
        if (p.range.valueId == id || p.range.modeId == id) return property;
    return -1;
}

void TVideoCameraDS::OnPropertyWritten(unsigned id, bool ok) {
    if (!controls_) return;
    if (!ok) {
        if (controls_->Gone()) return ClosePropertyControls();  // unplugged: no message
        if (const int property = PropertyOfControl(id); property >= 0) emit PropertyRefused(property);
        return;
    }
    // Only the last of a burst is read back, and never under the user's hand.
    PropertyBar* p = BarOfControl(id);
    if (!p || !p->bar || writer_->Busy(id) || p->bar->isSliderDown()) return;
    if (const auto kept = controls_->Get(id)) ShowOnBar(p->bar, p->range, *kept);
}

void TVideoCameraDS::OnControlChanged(const ControlChange& change) {
    if (sourceDlg_) sourceDlg_->Follow(change);
    if (auto exposure = properties_.find(kPropertyExposure); exposure != properties_.end()) {
        const PropertyRange& r = exposure->second.range;
        if (r.modeId && change.id == r.modeId && (change.what & ControlChange::Value))
            emit ExposureModeChanged(change.value == r.manualValue);
    }
    PropertyBar* p = BarOfControl(change.id);
    if (!p) return;
    if (change.what & ControlChange::Range) {
        const int defaultValue = p->range.defaultValue;
        p->range.minimum = change.control.minimum;
        p->range.maximum = std::max(change.control.minimum, change.control.maximum);
        p->range.step = change.control.step > 0 ? change.control.step : 1;
        p->range.defaultValue = p->range.Snap(defaultValue);
    }
    if (p->bar && !p->bar->isSliderDown() && (change.what & (ControlChange::Value | ControlChange::Range)))
        ShowOnBar(p->bar, p->range, change.value);
}

bool TVideoCameraDS::VideoSourceDlg() {
    if (!GraphConnected || !controls_) return false;
    if (controls_->List().isEmpty()) return false;
    ControlWriter* writer = writer_;
    TVideoSourceDlg dlg(OwnerWindow ? OwnerWindow : this, *controls_,
                        [writer](unsigned id, int value) { writer->Write(id, value); });
    sourceDlg_ = &dlg;
    // The dialog may outlive the connection (unplugged while it shows): keep
    // the handle until it is gone.
    const std::shared_ptr<CameraControls> keep = controls_;
    dlg.Run();
    return true;
}

}  // namespace mivo
