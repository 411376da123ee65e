// The camera session: devices, the live graph and the pictures taken from it.
#include "CameraSession.h"

#include "AviFrameReader.h"  // the player's reader, owned here
#include "CompressorProbe.h"
#include "ControlWriter.h"
#include "DiskSpaceWatch.h"
#include "FileTrash.h"
#include "OverlayMix.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace mivo {

namespace {
constexpr int kPreviewWidth = 640;
constexpr int kPreviewHeight = 480;

// The 640 x 480 format closest to the current one: same media type and pixel
// format first, then the same media type, then any.
std::optional<VideoFormat> PreviewFormat(const QList<VideoFormat>& formats, const std::optional<VideoFormat>& current) {
    std::optional<VideoFormat> best;
    int bestScore = -1;
    for (const VideoFormat& f : formats) {
        if (f.width != kPreviewWidth || f.height != kPreviewHeight) continue;
        int score = 0;
        if (current && f.mediaType == current->mediaType) score += 4;
        if (current && f.pixelFormat == current->pixelFormat) score += 2;
        if (current && f.fps_num * current->fps_den == current->fps_num * f.fps_den) score += 1;
        if (score > bestScore) {
            best = f;
            bestScore = score;
        }
    }
    return best;
}
}  // namespace

CameraSession::CameraSession(std::unique_ptr<CameraEngine> engine, QObject* parent)
    : QObject(parent), engine_(std::move(engine)), compressorProbes_(std::make_unique<CompressorProbes>()) {
    IdPairList = LoadIdPairTable(QCoreApplication::applicationDirPath() + QStringLiteral("/Sys"));
    CameraEngine* source = engine_.get();
    connect(source, &CameraEngine::DeviceAdded, this, [this](const CaptureDevice&) {
        emit DeviceArrived();
        emit DeviceNodesChanged();
    });
    connect(source, &CameraEngine::DeviceRemoved, this, &CameraSession::OnDeviceRemoved);
    connect(source, &CameraEngine::StreamFailed, this, &CameraSession::OnStreamFailed);
    connect(source, &CameraEngine::SnapshotButtonPressed, this, &CameraSession::OnSnapshotButton);
    // Queued: the engine tells while the graph is being built, and the
    // message waits until the connection is complete.
    connect(source, &CameraEngine::SnapshotButtonUnreadable, this, &CameraSession::OnSnapshotButtonUnreadable,
            Qt::QueuedConnection);
    connect(source, &CameraEngine::RecordingFailed, this, &CameraSession::OnRecordingFailed);
    connect(source, &CameraEngine::EndOfFile, this, &CameraSession::FilterGraphGraphComplete);
    // Connected after the handlers above, so the state has changed when it is told.
    connect(source, &CameraEngine::StreamFailed, this, &CameraSession::GraphStateChanged);
    connect(source, &CameraEngine::RecordingFailed, this, &CameraSession::GraphStateChanged);
    connect(source, &CameraEngine::EndOfFile, this, &CameraSession::GraphStateChanged);
    connect(source, &CameraEngine::DeviceAdded, this, &CameraSession::GraphStateChanged);
    connect(source, &CameraEngine::DeviceRemoved, this, &CameraSession::GraphStateChanged);
}

CameraSession::~CameraSession() {
    if (controls_) controls_->Watch(nullptr, nullptr);  // a hung write may keep the handle a while
    if (engine_) engine_->Stop();  // no frame arrives after this; a recording is completed
}

// ---- Devices
// ------------------------------------------------------------------------------

bool CameraSession::SearchDevice() { return SearchDevices(engine_->Devices(), IdPairList, Tables); }

QList<std::pair<QString, int>> CameraSession::DeviceMenuItems() const {
    QList<std::pair<QString, int>> items;
    for (int j : Tables.Accepted())
        items.append({Tables.FriendlyNameList[j] + QStringLiteral(" # ") + QString::number(j), j});
    return items;
}

void CameraSession::SetIdPairs(const QList<IdPair>& pairs) {
    IdPairList = pairs.mid(0, kMaxIdPairs);
    if (IdPairList.isEmpty()) IdPairList.append(CameraIdPair());
}

// ---- The live graph
// --------------------------------------------------------------------------

bool CameraSession::Connect() {
    GraphConnected = false;
    StopPreview();
    if (!BuildPreviewGraph() || !StartPreview()) {
        StopPreview();
        return false;
    }
    GraphConnected = true;
    OpenPropertyControls();
    return true;
}

bool CameraSession::Disconnect() {
    ClosePropertyControls();
    if (!GraphConnected) return false;
    StopPreview();
    ReleaseFrame();
    GraphConnected = false;
    return true;
}

bool CameraSession::StopPreview() {
    engine_->Stop();
    emit PreviewStopped();
    PreviewRunning = false;
    return true;
}

bool CameraSession::BuildPreviewGraph() {
    GraphBuilt = true;
    if (!engine_->SelectSource(Tables.SelectedDevice)) return false;
    // The chosen device must still be the one the last search listed there.
    if (Tables.SelectedDevice < Tables.DeviceCount &&
        engine_->SourcePath() != Tables.DevicePathList[Tables.SelectedDevice])
        return false;
    GetResolution();
    BuiltVideoWidth = measure_->VideoWidth;
    BuiltVideoHeight = measure_->VideoHeight;
    return true;
}

bool CameraSession::StartPreview() {
    const QList<VideoFormat> formats = engine_->SourceFormats();
    if (formats.isEmpty()) return false;
    const std::optional<VideoFormat> preview = PreviewFormat(formats, engine_->SourceFormat());
    if (!preview || !engine_->SetSourceFormat(*preview)) return false;
    MeasureContext& s = *measure_;
    s.VideoWidth = LiveVideoWidth = BuiltVideoWidth = FormatWidth = preview->width;
    s.VideoHeight = LiveVideoHeight = BuiltVideoHeight = FormatHeight = preview->height;
    return StartEngine(false);
}

bool CameraSession::StopGraph() {
    StopPreview();
    CompressorActive = false;
    GraphBuilt = true;
    return true;
}

bool CameraSession::BuilderGraph() {
    if (!GetResolution()) return false;
    MeasureContext& s = *measure_;
    if (s.VideoWidth != BuiltVideoWidth) {
        emit PictureSizeChanged();
        BuiltVideoWidth = s.VideoWidth;
        BuiltVideoHeight = s.VideoHeight;
        s.ScaleRedrawPending = true;
        s.ResizePending = true;
    }
    return true;
}

bool CameraSession::StartGraph() { return StartEngine(true); }

bool CameraSession::StartEngine(bool rebuilt) {
    QString reason;
    if (!engine_->Start(&reason)) return false;
    PreviewRunning = true;
    LiveView = true;
    RecordingOrPlaying = false;
    emit GraphStarted(rebuilt);
    Graph = GraphKind::Preview;
    ProbeCompressorsSoon();
    return true;
}

bool CameraSession::RestartPreview() { return StopGraph() && BuilderGraph() && StartGraph(); }

bool CameraSession::GetResolution() {
    const std::optional<VideoFormat> f = engine_->SourceFormat();
    if (!engine_->HasSource() || !f) return false;
    MeasureContext& s = *measure_;
    s.VideoWidth = LiveVideoWidth = FormatWidth = f->width;
    s.VideoHeight = LiveVideoHeight = FormatHeight = f->height;
    return true;
}

bool CameraSession::ReviveStoppedPreview(bool stillShown) {
    if (Graph == GraphKind::Preview && GraphConnected && engine_->State() == GraphState::Stopped && !stillShown)
        return RestartPreview();
    return true;
}

bool CameraSession::ResumeGraph() {
    if (engine_->Resume()) return true;
    emit MessageBoxRequested(QStringLiteral("CannotStartVideo_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"));
    return false;
}

std::optional<VideoFormat> CameraSession::CurrentVideoFormat() const {
    if (!engine_->HasSource()) return std::nullopt;
    return engine_->SourceFormat();
}

bool CameraSession::ApplyVideoFormat(const VideoFormat& format) {
    if (!GraphConnected) return false;
    StopGraph();
    if (!engine_->SetSourceFormat(format)) {
        BuilderGraph();
        return StartGraph() && false;
    }
    return BuilderGraph() && StartGraph();
}

// ---- Pictures
// --------------------------------------------------------------------------------

QImage CameraSession::GetStreamImage() const {
    if (!heldFrame_.isNull()) return heldFrame_;
    const std::uint64_t frame = engine_->GrabbedFrames();
    if (frame == 0) return {};
    if (frame != streamImageFrame_ || streamImage_.isNull()) {
        streamImage_ = engine_->GrabFrame();
        streamImageFrame_ = frame;
    }
    return streamImage_;
}

QImage CameraSession::ShownPicture(const QImage& frame) const {
    // Frames are grabbed as the camera or file delivers them; the video
    // widget shows them turned by FlipMode, and so does every picture taken.
    return frame.isNull() ? frame : FlipImage(frame, FlipMode);
}

bool CameraSession::Snapshot(QImage& bitmap, int combine) {
    // The renderer answers while recording or playing, and for the shown
    // picture; the live graph needs its source. With no frame yet there is
    // no picture to take: success would hand back the previous one.
    const bool rendererAnswers = RecordingOrPlaying || combine == 1;
    if (!rendererAnswers && (!GraphConnected || !engine_->HasSource())) return false;
    const QImage frame = GetStreamImage();
    if (frame.isNull()) return false;
    bitmap = ShownPicture(frame);
    if (combine == 1 && OverlayOnPicture) OverlayOnPicture(bitmap);
    return true;
}

bool CameraSession::DiscardFile(const QString& fileName, bool toTrash) {
    if (toTrash) return MoveFileToTrash(fileName);
    const QFileInfo info(fileName);
    return info.isFile() && QFile::remove(fileName);
}

// ---- Events
// ------------------------------------------------------------------------------------

void CameraSession::OnDeviceRemoved(const CaptureDevice& device) {
    if (PreviewRunning && engine_->HasSource() && device.devicePath == engine_->SourcePath()) {
        const QString reason = QStringLiteral("the camera was unplugged");
        const bool recording = Graph == GraphKind::Recording;
        StopPreview();  // completes a recording's file
        if (recording) {
            EndRecordingState();
            emit RecordingFailed(reason);
        }
        emit PreviewLost(reason);
    }
    emit DeviceNodesChanged();
    emit DeviceRemoveComplete();
}

// The still-trigger flow as far as the session goes; the main window's
// gallery timer saves StillButtonPicture and clears StillPending.
void CameraSession::OnSnapshotButton() {
    if (!LiveView) return;  // the player is open
    if (StillPending) return;  // one picture per gallery timer period
    if (!Snapshot(StillButtonPicture, StillButtonSource)) {
        // Nothing is pending, so the next press tries again.
        emit MessageBoxRequested(QStringLiteral("CannotSnapShot_MsgBox"), QStringLiteral("ErrorTitle_MsgBox"));
        return;
    }
    StillPending = true;
    emit StillButtonPressed();
}

// Once per session: a camera plugged in again, or connected again, has the
// same missing access rule, and the user has been told.
void CameraSession::OnSnapshotButtonUnreadable() {
    if (SnapshotButtonWarned) return;
    SnapshotButtonWarned = true;
    emit MessageBoxRequested(QStringLiteral("SnapshotButtonNoAccess_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"));
}

void CameraSession::OnStreamFailed(const QString& reason) {
    if (Graph == GraphKind::Player) {
        // The player's file broke off: it counts as its end.
        PlayerAtEnd = true;
        emit PlayerMenuChanged(true, false, false);
        return;
    }
    if (Graph == GraphKind::Recording) {
        EndRecordingState();
        SettleRecording(reason, false);  // finished as far as it could be
        emit RecordingFailed(reason);
    }
    emit PreviewStopped();
    PreviewRunning = false;
    emit PreviewLost(reason);
}

}  // namespace mivo
