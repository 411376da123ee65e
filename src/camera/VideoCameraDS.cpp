/*
 * A widget over a CameraSession that shows the live picture and stacks three picture layers on it
 * (still, ruler, measure), plus the player's popup menu and position bar. The constructor builds
 * the widgets, then FollowSession routes the session's and engine's signals to this widget's slots
 * and fills the session's hooks. Frames go from the engine's queue to VideoWindow unless Frozen.
 * FilterGraph_Pause freezes by showing StillImage over the video and moving the ruler and measure
 * layers into VideoWindow; FilterGraph_Play undoes it. Most operations call the session and then
 * adjust what the widget shows.
 */
#include "VideoCameraDS.h"

#include "CompressorDlg.h"
#include "OverlayMix.h"
#include "StillPicture.h"
#include "VideoFormatDlg.h"
#include "VideoSourceDlg.h"
#include "VideoWindow.h"

#include "PictureFiles.h"

#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QSlider>
#include <QTimer>

#include <algorithm>

namespace mivo {

namespace {
// Height in pixels of the player's position bar, laid along the bottom edge by LayoutLayers.
constexpr int kTrackBarHeight = 12;
}  // namespace

TVideoCameraDS::TVideoCameraDS(QWidget* parent) : TVideoCameraDS(parent, CreateGstCameraEngine()) {}

TVideoCameraDS::TVideoCameraDS(QWidget* parent, std::unique_ptr<CameraEngine> engine)
    : QWidget(parent), session_(new CameraSession(std::move(engine), this)) {
    setObjectName(QStringLiteral("VideoCameraDS1"));
    session_->SetMeasure(&measure_);
    VideoWindow = new TVideoWindow(this);
    // StillImage is a child of VideoWindow so it covers the video; the ruler and measure layers
    // start as children of this widget and move into VideoWindow only while a picture is frozen.
    StillImage = new TStretchImage(VideoWindow);
    StillImage->setObjectName(QStringLiteral("StillImage"));
    StillImage->hide();
    RulerImage = new TStretchImage(this);
    RulerImage->setObjectName(QStringLiteral("RulerImage"));
    // The ruler layer keeps receiving mouse events, so the event filter installed below sees
    // clicks on it.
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
    // Object name and caption for each item; the caption "-" marks the separator. The row index
    // becomes the item's tag in its data.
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
    // Index 3 is RePlay, a toggle; index 4 is the separator and gets no slot.
    menuItems[3]->setCheckable(true);
    connect(menuItems[0], &QAction::triggered, this, &TVideoCameraDS::VideoPlay);
    connect(menuItems[1], &QAction::triggered, this, &TVideoCameraDS::VideoPause);
    connect(menuItems[2], &QAction::triggered, this, &TVideoCameraDS::VideoStop);
    connect(menuItems[3], &QAction::triggered, this, &TVideoCameraDS::ReVideoPlay);
    connect(menuItems[5], &QAction::triggered, this, [this] {
        emit PlayerExitRequested();
        StillImage->SetPicture({});
    });
    // The popup opens only while the session reports an open player.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (session_->PlayerOpen) PlayerMenu->popup(mapToGlobal(at));
    });
    PlayerTrackBar = new QSlider(Qt::Horizontal, this);
    PlayerTrackBar->setObjectName(QStringLiteral("PlayerTrackBar"));
    PlayerTrackBar->setTickPosition(QSlider::TicksBelow);
    PlayerTrackBar->hide();
    connect(PlayerTrackBar, &QSlider::sliderPressed, this, &TVideoCameraDS::PlayerTrackBarPressed);
    connect(PlayerTrackBar, &QSlider::valueChanged, this, &TVideoCameraDS::PlayerTrackBarChange);
    connect(PlayerTrackBar, &QSlider::sliderReleased, this, &TVideoCameraDS::PlayerTrackBarReleased);
    // A 100 ms timer drives UpdateTrackBar; nothing shown here starts it.
    trackTimer_ = new QTimer(this);
    trackTimer_->setInterval(100);
    connect(trackTimer_, &QTimer::timeout, this, &TVideoCameraDS::UpdateTrackBar);

    LayoutLayers();
    FollowSession();
    // Connected after the items' own slots, so Qt calls GraphStateChanged after the transport step
    // has run.
    for (int i = 0; i < 4; ++i) connect(menuItems[i], &QAction::triggered, this, &TVideoCameraDS::GraphStateChanged);
    Initial();
    // The device monitor starts last, so every device signal finds its connections already made.
    session_->StartDeviceMonitor();
}

TVideoCameraDS::~TVideoCameraDS() {
    // Stopped while the widget is whole: no frame arrives after this and a
    // recording is completed. The session goes with the children.
    session_->Engine().Stop();
    // Disconnected so signals emitted while the children, the session among them, are torn down
    // never reach this partly destroyed widget.
    session_->disconnect(this);
    session_->Engine().disconnect(this);
}

void TVideoCameraDS::FollowSession() {
    CameraSession* s = session_;
    connect(&s->Engine(), &CameraEngine::FrameArrived, this, &TVideoCameraDS::OnFrameArrived);
    connect(s, &CameraSession::DeviceArrived, this, &TVideoCameraDS::DeviceArrived);
    connect(s, &CameraSession::DeviceNodesChanged, this, &TVideoCameraDS::DeviceNodesChanged);
    connect(s, &CameraSession::DeviceRemoveComplete, this, &TVideoCameraDS::DeviceRemoveComplete);
    connect(s, &CameraSession::PreviewLost, this, &TVideoCameraDS::PreviewLost);
    connect(s, &CameraSession::StillButtonPressed, this, &TVideoCameraDS::StillButtonPressed);
    connect(s, &CameraSession::MessageBoxRequested, this, &TVideoCameraDS::MessageBoxRequested);
    connect(s, &CameraSession::RecordingFailed, this, &TVideoCameraDS::RecordingFailed);
    connect(s, &CameraSession::RecordingMessage, this, &TVideoCameraDS::RecordingMessage);
    connect(s, &CameraSession::GraphStateChanged, this, &TVideoCameraDS::GraphStateChanged);
    connect(s, &CameraSession::PropertyRefused, this, &TVideoCameraDS::PropertyRefused);
    connect(s, &CameraSession::ExposureModeChanged, this, &TVideoCameraDS::ExposureModeChanged);
    connect(s, &CameraSession::PreviewStopped, this, [this] { VideoWindow->SetFrame({}); });
    connect(s, &CameraSession::GraphStarted, this, &TVideoCameraDS::OnGraphStarted);
    connect(s, &CameraSession::PictureSizeChanged, this, &TVideoCameraDS::ClearData);
    connect(s, &CameraSession::PlayerMenuChanged, this, &TVideoCameraDS::SetPlayerMenu);
    connect(s, &CameraSession::PlayerMoved, this, &TVideoCameraDS::UpdateTrackBar);
    connect(s, &CameraSession::PlayerStill, this, &TVideoCameraDS::ShowPlayerStill);
    connect(s, &CameraSession::PropertyShown, this, &TVideoCameraDS::OnPropertyShown);
    connect(s, &CameraSession::ControlChanged, this, [this](const ControlChange& change) {
        if (sourceDlg_) sourceDlg_->Follow(change);
    });
    connect(s, &CameraSession::ControlsClosing, this, [this] {
        if (sourceDlg_) sourceDlg_->reject();
        bars_.clear();
    });
    // The session calls this to mix the video window's overlay bitmap into a picture in place, at
    // the window's opacity and key colour.
    s->OverlayOnPicture = [this](QImage& picture) {
        MixOverlay(picture, VideoWindow->OverlayBitmap(), VideoWindow->OverlayOpacity(), VideoWindow->OverlayKey());
    };
    s->ConfirmCompressorSettings = [this](const VideoCompressor& c) { return CompressorConfigDlg(c); };
    // True only while the bar set up for that property is being dragged; a bar that was deleted
    // leaves a null QPointer and counts as not held.
    s->PropertyHeld = [this](int property) {
        const auto it = bars_.find(property);
        return it != bars_.end() && it->second && it->second->isSliderDown();
    };
}

void TVideoCameraDS::OnGraphStarted(bool rebuilt) {
    SetFlipMode(session_->FlipMode);
    // A new picture size needs new rulers, but only where they are shown.
    if (rebuilt && measure_.ScaleRedrawPending) {
        // With RulerToolBarVisible unset the rulers are not redrawn, yet the pending flag is still
        // cleared below, so the request is dropped.
        if (RulerToolBarVisible && RulerToolBarVisible()) StartDrawScale(2);
        measure_.ScaleRedrawPending = false;
    }
}

void TVideoCameraDS::Initial() {
    session_->UseCompressor = false;
    session_->RecordArmed = false;
    session_->PreviewRunning = false;
}

// Both teardown entry points only stop the engine; the session and its tables stay.
void TVideoCameraDS::DeleteTSysDevEnum() { session_->Engine().Stop(); }

void TVideoCameraDS::SetTFilterGraphToFalse() { session_->Engine().Stop(); }

// ---- Device search
// ------------------------------------------------------------

void TVideoCameraDS::GetDeviceIndexName(std::array<QString, kMaxDevices>& names,
                                        std::array<int, kMaxDevices>& indices) const {
    // Copies of the last search's tables; later searches do not change these arrays.
    names = session_->Tables.FriendlyNameList;
    indices = session_->Tables.MatchedDevices;
}

// ---- Live preview
// ---------------------------------------------------------------

bool TVideoCameraDS::DeviceConnect() {
    // Screen size and the measurement background are set up only after the session connected.
    if (!session_->Connect()) return false;
    CalculateScreenSize();
    EntryMeasurementMode();
    return true;
}

void TVideoCameraDS::DeviceDisConnect() {
    // Measurement mode ends even when the session reports no connection to undo.
    ExitMeasurementMode();
    // The overlay belongs to the renderer of this connection; the next one
    // starts without marks.
    if (session_->Disconnect()) VMRBitmap_Clear();
}

bool TVideoCameraDS::VideoFormatDlg() {
    CameraEngine& engine = session_->Engine();
    // Needs both a connected graph and a source; otherwise nothing is stopped.
    if (!session_->GraphConnected || !engine.HasSource()) return false;
    StopGraph();
    TVideoFormatDlg dlg(OwnerWindow ? OwnerWindow : this, engine.SourceFormats(), engine.SourceFormat());
    dlg.Answer = Answers.VideoFormat;
    if (dlg.Run()) engine.SetSourceFormat(*dlg.Chosen());
    // The graph is rebuilt and restarted on Cancel too, then with the unchanged format.
    return BuilderGraph() && StartGraph();
}

// The previous size is recorded before any change. When the request exceeds the screen (for
// example 2592x1944 on a 1920x1080 screen) the widget fills its parent and follows the parent's
// resizes through the event filter; otherwise it takes the requested size.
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
        // The filter is removed only when it was installed by an earlier oversized request.
        if (alignedToParent_ && parentWidget()) parentWidget()->removeEventFilter(this);
        alignedToParent_ = false;
        resize(width, height);
    }
}

bool TVideoCameraDS::eventFilter(QObject* watched, QEvent* event) {
    // Mouse events consumed by the measuring filter go no further, not even to the parent-resize
    // check.
    if (MouseFilter(watched, event)) return true;
    if (alignedToParent_ && watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

bool TVideoCameraDS::SetFlipMode(int mode) {
    if (!IsFlipMode(mode)) return false;
    // A frozen or paused frame on show turns with the live picture. Each
    // turn undoes itself, so turning back and then on gives the new mode.
    const int before = session_->FlipMode;
    // Only a frozen frame is turned, never a loaded file. Example: before 2 (upside down), mode 0:
    // flipping by 2 restores the delivered frame, flipping that by 0 mirrors it.
    if (stillIsShownFrame_ && mode != before && !StillImage->Picture().isNull())
        StillImage->SetPicture(FlipImage(FlipImage(StillImage->Picture(), before), mode));
    session_->FlipMode = mode;
    VideoWindow->SetFlipMode(mode);
    return true;
}

bool TVideoCameraDS::VMR9RepaintVideoAtWindowless() {
    // Without a built graph there is nothing to repaint, and that counts as success.
    if (!session_->GraphBuilt) return true;
    VideoWindow->update();
    // A preview whose graph died is rebuilt; recording and player graphs are not.
    return session_->ReviveStoppedPreview(Frozen);
}

// The engine pauses first so the frame on show stays put. On failure it resumes and returns false
// with no layer changed. A file that LoadStillPicture reports as NotLoaded is not a failure:
// picture then stays the current still.
bool TVideoCameraDS::FilterGraph_Pause(bool fromFile, const QString& fileName) {
    VMRBitmap_Clear();
    CameraEngine& engine = session_->Engine();
    engine.Pause();
    QImage picture = StillImage->Picture();
    if (!fromFile) {
        const QImage frame = GetStreamImage();
        const QImage shown = ShownPicture(frame);  // frozen as the user saw it
        if (shown.isNull()) {
            engine.Resume();
            return false;
        }
        picture = shown;
        // The session keeps the unturned frame; the layer shows the turned one.
        session_->HoldFrame(frame);
    } else if (LoadStillPicture(fileName, picture) == StillLoad::Failed) {
        engine.Resume();
        return false;
    }
    StillImage->SetPicture(picture);
    stillIsShownFrame_ = !fromFile;
    measure_.SetPicture(picture.size());
    // Only a loaded file passes its name, so only files contribute a recorded scale.
    TakePictureScale(fromFile ? fileName : QString());
    Frozen = true;
    StillImage->show();
    MeasureImage->show();
    RulerImage->show();
    // setParent hides a widget, which is why both layers are shown again after the raise calls.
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
    // The measurement goes back to the live video's size, which the frozen picture had replaced.
    measure_.SetPicture({session_->LiveVideoWidth, session_->LiveVideoHeight});
    TakePictureScale(QString());
    Frozen = false;
    session_->ReleaseFrame();
    CameraEngine& engine = session_->Engine();
    // Resumed only when not already running; the result is the state read afterwards.
    if (engine.State() != GraphState::Running) engine.Resume();
    ClearData();
    return engine.State() == GraphState::Running;
}

// ---- Hooks
// ------------------------------------------------------------------------

void TVideoCameraDS::EntryMeasurementMode() {
    // A white background of the widget's size at connection time.
    MeasureBackground = QImage(size(), QImage::Format_BGR888);
    MeasureBackground.fill(Qt::white);
}

void TVideoCameraDS::ExitMeasurementMode() { MeasureBackground = QImage(); }

// ---- Overlay and picture
// --------------------------------------------------------------

void TVideoCameraDS::SetOverlay(const QImage& bitmap, float opacity) { VideoWindow->SetOverlay(bitmap, opacity); }

bool TVideoCameraDS::GetStreamImage(QImage& target) const {
    const QImage image = GetStreamImage();
    // Returns true even without an image; target then keeps its old content.
    if (!image.isNull()) target = image;
    return true;
}

bool TVideoCameraDS::VideoSnapShot(QImage& bitmap, int combine, int /*layout*/) {
    return session_->Snapshot(bitmap, combine);
}

// Example: 0 becomes 1, 150 becomes 100.
void TVideoCameraDS::SetCompressionQ(int quality) { JpegQuality = std::clamp(quality, 1, 100); }

bool TVideoCameraDS::SaveBmpFile(const QString& fileName, const QImage& bitmap, QString* error) const {
    return ::mivo::SaveBmpFile(fileName, bitmap, error);
}

bool TVideoCameraDS::SaveJpgFile(const QString& fileName, const QImage& bitmap, QString* error) const {
    return ::mivo::SaveJpgFile(fileName, bitmap, JpegQuality, error);
}

// ---- Events
// -----------------------------------------------------------------------------

void TVideoCameraDS::OnFrameArrived() {
    // The queue is taken from even while Frozen, so frozen periods discard frames rather than let
    // them pile up.
    std::optional<QImage> frame = session_->Engine().Frames().Take();
    if (!frame || Frozen) return;
    VideoWindow->SetFrame(*frame);
}

void TVideoCameraDS::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutLayers();
    ChangeWindows();
}

void TVideoCameraDS::LayoutLayers() {
    VideoWindow->setGeometry(rect());
    // The display frames are scaled to the video widget inside the graph.
    session_->Engine().SetDisplaySize(VideoWindow->size() * VideoWindow->devicePixelRatioF());
    StillImage->setGeometry(VideoWindow->rect());
    RulerImage->setGeometry(rect());
    MeasureImage->setGeometry(rect());
    if (PlayerTrackBar) {
        // The bar overlaps the bottom of the video and is raised above the layers so it stays
        // visible.
        PlayerTrackBar->setGeometry(0, height() - kTrackBarHeight, width(), kTrackBarHeight);
        PlayerTrackBar->raise();
    }
}

// ---- Recording
// ------------------------------------------------------------------------------

bool TVideoCameraDS::VideoCaptureAvi(const QString& fileName) { return session_->VideoCaptureAvi(fileName); }

bool TVideoCameraDS::VideoCaptureAviStop() { return session_->VideoCaptureAviStop(); }

bool TVideoCameraDS::VideoCompressDlg() {
    // The dialog is created once and reused; compressor names are fetched through the lambda
    // whenever the dialog asks for them.
    if (!compressorDlg_)
        compressorDlg_ = new TCompressorFilterDlg(OwnerWindow ? OwnerWindow : this,
                                                  [this] { return session_->RecordingCompressorNames(); });
    compressorDlg_->Answer = Answers.CompressorFilter;
    const int before = session_->CompressorIndex;
    SetCompressorIndex(compressorDlg_->Execute(before));
    // True only when the index the dialog returned differs from the previous one.
    return session_->CompressorIndex != before;
}

bool TVideoCameraDS::CompressorConfigDlg(const VideoCompressor& compressor) {
    const QList<EncoderProperty> properties =
        UserEncoderOptions(compressor.factoryName, EncoderProperties(compressor.factoryName));
    // A compressor without user-configurable properties needs no dialog and counts as confirmed.
    if (properties.isEmpty()) return true;
    TCompressorConfigDlg dlg(OwnerWindow ? OwnerWindow : this, compressor.longName, properties,
                             session_->CompressorSettings.value(compressor.factoryName));
    dlg.Answer = Answers.CompressorConfig;
    if (!dlg.Run()) return false;
    // Settings are stored per factory name, so each compressor keeps its own across recordings.
    session_->CompressorSettings[compressor.factoryName] = dlg.Settings();
    return true;
}

}  // namespace mivo
