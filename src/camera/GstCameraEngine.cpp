// The camera engine on GStreamer: the chosen source and format, the graph's
// state and its bus messages (see GstCameraEngine.h for the graphs).
#include "GstCameraEngine.h"

#include "GstFormats.h"
#include "SimulatedCamera.h"

namespace mivo {

GstCameraEngine::GstCameraEngine()
    : devices_([this](const CaptureDevice& d) { emit DeviceAdded(d); },
               [this](const CaptureDevice& d) { emit DeviceRemoved(d); }) {
    gst::EnsureInitialised();
    connect(&SimulatedCameraButtons::Instance(), &SimulatedCameraButtons::SnapshotButtonPressed, this,
            [this](const QString& path) {
                if (source_ && path == sourceInfo_.devicePath) emit SnapshotButtonPressed();
            });
}

GstCameraEngine::~GstCameraEngine() { Stop(); }

bool GstCameraEngine::SelectSource(int index) {
    Stop();
    if (index < 0 || index >= devices_.Count()) return false;
    GstDevice* device = devices_.Device(index);
    const bool sameSource = source_.get() == device;
    if (!sameSource) format_.reset();
    source_ = gst::Retain(device);
    sourceInfo_ = devices_.Info(index);
    if (!sameSource) WatchSnapshotButton();
    return true;
}

QList<VideoFormat> GstCameraEngine::SourceFormats() const {
    QList<VideoFormat> out;
    if (!source_) return out;
    gst::Caps caps(gst_device_get_caps(source_.get()));
    if (!caps) return out;
    for (guint i = 0; i < gst_caps_get_size(caps.get()); ++i)
        AppendFormats(gst_caps_get_structure(caps.get(), i), out);
    return out;
}

bool GstCameraEngine::SetSourceFormat(const VideoFormat& format) {
    if (!SourceFormats().contains(format)) return false;
    format_ = format;
    return true;
}

std::unique_ptr<CameraControls> GstCameraEngine::OpenControls() {
    if (!source_) return nullptr;
    if (auto simulated = SimulatedCameraControls(sourceInfo_.devicePath)) return simulated;
    const QString node = sourceInfo_.devicePath.section(QLatin1Char('#'), -1);
    return node.startsWith(QStringLiteral("/dev/video")) ? OpenV4l2Controls(node) : nullptr;
}

// Follows the snapshot button of the chosen camera, when it has one: an
// input device of the same USB device as its video node. The simulated
// camera's button arrives through SimulatedCameraButtons instead, unless it
// names an input device of its own.
void GstCameraEngine::WatchSnapshotButton() {
    button_.reset();
    QString node = SimulatedCameraButtonNode(sourceInfo_.devicePath);
    if (node.isEmpty()) node = FindSnapshotButtonNode(sourceInfo_.devicePath.section(QLatin1Char('#'), -1));
    if (node.isEmpty()) return;
    button_ = std::make_unique<SnapshotButtonReader>(node);
    if (!button_->IsOpen()) {
        button_.reset();  // no rights to read it: the button does nothing
        emit SnapshotButtonUnreadable(node);
        return;
    }
    connect(button_.get(), &SnapshotButtonReader::Pressed, this, &CameraEngine::SnapshotButtonPressed);
}

bool GstCameraEngine::ChooseFormat(QString* error) {
    if (!source_) return Fail(error, QStringLiteral("no device chosen"));
    if (!format_) {
        const auto formats = SourceFormats();
        if (formats.isEmpty()) return Fail(error, QStringLiteral("the device offers no format"));
        format_ = formats.front();
    }
    return true;
}

bool GstCameraEngine::Pause() {
    if (!ChangeState(GST_STATE_PAUSED)) return false;
    // A live source stops at once, but a frame already being converted would
    // still replace the grabbed one: the paused picture is the one after it.
    std::scoped_lock wait(conversionMutex_);
    return true;
}

void GstCameraEngine::Stop() {
    if (recording_) FinishRecording();
    if (pipelineWatch_) {
        g_source_remove(pipelineWatch_);
        pipelineWatch_ = 0;
    }
    if (pipeline_) {
        gst_element_set_state(pipeline_.get(), GST_STATE_NULL);  // joins the streaming threads
        pipeline_.reset();
    }
    displayFilter_ = nullptr;
    captureBin_ = nullptr;
    mode_ = Mode::Live;
    slot_.Clear();
    {
        std::scoped_lock lock(grabMutex_);
        grabbed_.reset();
    }
    firstFrame_ = false;
}

GraphState GstCameraEngine::State() const {
    if (!pipeline_) return GraphState::Stopped;
    GstState current = GST_STATE_VOID_PENDING, pending = GST_STATE_VOID_PENDING;
    if (gst_element_get_state(pipeline_.get(), &current, &pending, 0) == GST_STATE_CHANGE_FAILURE)
        return GraphState::Other;
    switch (current) {
        case GST_STATE_NULL:
        case GST_STATE_READY: return GraphState::Stopped;
        case GST_STATE_PAUSED: return GraphState::Paused;
        case GST_STATE_PLAYING: return GraphState::Running;
        default: return GraphState::Other;
    }
}

// Changes the state and waits (briefly) until the change is complete.
bool GstCameraEngine::ChangeState(GstState state) {
    if (!pipeline_) return false;
    if (gst_element_set_state(pipeline_.get(), state) == GST_STATE_CHANGE_FAILURE) return false;
    return gst_element_get_state(pipeline_.get(), nullptr, nullptr, kStateChangeTimeout_ns) !=
           GST_STATE_CHANGE_FAILURE;
}

bool GstCameraEngine::Fail(QString* error, const QString& why) {
    if (error) *error = why;
    recording_ = false;  // nothing to finish: the file was never complete
    Stop();
    return false;
}

// Streaming thread: stores the newest frame and wakes the user-interface
// thread when no wake-up is pending.
void GstCameraEngine::HandOver(QImage frame) {
    if (slot_.Put(std::move(frame)))
        QMetaObject::invokeMethod(this, &GstCameraEngine::DeliverFrame, Qt::QueuedConnection);
    firstFrame_ = true;
}

// User-interface thread (default main context).
gboolean GstCameraEngine::OnPipelineMessage(GstBus*, GstMessage* msg, gpointer user) {
    auto* self = static_cast<GstCameraEngine*>(user);
    QString why;
    if (GST_MESSAGE_TYPE(msg) == GST_MESSAGE_ERROR) {
        why = ErrorText(msg);
    } else if (GST_MESSAGE_TYPE(msg) == GST_MESSAGE_EOS) {
        if (self->mode_ == Mode::Player) {
            emit self->EndOfFile();
            return G_SOURCE_CONTINUE;
        }
        why = QStringLiteral("end of stream");
    } else {
        return G_SOURCE_CONTINUE;
    }
    // An encoder that refuses the frames makes the source give up (its push
    // into the capture branch fails): a failure of the recording, not of
    // the camera.
    const bool captureFailed =
        self->recording_ && self->captureBin_ &&
        (gst_object_has_as_ancestor(GST_MESSAGE_SRC(msg), GST_OBJECT(self->captureBin_)) ||
         self->CaptureBranchRefused());
    self->pipelineWatch_ = 0;  // this watch ends with the callback
    // A recording branch that cannot write passes no end-of-stream on: what
    // it wrote stays as it is. Otherwise the file is completed.
    if (captureFailed) self->recording_ = false;
    self->Stop();
    if (captureFailed)
        emit self->RecordingFailed(why);
    else
        emit self->StreamFailed(why);
    return G_SOURCE_REMOVE;
}

std::unique_ptr<CameraEngine> CreateGstCameraEngine() { return std::make_unique<GstCameraEngine>(); }

}  // namespace mivo
