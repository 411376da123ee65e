// The camera component's image properties: brightness, contrast and exposure
// on the video control tool bar's track bars, and the Video Source dialog
// following the camera's controls. The session writes; the bars show.
#include <QSignalBlocker>
#include <QSlider>

#include "ControlWriter.h"
#include "VideoCameraDS.h"
#include "VideoSourceDlg.h"

namespace mivo {

void TVideoCameraDS::ShowOnBar(QSlider* bar, const PropertyRange& range, int value) {
    if (!bar) return;
    const QSignalBlocker block(bar);  // setting it is no move by the user: nothing to write
    bar->setRange(range.minimum, range.maximum);
    bar->setSingleStep(range.step);
    bar->setPageStep(range.step);
    bar->setValue(value);
}

// During a call the bar it was given shows the value; later (the value the
// camera kept, a change by another program) the bar set up with it.
void TVideoCameraDS::OnPropertyShown(int property, const PropertyRange& range, int value) {
    if (callBar_) return ShowOnBar(*callBar_, range, value);
    const auto it = bars_.find(property);
    if (it != bars_.end()) ShowOnBar(it->second, range, value);
}

namespace {
// Runs a property call with its bar as the one shown on; a set-up that
// succeeds keeps the bar for the property.
template <typename Call>
bool WithBar(std::optional<QSlider*>& callBar, std::map<int, QPointer<QSlider>>& bars, QSlider* bar, int property,
             int action, Call call) {
    callBar = bar;
    const bool ok = call(bar ? std::optional<int>(bar->value()) : std::nullopt);
    callBar.reset();
    if (ok && action == 0) bars[property] = bar;
    return ok;
}
}  // namespace

bool TVideoCameraDS::VideoProcAmp_Com(QSlider* bar, int property, int action) {
    return WithBar(callBar_, bars_, bar, property, action,
                   [&](std::optional<int> value) { return session_->ProcAmp(property, action, value); });
}

bool TVideoCameraDS::CameraControl_Com(QSlider* bar, int property, int mode, int action) {
    return WithBar(callBar_, bars_, bar, property, action,
                   [&](std::optional<int> value) { return session_->CameraControl(property, mode, action, value); });
}

bool TVideoCameraDS::VideoSourceDlg() {
    const std::shared_ptr<CameraControls> controls = session_->Controls();
    if (!session_->GraphConnected || !controls) return false;
    if (controls->List().isEmpty()) return false;
    ControlWriter* writer = session_->Writer();
    // The dialog may outlive the connection (unplugged while it shows): the
    // handle is kept until it is gone.
    TVideoSourceDlg dlg(OwnerWindow ? OwnerWindow : this, *controls,
                        [writer](unsigned id, int value) { writer->Write(id, value); });
    dlg.Answer = Answers.VideoSource;
    sourceDlg_ = &dlg;
    dlg.Run();
    return true;
}

}  // namespace mivo
