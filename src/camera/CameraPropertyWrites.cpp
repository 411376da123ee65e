// The camera session's image properties: brightness, contrast and exposure
// over the connection's one controls handle. Writes go to its writer thread
// and never wait; after the last write of a property the value the camera
// kept is shown.
#include "CameraSession.h"

#include "ControlWriter.h"

namespace mivo {

void CameraSession::OpenPropertyControls() {
    ClosePropertyControls();
    std::unique_ptr<CameraControls> opened = engine_->OpenControls();
    if (!opened) return;
    controls_ = std::move(opened);
    writer_ = new ControlWriter(controls_, this);
    connect(writer_, &ControlWriter::Written, this, &CameraSession::OnPropertyWritten);
    controls_->Watch(
        [this](const ControlChange& change) { OnControlChanged(change); },
        // Not from inside the handle's own report: it may go with the handle.
        [this] { QMetaObject::invokeMethod(this, &CameraSession::ClosePropertyControls, Qt::QueuedConnection); });
}

// The device is gone or the connection ends: no message, an open dialog
// closes, and nothing listens to the handle any more. A hung write keeps the
// handle alive on the writer's thread until it returns.
void CameraSession::ClosePropertyControls() {
    emit ControlsClosing();
    if (controls_) controls_->Watch(nullptr, nullptr);
    if (writer_) {
        writer_->disconnect(this);
        writer_->deleteLater();  // this may run inside one of its reports
    }
    writer_ = nullptr;
    controls_.reset();
    ranges_.clear();
}

void CameraSession::ShowProperty(int property, const PropertyRange& range, int value) {
    emit PropertyShown(property, range, range.Snap(value));
}

bool CameraSession::ProcAmp(int property, int action, std::optional<int> barValue) {
    if (property != kPropertyBrightness && property != kPropertyContrast) return false;
    if (action == 0) {
        const auto range = controls_ ? ProcAmpRange(controls_->List(), property) : std::nullopt;
        if (!range) return false;
        ranges_[property] = *range;
        ShowProperty(property, *range, range->defaultValue);
        WriteProperty({{range->valueId, range->defaultValue}});
        return true;
    }
    if (action != 1 && action != 2) return false;
    auto it = ranges_.find(property);
    if (it == ranges_.end()) return true;  // never set up: nothing to write
    const PropertyRange& r = it->second;
    const int value = action == 2 || !barValue ? r.defaultValue : r.Snap(*barValue);
    ShowProperty(property, r, value);
    WriteProperty({{r.valueId, value}});
    return true;
}

bool CameraSession::CameraControl(int property, int mode, int action, std::optional<int> barValue) {
    if (property != kPropertyExposure) return false;
    if (action == 0) {
        const auto range = controls_ ? CameraControlRange(controls_->List(), property) : std::nullopt;
        if (!range || !controls_->Get(range->valueId)) return false;
        if (mode != kModeFlagAutomatic && mode != kModeFlagManual) return false;
        ranges_[property] = *range;
        ShowProperty(property, *range, range->defaultValue);
        WriteProperty(ModeWrites(*range, mode, range->defaultValue));
        return true;
    }
    if (action != 1 && action != 2) return false;
    auto it = ranges_.find(property);
    if (it == ranges_.end()) return true;
    const PropertyRange& r = it->second;
    if (action == 1) {
        const int value = barValue ? r.Snap(*barValue) : r.defaultValue;
        ShowProperty(property, r, value);
        WriteProperty(ModeWrites(r, kModeFlagManual, value));
    } else {
        ShowProperty(property, r, r.defaultValue);
        WriteProperty(ModeWrites(r, kModeFlagAutomatic, r.defaultValue));
    }
    return true;
}

void CameraSession::WriteProperty(const QList<ControlWrite>& writes) {
    if (writer_ && !writes.isEmpty()) writer_->Write(writes);
}

PropertyRange* CameraSession::RangeOfControl(unsigned id, int* property) {
    for (auto& [number, range] : ranges_) {
        if (range.valueId != id) continue;
        *property = number;
        return &range;
    }
    return nullptr;
}

int CameraSession::PropertyOfControl(unsigned id) const {
    for (const auto& [property, range] : ranges_)
        if (range.valueId == id || range.modeId == id) return property;
    return -1;
}

void CameraSession::OnPropertyWritten(unsigned id, bool ok) {
    if (!controls_) return;
    if (!ok) {
        if (controls_->Gone()) return ClosePropertyControls();  // unplugged: no message
        if (const int property = PropertyOfControl(id); property >= 0) emit PropertyRefused(property);
        return;
    }
    // Only the last of a burst is read back, and never under the user's hand.
    int property = -1;
    PropertyRange* r = RangeOfControl(id, &property);
    if (!r || writer_->Busy(id) || (PropertyHeld && PropertyHeld(property))) return;
    if (const auto kept = controls_->Get(id)) ShowProperty(property, *r, *kept);
}

void CameraSession::OnControlChanged(const ControlChange& change) {
    emit ControlChanged(change);
    if (auto exposure = ranges_.find(kPropertyExposure); exposure != ranges_.end()) {
        const PropertyRange& r = exposure->second;
        if (r.modeId && change.id == r.modeId && (change.what & ControlChange::Value))
            emit ExposureModeChanged(change.value == r.manualValue);
    }
    int property = -1;
    PropertyRange* r = RangeOfControl(change.id, &property);
    if (!r) return;
    if (change.what & ControlChange::Range) {
        const int defaultValue = r->defaultValue;
        r->minimum = change.control.minimum;
        r->maximum = std::max(change.control.minimum, change.control.maximum);
        r->step = change.control.step > 0 ? change.control.step : 1;
        r->defaultValue = r->Snap(defaultValue);
    }
    const bool held = PropertyHeld && PropertyHeld(property);
    if (!held && (change.what & (ControlChange::Value | ControlChange::Range))) ShowProperty(property, *r, change.value);
}

}  // namespace mivo
