#include "VideoCameraDS.h"

#include "FileTrash.h"

#include "AviFrameReader.h"  // the player's reader, owned here
#include "CameraState.h"
#include "CompressorDlg.h"
#include "CompressorProbe.h"
#include "OverlayMix.h"
#include "StillPicture.h"
#include "VideoFormatDlg.h"
#include "VideoSourceDlg.h"
#include "VideoWindow.h"

#include "PictureFiles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QSlider>
#include <QTimer>

#include <algorithm>

namespace mivo {

namespace {
constexpr int kPreviewWidth = 640;
constexpr int kPreviewHeight = 480;
constexpr int kTrackBarHeight = 12;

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

TVideoCameraDS::TVideoCameraDS(QWidget* parent) : TVideoCameraDS(parent, CreateGstCameraEngine()) {}

TVideoCameraDS::TVideoCameraDS(QWidget* parent, std::unique_ptr<CameraEngine> engine)
    : QWidget(parent), compressorProbes_(std::make_unique<CompressorProbes>()), engine_(std::move(engine)) {
    setObjectName(QStringLiteral("VideoCameraDS1"));
    VideoWindow = new TVideoWindow(this);
    StillImage = new TStretchImage(VideoWindow);
    StillImage->setObjectName(QStringLiteral("StillImage"));
    StillImage->hide();
    RulerImage = new TStretchImage(this);
    RulerImage->setObjectName(QStringLiteral("RulerImage"));
    RulerImage->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    RulerImage->hide();
    MeasureImage = new TStretchImage(this);
    MeasureImage->setObjectName(QStringLiteral("MeasureImage"));
    MeasureImage->hide();
    RulerImage->SetKeyed(true);
    MeasureImage->SetKeyed(true);
    // Measuring: one filter for the video window and the layers on it; the
    // rubber band of a three-point shape follows the mouse without a button.
    for (QWidget* w : {static_cast<QWidget*>(VideoWindow), static_cast<QWidget*>(StillImage),
                       static_cast<QWidget*>(RulerImage), static_cast<QWidget*>(MeasureImage)}) {
        w->installEventFilter(this);
        w->setMouseTracking(true);
    }
    resize(400, 300);
    PlayerMenu = new QMenu(this);
    PlayerMenu->setObjectName(QStringLiteral("PlayerMenu"));
    const char* const items[][2] = {{"PopupVideoPlay", "Play"}, {"PopupVideoPause", "Pause"},
                                    {"PopupVideoStop", "Stop"}, {"PopupVideoRePlay", "RePlay"},
                                    {"PopupVideoDash1", "-"},   {"PopupVideoExit", "Exit"}};
    for (int tag = 0; tag < 6; ++tag) {
        QAction* item = PlayerMenu->addAction(QString::fromLatin1(items[tag][1]));
        item->setObjectName(QString::fromLatin1(items[tag][0]));
        item->setData(tag);
        item->setSeparator(QLatin1String(items[tag][1]) == QLatin1String("-"));
    }
    // The player's items run the transport; Exit asks the main window to
    // leave the player, then empties the still picture.
    const QList<QAction*> menuItems = PlayerMenu->actions();
    menuItems[3]->setCheckable(true);
    connect(menuItems[0], &QAction::triggered, this, &TVideoCameraDS::VideoPlay);
    connect(menuItems[1], &QAction::triggered, this, &TVideoCameraDS::VideoPause);
    connect(menuItems[2], &QAction::triggered, this, &TVideoCameraDS::VideoStop);
    connect(menuItems[3], &QAction::triggered, this, &TVideoCameraDS::ReVideoPlay);
    connect(menuItems[5], &QAction::triggered, this, [this] {
        emit PlayerExitRequested();
        StillImage->SetPicture({});
    });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (CamState().PlayerOpen) PlayerMenu->popup(mapToGlobal(at));
    });
    PlayerTrackBar = new QSlider(Qt::Horizontal, this);
    PlayerTrackBar->setObjectName(QStringLiteral("PlayerTrackBar"));
    PlayerTrackBar->setTickPosition(QSlider::TicksBelow);
    PlayerTrackBar->hide();
    connect(PlayerTrackBar, &QSlider::sliderPressed, this, &TVideoCameraDS::PlayerTrackBarPressed);
    connect(PlayerTrackBar, &QSlider::valueChanged, this, &TVideoCameraDS::PlayerTrackBarChange);
    connect(PlayerTrackBar, &QSlider::sliderReleased, this, &TVideoCameraDS::PlayerTrackBarReleased);
    trackTimer_ = new QTimer(this);
    trackTimer_->setInterval(100);
    connect(trackTimer_, &QTimer::timeout, this, &TVideoCameraDS::UpdateTrackBar);
    IdPairList = LoadIdPairTable(QCoreApplication::applicationDirPath() + QStringLiteral("/Sys"));

    LayoutLayers();
    connect(engine_.get(), &CameraEngine::FrameArrived, this, &TVideoCameraDS::OnFrameArrived);
    connect(engine_.get(), &CameraEngine::DeviceAdded, this, [this](const CaptureDevice&) {
        emit DeviceArrived();
        emit DeviceNodesChanged();
    });
    connect(engine_.get(), &CameraEngine::DeviceRemoved, this, &TVideoCameraDS::OnDeviceRemoved);
    connect(engine_.get(), &CameraEngine::StreamFailed, this, &TVideoCameraDS::OnStreamFailed);
    connect(engine_.get(), &CameraEngine::SnapshotButtonPressed, this, &TVideoCameraDS::OnSnapshotButton);
    // Queued: the engine tells while the graph is being built, and the
    // message waits until the connection is complete.
    connect(engine_.get(), &CameraEngine::SnapshotButtonUnreadable, this, &TVideoCameraDS::OnSnapshotButtonUnreadable,
            Qt::QueuedConnection);
    connect(engine_.get(), &CameraEngine::RecordingFailed, this, &TVideoCameraDS::OnRecordingFailed);
    connect(engine_.get(), &CameraEngine::EndOfFile, this, &TVideoCameraDS::FilterGraphGraphComplete);
    // Connected after the handlers above, so the state has changed when it is told.
    CameraEngine* source = engine_.get();
    connect(source, &CameraEngine::StreamFailed, this, &TVideoCameraDS::GraphStateChanged);
    connect(source, &CameraEngine::RecordingFailed, this, &TVideoCameraDS::GraphStateChanged);
    connect(source, &CameraEngine::EndOfFile, this, &TVideoCameraDS::GraphStateChanged);
    connect(source, &CameraEngine::DeviceAdded, this, &TVideoCameraDS::GraphStateChanged);
    connect(source, &CameraEngine::DeviceRemoved, this, &TVideoCameraDS::GraphStateChanged);
    for (int i = 0; i < 4; ++i) connect(menuItems[i], &QAction::triggered, this, &TVideoCameraDS::GraphStateChanged);
    Initial();
    engine_->StartDeviceMonitor();
}

TVideoCameraDS::~TVideoCameraDS() {
    if (controls_) controls_->Watch(nullptr, nullptr);  // a hung write may keep the handle a while
    if (engine_) engine_->Stop();  // no frame arrives after this; a recording is completed
}

void TVideoCameraDS::Initial() {
    CamState().UseCompressor = false;
    CamState().RecordArmed = false;
    CamState().PreviewRunning = false;
}

void TVideoCameraDS::DeleteTSysDevEnum() { engine_->Stop(); }

void TVideoCameraDS::SetTFilterGraphToFalse() { engine_->Stop(); }

// ---- Device search
// ------------------------------------------------------------

bool TVideoCameraDS::SearchDevice() { return SearchDevices(engine_->Devices(), IdPairList, Tables); }

bool TVideoCameraDS::ReSerachDevice() { return SearchDevice(); }

void TVideoCameraDS::GetDeviceIndexName(std::array<QString, kMaxDevices>& names,
                                        std::array<int, kMaxDevices>& indices) const {
    names = Tables.FriendlyNameList;
    indices = Tables.MatchedDevices;
}

QList<std::pair<QString, int>> TVideoCameraDS::DeviceMenuItems() const {
    QList<std::pair<QString, int>> items;
    for (int j : Tables.Accepted())
        items.append({Tables.FriendlyNameList[j] + QStringLiteral(" # ") + QString::number(j), j});
    return items;
}

void TVideoCameraDS::SetIdPairs(const QList<IdPair>& pairs) {
    IdPairList = pairs.mid(0, kMaxIdPairs);
    if (IdPairList.isEmpty()) IdPairList.append(CameraIdPair());
}

// ---- Live preview
// ---------------------------------------------------------------

bool TVideoCameraDS::DeviceConnect() {
    GraphConnected = false;
    StopPreview();
    if (!BuildPreviewGraph() || !StartPreview()) {
        StopPreview();
        return false;
    }
    CaclculateScreenSize();
    EntryMeasurementMode();
    GraphConnected = true;
    OpenPropertyControls();
    return true;
}

void TVideoCameraDS::DeviceDisConnect() {
    ExitMeasurementMode();
    ClosePropertyControls();
    if (!GraphConnected) return;
    StopPreview();
    // The overlay belongs to the renderer of this connection; the next one
    // starts without marks.
    VMRBitmap_Clear();
    GraphConnected = false;
}

bool TVideoCameraDS::StopPreview() {
    engine_->Stop();
    VideoWindow->SetFrame({});
    CamState().PreviewRunning = false;
    return true;
}

bool TVideoCameraDS::BuildPreviewGraph() {
    VmrMode = true;
    if (!engine_->SelectSource(Tables.SelectedDevice)) return false;
    // The chosen device must still be the one the last search listed there.
    if (Tables.SelectedDevice < Tables.DeviceCount &&
        engine_->SourcePath() != Tables.DevicePathList[Tables.SelectedDevice])
        return false;
    GetResolution();
    CamState().BuiltVideoWidth = measure_.VideoWidth;
    CamState().BuiltVideoHeight = measure_.VideoHeight;
    return true;
}

bool TVideoCameraDS::StartPreview() {
    const QList<VideoFormat> formats = engine_->SourceFormats();
    if (formats.isEmpty()) return false;
    const std::optional<VideoFormat> preview = PreviewFormat(formats, engine_->SourceFormat());
    if (!preview || !engine_->SetSourceFormat(*preview)) return false;
    auto& s = CamState();
    measure_.VideoWidth = s.LiveVideoWidth = s.BuiltVideoWidth = s.FormatWidth = preview->width;
    measure_.VideoHeight = s.LiveVideoHeight = s.BuiltVideoHeight = s.FormatHeight = preview->height;
    QString reason;
    if (!engine_->Start(&reason)) return false;
    s.PreviewRunning = true;
    LiveView = true;
    RecordingOrPlaying = false;
    SetFlipMode(FlipMode);
    GraphKind = 0;
    ProbeCompressorsSoon();
    return true;
}

bool TVideoCameraDS::StopGraph() {
    StopPreview();
    CompressorActive = false;
    VmrMode = true;
    return true;
}

bool TVideoCameraDS::BuilderGraph() {
    if (!GetResolution()) return false;
    auto& s = CamState();
    if (measure_.VideoWidth != s.BuiltVideoWidth) {
        ClearData();
        s.BuiltVideoWidth = measure_.VideoWidth;
        s.BuiltVideoHeight = measure_.VideoHeight;
        measure_.ScaleRedrawPending = true;
        measure_.ResizePending = true;
    }
    return true;
}

bool TVideoCameraDS::StartGraph() {
    QString reason;
    if (!engine_->Start(&reason)) return false;
    CamState().PreviewRunning = true;
    LiveView = true;
    RecordingOrPlaying = false;
    SetFlipMode(FlipMode);
    // A new picture size needs new rulers, but only where they are shown.
    if (measure_.ScaleRedrawPending) {
        if (RulerToolBarVisible && RulerToolBarVisible()) StartDrawScale(2);
        measure_.ScaleRedrawPending = false;
    }
    GraphKind = 0;
    ProbeCompressorsSoon();
    return true;
}

bool TVideoCameraDS::GetResolution() {
    const std::optional<VideoFormat> f = engine_->SourceFormat();
    if (!engine_->HasSource() || !f) return false;
    auto& s = CamState();
    measure_.VideoWidth = s.LiveVideoWidth = s.FormatWidth = f->width;
    measure_.VideoHeight = s.LiveVideoHeight = s.FormatHeight = f->height;
    return true;
}

QList<VideoFormat> TVideoCameraDS::GetVideoFormats() const { return engine_->SourceFormats(); }

std::optional<VideoFormat> TVideoCameraDS::CurrentVideoFormat() const {
    if (!engine_->HasSource()) return std::nullopt;
    return engine_->SourceFormat();
}

bool TVideoCameraDS::ApplyVideoFormat(const VideoFormat& format) {
    if (!GraphConnected) return false;
    StopGraph();
    if (!engine_->SetSourceFormat(format)) {
        BuilderGraph();
        return StartGraph() && false;
    }
    return BuilderGraph() && StartGraph();
}

bool TVideoCameraDS::VideoFormatDlg() {
    if (!GraphConnected || !engine_->HasSource()) return false;
    StopGraph();
    TVideoFormatDlg dlg(OwnerWindow ? OwnerWindow : this, engine_->SourceFormats(), engine_->SourceFormat());
    if (dlg.Run()) engine_->SetSourceFormat(*dlg.Chosen());
    return BuilderGraph() && StartGraph();
}

void TVideoCameraDS::ResizeVideoWindow(int width, int height) {
    measure_.PreviousWidth = this->width();
    measure_.PreviousHeight = this->height();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize avail = screen ? screen->size() : QSize(width, height);
    if (avail.width() < width || avail.height() < height) {
        alignedToParent_ = true;
        if (parentWidget()) {
            parentWidget()->installEventFilter(this);
            setGeometry(parentWidget()->rect());
        }
    } else {
        if (alignedToParent_ && parentWidget()) parentWidget()->removeEventFilter(this);
        alignedToParent_ = false;
        resize(width, height);
    }
}

bool TVideoCameraDS::eventFilter(QObject* watched, QEvent* event) {
    if (MouseFilter(watched, event)) return true;
    if (alignedToParent_ && watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

bool TVideoCameraDS::SetFlipMode(int mode) {
    if (!IsFlipMode(mode)) return false;
    // A frozen or paused frame on show turns with the live picture. Each
    // turn undoes itself, so turning back and then on gives the new mode.
    if (stillIsShownFrame_ && mode != FlipMode && !StillImage->Picture().isNull())
        StillImage->SetPicture(FlipImage(FlipImage(StillImage->Picture(), FlipMode), mode));
    FlipMode = mode;
    VideoWindow->SetFlipMode(mode);
    return true;
}

bool TVideoCameraDS::VMR9RepaintVideoAtWindowless() {
    if (!VmrMode) return true;
    VideoWindow->update();
    // A preview whose graph died is rebuilt; recording and player graphs are not.
    if (GraphKind == 0 && GraphConnected && engine_->State() == GraphState::Stopped && !Frozen)
        return StopGraph() && BuilderGraph() && StartGraph();
    return true;
}

bool TVideoCameraDS::CheckFilterGraphIsPlay() {
    if (engine_->Resume()) return true;
    emit MessageBoxRequested(QStringLiteral("CannotStartVideo_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"));
    return false;
}

bool TVideoCameraDS::FilterGraph_Pause(bool fromFile, const QString& fileName) {
    VMRBitmap_Clear();
    engine_->Pause();
    QImage picture = StillImage->Picture();
    if (!fromFile) {
        const QImage shown = ShownPicture(GetStreamImage());  // frozen as the user saw it
        if (shown.isNull()) {
            engine_->Resume();
            return false;
        }
        picture = shown;
    } else if (LoadStillPicture(fileName, picture) == StillLoad::Failed) {
        engine_->Resume();
        return false;
    }
    StillImage->SetPicture(picture);
    stillIsShownFrame_ = !fromFile;
    measure_.SetPicture(picture.size());
    Frozen = true;
    StillImage->show();
    MeasureImage->show();
    RulerImage->show();
    RulerImage->setParent(VideoWindow);
    MeasureImage->setParent(VideoWindow);
    LayoutLayers();
    ClearData();
    StillImage->raise();
    RulerImage->raise();
    MeasureImage->raise();
    RulerImage->show();
    MeasureImage->show();
    return true;
}

bool TVideoCameraDS::FilterGraph_Play() {
    StillImage->hide();
    stillIsShownFrame_ = false;
    MeasureImage->hide();
    RulerImage->setParent(this);
    MeasureImage->setParent(this);
    LayoutLayers();
    measure_.SetPicture({CamState().LiveVideoWidth, CamState().LiveVideoHeight});
    Frozen = false;
    if (engine_->State() != GraphState::Running) engine_->Resume();
    ClearData();
    return engine_->State() == GraphState::Running;
}

int TVideoCameraDS::GetFilterGraphState() const { return static_cast<int>(engine_->State()); }

// ---- Hooks
// ------------------------------------------------------------------------

void TVideoCameraDS::EntryMeasurementMode() {
    MeasureBackground = QImage(size(), QImage::Format_BGR888);
    MeasureBackground.fill(Qt::white);
}

void TVideoCameraDS::ExitMeasurementMode() { MeasureBackground = QImage(); }

// ---- Overlay and picture
// --------------------------------------------------------------

void TVideoCameraDS::SetOverlay(const QImage& bitmap, float opacity) { VideoWindow->SetOverlay(bitmap, opacity); }

QImage TVideoCameraDS::GetStreamImage() const {
    const std::uint64_t frame = engine_->GrabbedFrames();
    if (frame == 0) return {};
    if (frame != streamImageFrame_ || streamImage_.isNull()) {
        streamImage_ = engine_->GrabFrame();
        streamImageFrame_ = frame;
    }
    return streamImage_;
}

bool TVideoCameraDS::GetStreamImage(QImage& target) const {
    const QImage image = GetStreamImage();
    if (!image.isNull()) target = image;
    return true;
}

bool TVideoCameraDS::VideoSnapShot(QImage& bitmap, int combine, int /*layout*/) {
    // The renderer answers while recording or playing, and for the shown
    // picture; the live graph needs its source. With no frame yet there is
    // no picture to take: success would hand back the previous one.
    const bool rendererAnswers = RecordingOrPlaying || combine == 1;
    if (!rendererAnswers && (!GraphConnected || !engine_->HasSource())) return false;
    const QImage frame = GetStreamImage();
    if (frame.isNull()) return false;
    bitmap = ShownPicture(frame);
    if (combine == 1) {
        MixOverlay(bitmap, VideoWindow->OverlayBitmap(), VideoWindow->OverlayOpacity(), VideoWindow->OverlayKey());
    }
    return true;
}

QImage TVideoCameraDS::ShownPicture(const QImage& frame) const {
    // Frames are grabbed as the camera or file delivers them; the video
    // widget shows them turned by FlipMode, and so does every picture taken.
    return frame.isNull() ? frame : FlipImage(frame, FlipMode);
}

void TVideoCameraDS::SetCompressionQ(int quality) { JpegQuality = std::clamp(quality, 1, 100); }

bool TVideoCameraDS::SaveBmpFile(const QString& fileName, const QImage& bitmap, QString* error) const {
    return ::mivo::SaveBmpFile(fileName, bitmap, error);
}

bool TVideoCameraDS::SaveJpgFile(const QString& fileName, const QImage& bitmap, QString* error) const {
    return ::mivo::SaveJpgFile(fileName, bitmap, JpegQuality, error);
}

bool TVideoCameraDS::DeleteFileA(const QString& fileName, bool toRecycleBin) {
    if (toRecycleBin) return MoveFileToTrash(fileName);
    const QFileInfo info(fileName);
    return info.isFile() && QFile::remove(fileName);
}

// ---- Events
// -----------------------------------------------------------------------------

void TVideoCameraDS::OnFrameArrived() {
    std::optional<QImage> frame = engine_->Frames().Take();
    if (!frame || Frozen) return;
    VideoWindow->SetFrame(*frame);
}

void TVideoCameraDS::OnDeviceRemoved(const CaptureDevice& device) {
    if (CamState().PreviewRunning && engine_->HasSource() && device.devicePath == engine_->SourcePath()) {
        const QString reason = QStringLiteral("the camera was unplugged");
        const bool recording = GraphKind == 1;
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

// The still-trigger flow as far as the component goes; the main window's
// gallery timer saves StillButtonPicture and clears StillPending.
void TVideoCameraDS::OnSnapshotButton() {
    if (!LiveView) return;  // the player is open
    auto& s = CamState();
    if (s.StillPending) return;  // one picture per gallery timer period
    if (!VideoSnapShot(StillButtonPicture, StillButtonSource, 0)) {
        // Nothing is pending, so the next press tries again.
        emit MessageBoxRequested(QStringLiteral("CannotSnapShot_MsgBox"), QStringLiteral("ErrorTitle_MsgBox"));
        return;
    }
    s.StillPending = true;
    emit StillButtonPressed();
}

// Once per component: a camera plugged in again, or connected again, has the
// same missing access rule, and the user has been told.
void TVideoCameraDS::OnSnapshotButtonUnreadable() {
    if (SnapshotButtonWarned) return;
    SnapshotButtonWarned = true;
    emit MessageBoxRequested(QStringLiteral("SnapshotButtonNoAccess_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"));
}

void TVideoCameraDS::OnStreamFailed(const QString& reason) {
    if (GraphKind == 2) {
        // The player's file broke off: it counts as its end.
        PlayerAtEnd = true;
        SetPlayerMenu(true, false, false);
        return;
    }
    if (GraphKind == 1) {
        EndRecordingState();
        SettleRecording(reason, false);  // finished as far as it could be
        emit RecordingFailed(reason);
    }
    VideoWindow->SetFrame({});
    CamState().PreviewRunning = false;
    emit PreviewLost(reason);
}

void TVideoCameraDS::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutLayers();
    ChangeWindows();
}

void TVideoCameraDS::LayoutLayers() {
    VideoWindow->setGeometry(rect());
    // The display frames are scaled to the video widget inside the graph.
    engine_->SetDisplaySize(VideoWindow->size() * VideoWindow->devicePixelRatioF());
    StillImage->setGeometry(VideoWindow->rect());
    RulerImage->setGeometry(rect());
    MeasureImage->setGeometry(rect());
    if (PlayerTrackBar) {
        PlayerTrackBar->setGeometry(0, height() - kTrackBarHeight, width(), kTrackBarHeight);
        PlayerTrackBar->raise();
    }
}

// ---- Recording
// ------------------------------------------------------------------------------

bool TVideoCameraDS::FindCompressFilters() {
    auto& s = CamState();
    s.UseCompressor = CompressorIndex > 0;
    return s.UseCompressor;
}

bool TVideoCameraDS::VideoCaptureAvi(const QString& fileName) {
    LastRecordingError.clear();
    if (!GraphConnected) {
        LastRecordingError = QStringLiteral("no camera is connected");
        return false;
    }
    // The compressor's settings are asked for while the preview still runs:
    // Cancel leaves everything as it was and starts nothing.
    RecordingCancelled = false;
    if (CompressorIndex > 0) {
        const QList<VideoCompressor> all = VideoCompressors();
        if (CompressorIndex - 1 < all.size() && !CompressorConfigDlg(all[CompressorIndex - 1])) {
            RecordingCancelled = true;
            LastRecordingError = QStringLiteral("the compressor's settings were cancelled");
            return false;
        }
    }
    if (!StopCapture()) return false;
    if (!BuildCaptureGraph(fileName)) {
        FailCapture();
        return false;
    }
    if (CamState().UseCompressor) request_.encoderSettings = CompressorSettings.value(CompressorFilter);
    return StartCapture();
}

bool TVideoCameraDS::StopCapture() {
    auto& s = CamState();
    if (s.RecordArmed) {
        LastRecordingError = QStringLiteral("a recording is being prepared");
        return false;
    }
    engine_->Stop();  // the last frame stays shown until the new graph runs
    s.PreviewRunning = false;
    VideoWindow->update();
    VmrMode = true;
    CompressorFilter.clear();
    if (FindCompressFilters()) {
        const QList<VideoCompressor> all = VideoCompressors();
        if (CompressorIndex - 1 < all.size()) CompressorFilter = all[CompressorIndex - 1].factoryName;
    }
    s.RecordArmed = true;
    return true;
}

bool TVideoCameraDS::BuildCaptureGraph(const QString& fileName) {
    request_ = RecordingRequest{fileName, CompressorFilter, {}};
    if (CamState().UseCompressor && CompressorFilter.isEmpty()) {
        LastRecordingError = QStringLiteral("compressor %1 is not installed").arg(CompressorIndex);
        return false;
    }
    // The output must be creatable; the probe leaves nothing behind.
    const bool existed = QFileInfo::exists(fileName);
    QFile file(fileName);
    if (fileName.isEmpty() || QFileInfo(fileName).isDir() || !file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        LastRecordingError = QStringLiteral("the file %1 cannot be written").arg(fileName);
        return false;
    }
    file.close();
    if (!existed) file.remove();
    return true;
}

bool TVideoCameraDS::StartCapture() {
    auto& s = CamState();
    if (!s.RecordArmed) return false;
    QString why;
    if (!engine_->StartRecording(request_, &why)) {
        LastRecordingError = why;
        FailCapture();
        return false;
    }
    s.RecordArmed = false;
    s.PreviewRunning = true;
    LiveView = true;
    RecordingOrPlaying = true;
    CompressorActive = s.UseCompressor;
    SetFlipMode(FlipMode);
    GraphKind = 1;
    if (!diskWatch_) {
        diskWatch_ = new DiskSpaceWatch([this] { return std::int64_t(engine_->Recorded().written); }, this);
        connect(diskWatch_, &DiskSpaceWatch::NearlyFull, this, &TVideoCameraDS::OnDiskNearlyFull);
    }
    diskWatch_->Start(request_.fileName, ExpectedRecordingRate_bytes(), FormatFramesPerSecond());
    return true;
}

double TVideoCameraDS::FormatFramesPerSecond() const {
    const std::optional<VideoFormat> f = engine_->SourceFormat();
    return f && f->fps_num > 0 && f->fps_den > 0 ? double(f->fps_num) / f->fps_den : 30.0;
}

double TVideoCameraDS::ExpectedRecordingRate_bytes() const {
    const std::optional<VideoFormat> f = engine_->SourceFormat();
    // Compressed frames: unknown until measured.
    if (!f || CamState().UseCompressor || f->mediaType != QLatin1String("video/x-raw")) return 0;
    static const QMap<QString, double> bytesPerPixel{
        {QStringLiteral("GRAY8"), 1}, {QStringLiteral("I420"), 1.5}, {QStringLiteral("NV12"), 1.5},
        {QStringLiteral("BGR"), 3},   {QStringLiteral("BGRx"), 4},   {QStringLiteral("BGRA"), 4}};
    return double(f->width) * f->height * bytesPerPixel.value(f->pixelFormat, 2.0) * FormatFramesPerSecond();
}

bool TVideoCameraDS::FailCapture() {
    auto& s = CamState();
    if (s.UseCompressor) CompressorActive = true;  // the next StopGraph drops it
    s.RecordArmed = false;
    if (GraphConnected && StopGraph() && BuilderGraph() && StartGraph()) {
        RecordingOrPlaying = false;
        return true;
    }
    return false;
}

bool TVideoCameraDS::VideoCaptureAviStop() {
    if (!GraphConnected) return false;
    const bool recording = engine_->IsRecording();
    const bool finished = !recording || engine_->StopRecording();
    EndRecordingState();
    if (recording) SettleRecording(finished ? QString() : QStringLiteral("it was not finished in time"), false);
    return StopGraph() && BuilderGraph() && StartGraph() && finished;
}

bool TVideoCameraDS::IsRecording() const { return GraphKind == 1 && engine_->IsRecording(); }

void TVideoCameraDS::EndRecordingState() {
    if (diskWatch_) diskWatch_->Stop();
    if (GraphKind == 1) GraphKind = 0;
    RecordingOrPlaying = false;
    CompressorActive = false;
}

void TVideoCameraDS::OnRecordingFailed(const QString& reason) {
    if (GraphKind != 1) return;
    EndRecordingState();
    CamState().PreviewRunning = false;
    SettleRecording(reason, true);
    emit RecordingFailed(reason);
    if (GraphConnected && !(StopGraph() && BuilderGraph() && StartGraph())) {
        StopPreview();
        emit PreviewLost(reason);
    }
}

void TVideoCameraDS::ProbeCompressorsSoon() {
    // The delay keeps the trials off a start-up that is busy enough already.
    QTimer::singleShot(3000, this, [this] {
        const std::optional<VideoFormat> format = engine_->SourceFormat();
        if (GraphConnected && format) compressorProbes_->Start(*format);
    });
}

QStringList TVideoCameraDS::RecordingCompressorNames() {
    const QList<VideoCompressor> all = VideoCompressors();
    QList<bool> records;
    if (const std::optional<VideoFormat> format = engine_->SourceFormat()) {
        // Usually known already; otherwise the trials take a second or two.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        records = compressorProbes_->Recording(*format);
        QGuiApplication::restoreOverrideCursor();
    }
    QStringList names;
    for (int i = 0; i < all.size(); ++i) {
        const bool listed = records.isEmpty() || records.value(i);  // untried: as before
        names << (listed ? all[i].longName : QString());
    }
    return names;
}

bool TVideoCameraDS::VideoCompressDlg() {
    if (!compressorDlg_)
        compressorDlg_ = new TCompressorFilterDlg(OwnerWindow ? OwnerWindow : this,
                                                  [this] { return RecordingCompressorNames(); });
    const int before = CompressorIndex;
    SetCompressorIndex(compressorDlg_->Execute(CompressorIndex));
    return CompressorIndex != before;
}

bool TVideoCameraDS::CompressorConfigDlg(const VideoCompressor& compressor) {
    const QList<EncoderProperty> properties =
        UserEncoderOptions(compressor.factoryName, EncoderProperties(compressor.factoryName));
    if (properties.isEmpty()) return true;
    TCompressorConfigDlg dlg(OwnerWindow ? OwnerWindow : this, compressor.longName, properties,
                             CompressorSettings.value(compressor.factoryName));
    if (!dlg.Run()) return false;
    CompressorSettings[compressor.factoryName] = dlg.Settings();
    return true;
}

}  // namespace mivo
