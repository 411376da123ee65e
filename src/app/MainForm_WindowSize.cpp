// The Window menu's sizes: the normal layout, the enlarged layouts around a
// larger video, full screen (also through the title bar's maximise), and the
// image viewer that shows snapshots while the main picture is covered.
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QWindow>

#include "ImageView.h"
#include "MainForm.h"
#include "VideoCameraDS.h"
#include "WindowLayout.h"

namespace mivo {

namespace {
// The main buttons that stay in the enlarged sizes and those that go, by
// their place in MainButtons.
constexpr int kKeptButtons[5] = {0, 1, 5, 6, 9};    // Connect, Snapshot, Record, Play, Exit
// Together with kKeptButtons this covers each of the ten places in MainButtons once;
// SavedButtonPlaces[i] belongs to kKeptButtons[i].
constexpr int kHiddenButtons[5] = {2, 3, 4, 7, 8};  // Save, Editor, Delete, Filters, Printer
// These tool bars share one place and move together in the normal and the enlarged layouts.
const char* const kModeBars[] = {"Compare_ToolBar",   "Cross_ToolBar",         "VideoCtrl_ToolBar",
                                 "DrawRuler_ToolBar", "DeviceControl_ToolBar", "SceneControl_ToolBar",
                                 "MideaPlay_ToolBar"};
// The normal size puts a 400x300 video at (0,64) in an 800x553 client area.
constexpr QPoint kNormalVideo(0, 64);
constexpr QSize kNormalVideoSize(400, 300);
constexpr QSize kNormalClient(800, 553);

// Changing a window's flags hides it; it is shown again at once.
void SetStayOnTop(QWidget* w, bool on) {
    // Returning when the flag already matches avoids the hide and show that setting it would
    // cause.
    if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    const bool shown = w->isVisible();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) w->show();
}

void SetNormalState(QWidget* w) {
    const Qt::WindowStates large = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
    // Only the maximised, full screen and minimised bits are cleared; other state bits stay.
    if (w->windowState() & large) w->setWindowState(w->windowState() & ~large);
}
}  // namespace

// ---- the menu's handlers -------------------------------------------------------------

void TMainForm::ConnectWindowSizeItems() {
    // Each menu action carries its mode in the lambda, and RunWindowSize turns it into a handler.
    for (int mode = 0; mode < kSizeModeCount; ++mode)
        connect(MenuItem(QLatin1String(kWindowSizeItems[mode])), &QAction::triggered, this,
                [this, mode] { RunWindowSize(mode); });
}

void TMainForm::RunWindowSize(int mode) {
    using Handler = void (TMainForm::*)();
    // The table is indexed by mode, so its order must follow the mode numbers used with
    // kWindowSizeItems.
    static constexpr Handler kHandlers[kSizeModeCount] = {
        &TMainForm::NNormal_ScreenClick,    &TMainForm::N640_480_ScreenClick,  &TMainForm::N800_600_ScreenClick,
        &TMainForm::N1024_768_ScreenClick,  &TMainForm::N1280_800_ScreenClick, &TMainForm::N1280_960_ScreenClick,
        &TMainForm::N1600_1200_ScreenClick, &TMainForm::NFull_Screen_4_3Click, &TMainForm::NFull_ScreenClick,
        &TMainForm::NBy_ResolutionClick,    &TMainForm::NDevCtrlToolbarClick};
    // An unknown size is the normal one.
    (this->*kHandlers[mode >= 0 && mode < kSizeModeCount ? mode : kSizeNormal])();
}

// Each fixed size passes its mode on; ApplyFixedSize looks up its video and client sizes.
void TMainForm::N640_480_ScreenClick() {
    ApplyFixedSize(kSize640x480);
}
void TMainForm::N800_600_ScreenClick() {
    ApplyFixedSize(kSize800x600);
}
void TMainForm::N1024_768_ScreenClick() {
    ApplyFixedSize(kSize1024x768);
}
void TMainForm::N1280_800_ScreenClick() {
    ApplyFixedSize(kSize1280x800);
}
void TMainForm::N1280_960_ScreenClick() {
    ApplyFixedSize(kSize1280x960);
}
void TMainForm::N1600_1200_ScreenClick() {
    ApplyFixedSize(kSize1600x1200);
}
void TMainForm::NFull_Screen_4_3Click() {
    ApplyFullScreen(kSizeFullScreen43);
}
void TMainForm::NFull_ScreenClick() {
    ApplyFullScreen(kSizeFullScreen);
}

void TMainForm::NNormal_ScreenClick() {
    QAction* item = MenuItem(QStringLiteral("NNormal_Screen"));
    // Choosing the current size only checks its item again and changes nothing else.
    if (WindowModeIndex == kSizeNormal) {
        item->setChecked(true);
        return;
    }
    if (isVisible() && ImageViewerShown()) {
        ImageViewForm->close();
        // Kept open by a save that did not happen: the picture is shown in
        // the main window again all the same.
        ImageViewForm->hide();
    }
    // SuppressResize keeps FormResize from taking the form's own state changes for the title bar's
    // maximise or restore, until it is cleared at the end.
    SuppressResize = true;
    SetStayOnTop(this, false);
    SetNormalState(this);
    SetClientSize(kNormalClient);
    CentreWindow();
    const QRect video = NormalVideo();
    VideoCameraDS1->ResizeVideoWindow(video.width(), video.height());
    VideoCameraDS1->move(video.topLeft());
    // In the normal size the logo sits at the video's corner rather than centred.
    LogoPanel->move(kNormalVideo);
    update();
    item->setChecked(true);
    // Leaving an enlarged size puts the buttons and tool bars back in their normal places; the
    // filter tool bar returns into the central widget at (400,364) with the visibility it had.
    if (LargeView) {
        LargeView = false;
        AdjustMainBtnBefore();
        QToolBar* filters = ToolBar(QStringLiteral("ToolBar_ImageProcess"));
        if (filters->parentWidget() != centralWidget()) {
            const bool shown = !filters->isHidden();
            filters->setParent(centralWidget());
            filters->move(400, 364);
            filters->setVisible(shown);
        }
        if (State.ImageProcessing) ExitImageProcess();
    }
    WindowModeIndex = kSizeNormal;
    // The cover is sized to the client area and hidden, uncovering the main picture and the
    // gallery.
    CoverPanel->setGeometry(centralWidget()->rect());
    CoverPanel->hide();
    // With the toggle cleared, the next maximise from the title bar goes to full screen again.
    ResizeToggled = false;
    SuppressResize = false;
    RequestActionUpdate();
}

QRect TMainForm::NormalVideo() const {
    // The measured picture is fitted into the normal 400x300 box at (0,64).
    return FittedVideo(QRect(kNormalVideo, kNormalVideoSize), Measure().Picture());
}

void TMainForm::FitNormalVideo() {
    // A new picture size (another format, a frozen or loaded picture, its
    // release) reshapes the normal size's video; the measurement's layers
    // follow the component's new size.
    if (LargeView || WindowModeIndex != kSizeNormal) return;
    const QRect video = NormalVideo();
    // An unchanged geometry is left alone so no resize reaches the video and its layers.
    if (VideoCameraDS1->geometry() == video) return;
    VideoCameraDS1->ResizeVideoWindow(video.width(), video.height());
    VideoCameraDS1->move(video.topLeft());
}

void TMainForm::ApplyFixedSize(int mode) {
    const FixedWindowSize* size = FixedSizeOf(mode);
    ApplyFixedSize(mode, size->Video, size->Client);
}

void TMainForm::ApplyFixedSize(int mode, const QSize& video, const QSize& client) {
    QAction* item = MenuItem(QLatin1String(kWindowSizeItems[mode]));
    // By resolution is applied again even when current, since its sizes come from the caller each
    // time.
    if (WindowModeIndex == mode && mode != kSizeByResolution) {
        item->setChecked(true);
        return;
    }
    SuppressResize = true;
    SetStayOnTop(this, false);
    SetNormalState(this);
    // Where the tool bars cannot go right of the buttons they get a band of
    // their own and the picture moves below it.
    const int menuHeight = menuBar()->sizeHint().height();
    // The frame height is the title bar and borders, the difference between the outer and the
    // client geometry.
    const int frameHeight = frameGeometry().height() - geometry().height();
    // The height offered for the band is the screen's free height less the frame and the menu bar;
    // WithToolBarBand returns the client and the video moved below any band.
    const BandedLayout banded = WithToolBarBand(video, client, ToolBarBandFor(client.width()),
                                                AvailableArea().height() - frameHeight - menuHeight);
    SetClientSize(banded.Client);
    CentreWindow();
    VideoCameraDS1->ResizeVideoWindow(banded.Video.width(), banded.Video.height());
    VideoCameraDS1->move(banded.Video.topLeft());
    // The logo is centred in the video: a 640x480 video at top 64 with a 200x100 logo puts it at
    // (220, 254).
    LogoPanel->move((banded.Video.width() - LogoPanel->width()) / 2,
                    (banded.Video.height() - LogoPanel->height()) / 2 + banded.Video.top());
    update();
    item->setChecked(true);
    // AdjustMainBtnAfter runs before EnterLargeView sets LargeView, so on the first enlarged size
    // the normal button places are still saved.
    AdjustMainBtnAfter();
    EnterLargeView(mode);
}

void TMainForm::ApplyFullScreen(int mode) {
    QAction* item = MenuItem(QLatin1String(kWindowSizeItems[mode]));
    if (WindowModeIndex == mode) {
        item->setChecked(true);
        return;
    }
    SuppressResize = true;
    SetStayOnTop(this, false);
    // The window manager maximises late, or not at all without one: the
    // state is set and the available area taken here, and the layout
    // follows the client size whenever it arrives.
    setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) | Qt::WindowMaximized);
    const QRect area = AvailableArea();
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    // The client geometry is the available area less the frame: with 8-pixel borders and a
    // 31-pixel title bar it is the area shrunk by 8 on the left, right and bottom and by 31 on
    // top.
    setGeometry(area.adjusted(inner.left() - frame.left(), inner.top() - frame.top(), inner.right() - frame.right(),
                              inner.bottom() - frame.bottom()));
    update();
    item->setChecked(true);
    AdjustMainBtnAfter();
    LayOutEnlarged(mode);
    // The previous mode is read before EnterLargeView overwrites WindowModeIndex.
    const int previous = WindowModeIndex;
    EnterLargeView(mode);
    // Restore goes back to the size before full screen: switching between
    // the two full screens keeps it, or restoring would only maximise again.
    if (previous != kSizeFullScreen && previous != kSizeFullScreen43) SavedWindowModeIndex = previous;
    // Set last, after EnterLargeView cleared it, so the title bar's restore returns to
    // SavedWindowModeIndex.
    ResizeToggled = true;
}

void TMainForm::NBy_ResolutionClick() {
    QAction* item = MenuItem(QStringLiteral("NBy_Resolution"));
    // A pending resize from the measurement makes this size apply again even when current.
    if (WindowModeIndex == kSizeByResolution && !Measure().ResizePending) {
        item->setChecked(true);
        return;
    }
    SuppressResize = true;
    const int menuHeight = menuBar()->sizeHint().height();
    const QSize frame = frameGeometry().size() - geometry().size();
    // The room is the free screen less the frame and the menu bar; ChooseByResolution weighs the
    // camera format against it.
    const QSize room = AvailableArea().size() - frame - QSize(0, menuHeight);
    const CameraSession& session = VideoCameraDS1->Session();
    const ResolutionChoice choice = ChooseByResolution({session.FormatWidth, session.FormatHeight}, room);
    Measure().ResizePending = false;
    // The full screen and 640x480 choices go through their own handlers; any other choice is
    // applied as By resolution with the chosen sizes.
    if (choice.Mode == kSizeFullScreen)
        NFull_ScreenClick();
    else if (choice.Mode == kSize640x480)
        N640_480_ScreenClick();
    else
        ApplyFixedSize(kSizeByResolution, choice.Video, choice.Client);
    // Cleared here as well because the chosen handler may return early without clearing it.
    SuppressResize = false;
    item->setChecked(true);
}

void TMainForm::NDevCtrlToolbarClick() {
    QAction* item = MenuItem(QStringLiteral("NDevCtrlToolbar"));
    if (WindowModeIndex == kSizeDevCtrlToolbar) {
        item->setChecked(true);
        return;
    }
    SuppressResize = true;
    // This size stays on top of other windows, is only as large as the device control tool bar,
    // and sits at the free area's top-left corner.
    SetStayOnTop(this, true);
    SetNormalState(this);
    SetClientSize(ToolBar(QStringLiteral("DeviceControl_ToolBar"))->size());
    move(AvailableArea().topLeft());
    update();
    item->setChecked(true);
    AdjustMainBtnAfter();
    if (State.CameraConnected && !State.Playing) Connect_BtnClick();
    if (State.Playing && !State.CameraConnected) PlayVideo_BtnClick();
    EnterLargeView(kSizeDevCtrlToolbar);
}

// The steps every enlarged size ends with.
void TMainForm::EnterLargeView(int mode) {
    // Only the first enlarged size sets LargeView and leaves image processing; switching between
    // enlarged sizes skips this.
    if (!LargeView) {
        LargeView = true;
        if (State.ImageProcessing) ExitImageProcess();
    }
    WindowModeIndex = mode;
    // The cover spans the whole client area of the new size.
    CoverPanel->setGeometry(centralWidget()->rect());
    ResizeToggled = false;
    SuppressResize = false;
    RequestActionUpdate();
}

// ---- layouts ---------------------------------------------------------------------------

void TMainForm::AdjustMainBtnAfter() {
    QToolBar* changeMode = ToolBar(QStringLiteral("ChangeMode_ToolBar"));
    changeMode->resize(100, changeMode->height());
    // Places are saved only from the normal layout, so switching between enlarged sizes keeps the
    // normal ones for AdjustMainBtnBefore.
    if (!LargeView)
        for (int i = 0; i < 5; ++i) SavedButtonPlaces[i] = MainButtons[kKeptButtons[i]]->pos();
    for (int i : kKeptButtons) {
        MainButtonGrays[i]->show();
        MainButtons[i]->show();
    }
    for (int i : kHiddenButtons) {
        MainButtonGrays[i]->hide();
        MainButtons[i]->hide();
    }
    for (int i = 0; i < 4; ++i) {
        FloatFlipGrayPanels[i]->show();
        // The gray panels always show; the flip buttons only where overlay mixing is supported.
        FloatFlipButtons[i]->setVisible(OverlayMixingSupported);
    }
    ReturnToMainGrayPanel->show();
    ReturnToMainBtn->show();
    // The cover hides the main picture and the gallery; the video and the
    // floating controls stay in front of it.
    CoverPanel->setAutoFillBackground(true);
    // Raised in this order the cover lies over the picture and gallery, the video over the cover
    // and the logo over the video.
    CoverPanel->raise();
    VideoCameraDS1->raise();
    LogoPanel->raise();
    // This lays out by WindowModeIndex, which is still the previous mode when called from the size
    // handlers; ApplyFullScreen lays out again with its own mode.
    LayOutEnlarged(WindowModeIndex);
}

void TMainForm::LayOutEnlarged(int mode) {
    const QSize client = centralWidget()->size();
    if (mode == kSizeFullScreen || mode == kSizeFullScreen43) {
        // Only the full screens place the video here; the fixed sizes have placed it already.
        const QRect video = FullScreenVideo(client, mode == kSizeFullScreen43, ToolBarBandFor(client.width()));
        VideoCameraDS1->ResizeVideoWindow(video.width(), video.height());
        VideoCameraDS1->move(video.topLeft());
        // The 4:3 full screen centres the logo across the client width, the other across the
        // video's width.
        const int logoLeft = mode == kSizeFullScreen43 ? (client.width() - LogoPanel->width()) / 2
                                                       : (video.width() - LogoPanel->width()) / 2;
        LogoPanel->move(logoLeft, (video.height() - LogoPanel->height()) / 2 + video.top());
    }
    // Connect, Snapshot, Record, Play, the four flips, return, Exit.
    const std::array<QPoint, 10> slotPlaces = MainButtonSlots(client.width(), frameGeometry().width());
    const std::array<std::pair<QLabel*, QPushButton*>, 10> row = {{
        {MainButtonGrays[0], MainButtons[0]},
        {MainButtonGrays[1], MainButtons[1]},
        {MainButtonGrays[5], MainButtons[5]},
        {MainButtonGrays[6], MainButtons[6]},
        {FloatFlipGrayPanels[0], FloatFlipButtons[0]},
        {FloatFlipGrayPanels[1], FloatFlipButtons[1]},
        {FloatFlipGrayPanels[2], FloatFlipButtons[2]},
        {FloatFlipGrayPanels[3], FloatFlipButtons[3]},
        {ReturnToMainGrayPanel, ReturnToMainBtn},
        {MainButtonGrays[9], MainButtons[9]},
    }};
    // Each gray panel and its button share one slot and are raised above the cover.
    for (int i = 0; i < 10; ++i) {
        row[i].first->move(slotPlaces[i]);
        row[i].second->move(slotPlaces[i]);
        row[i].first->raise();
        row[i].second->raise();
    }
    QToolBar* changeMode = ToolBar(QStringLiteral("ChangeMode_ToolBar"));
    const ToolBarPlaces places = ModeToolBarPlaces(client.width(), changeMode->size());
    const bool devCtrlSize = MenuItem(QStringLiteral("NDevCtrlToolbar"))->isChecked();
    for (const char* name : kModeBars) {
        QToolBar* bar = ToolBar(QLatin1String(name));
        const bool devCtrl = devCtrlSize && QLatin1String(name) == QLatin1String("DeviceControl_ToolBar");
        // In the device control size that bar alone sits at (0,0), filling the window; every other
        // mode bar shares one place.
        bar->move(devCtrl ? QPoint(0, 0) : places.ModeBars);
        bar->raise();
    }
    changeMode->move(places.ChangeModeBar);
    changeMode->raise();
    CoverPanel->setGeometry(QRect(QPoint(0, 0), client));
}

int TMainForm::ToolBarBandFor(int clientWidth) const {
    // The band is as tall as the tallest of the change-mode bar and the mode bars.
    int height = ToolBar(QStringLiteral("ChangeMode_ToolBar"))->height();
    for (const char* name : kModeBars) height = std::max(height, ToolBar(QLatin1String(name))->height());
    return ToolBarBand(clientWidth, height);
}

void TMainForm::AdjustMainBtnBefore() {
    // The normal layout's places: the mode bars at (0,364) and the change-mode bar at (300,392),
    // 100 wide.
    for (const char* name : kModeBars) ToolBar(QLatin1String(name))->move(0, 364);
    QToolBar* changeMode = ToolBar(QStringLiteral("ChangeMode_ToolBar"));
    changeMode->move(300, 392);
    changeMode->resize(100, changeMode->height());
    for (int i = 0; i < 5; ++i) {
        MainButtonGrays[kKeptButtons[i]]->move(SavedButtonPlaces[i]);
        MainButtons[kKeptButtons[i]]->move(SavedButtonPlaces[i]);
    }
    // The hidden buttons are shown again and raised above the cover.
    for (int i : kHiddenButtons) {
        MainButtonGrays[i]->show();
        MainButtonGrays[i]->raise();
        MainButtons[i]->show();
        MainButtons[i]->raise();
    }
    for (int i = 0; i < 4; ++i) {
        FloatFlipGrayPanels[i]->hide();
        FloatFlipButtons[i]->hide();
    }
    ReturnToMainGrayPanel->hide();
    ReturnToMainBtn->hide();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    // The base class handles the event first; enlarged sizes lay out again whenever the client
    // size changes.
    QMainWindow::resizeEvent(event);
    // Full screen's size arrives when the window manager gets to it.
    if (LargeView) LayOutEnlarged(WindowModeIndex);
}

void TMainForm::SetClientSize(const QSize& client) {
    const int menuHeight = menuBar()->heightForWidth(client.width());
    // A non-positive height for the width falls back to the menu bar's size hint, and that height
    // is added to the client height.
    resize(client.width(), client.height() + (menuHeight > 0 ? menuHeight : menuBar()->sizeHint().height()));
}

void TMainForm::CentreWindow() {
    // The outer size is the widget size plus the frame's decoration, which is then centred in the
    // free area.
    const QSize frame = size() + (frameGeometry().size() - geometry().size());
    move(CentredInside(AvailableArea(), frame));
}

QRect TMainForm::AvailableArea() const {
    const QScreen* own = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without any screen a fixed 806x600 area is assumed.
    return own ? own->availableGeometry() : QRect(0, 0, 806, 600);
}

// ---- the screen ------------------------------------------------------------------------

void TMainForm::GetScreenResoultion() {
    const QScreen* own = screen() ? screen() : QGuiApplication::primaryScreen();
    if (own == nullptr) return;
    ScreenWidth = own->geometry().width();
    ScreenHeight = own->geometry().height();
    // Each fixed size's menu item is enabled or disabled by EnabledWindowSizes for the screen's
    // full size.
    const std::array<bool, kFixedSizeCount> enabled = EnabledWindowSizes(own->geometry().size());
    for (int i = 0; i < kFixedSizeCount; ++i)
        MenuItem(QLatin1String(kFixedWindowSizes[i].Item))->setEnabled(enabled[i]);
}

void TMainForm::WatchScreen() {
    // The connections are made once, and only once a native window exists; earlier calls return
    // and can be repeated.
    if (screenWatched_ || windowHandle() == nullptr) return;
    screenWatched_ = true;
    connect(windowHandle(), &QWindow::screenChanged, this, [this] {
        GetScreenResoultion();
        MonitorScreenChanged();
    });
    // Every screen's geometry change reads the sizes again, including screens added later through
    // screenAdded.
    auto watch = [this](QScreen* s) { connect(s, &QScreen::geometryChanged, this, [this] { GetScreenResoultion(); }); };
    for (QScreen* s : QGuiApplication::screens()) watch(s);
    connect(qApp, &QGuiApplication::screenAdded, this, watch);
    GetScreenResoultion();
}

void TMainForm::FormResize(Qt::WindowStates oldState) {
    // Ignored while closing, before activation, or while the form changes its own size.
    if (State.Closing || !State.Activated || SuppressResize) return;
    // Only the title bar's maximise and restore count; minimising does not.
    const Qt::WindowStates now = windowState();
    if (now & Qt::WindowMinimized) return;
    // Only a change of the maximised bit counts, as from the title bar's maximise or restore.
    if (bool(oldState & Qt::WindowMaximized) == bool(now & Qt::WindowMaximized)) return;
    // The toggle alternates: from the normal size a maximise saves kSizeNormal and goes full
    // screen, and the next restore runs RunWindowSize(kSizeNormal) and clears the toggle.
    if (ResizeToggled) {
        RunWindowSize(SavedWindowModeIndex);
        ResizeToggled = false;
    } else {
        SavedWindowModeIndex = WindowModeIndex;
        NFull_ScreenClick();
        ResizeToggled = true;
    }
}

// ---- the image viewer ------------------------------------------------------------------

bool TMainForm::ImageViewerShown() const {
    // False with no viewer as well as with a hidden one.
    return ImageViewForm != nullptr && ImageViewForm->isVisible();
}

void TMainForm::ShowImageViewer() {
    if (ImageViewForm == nullptr) return;
    // A hidden viewer is opened through FormShow; a shown one is refreshed and brought to the
    // front.
    if (!ImageViewForm->isVisible()) {
        ImageViewForm->FormShow();
        return;
    }
    ImageViewForm->Refresh();
    ImageViewForm->raise();
    ImageViewForm->activateWindow();
}

void TMainForm::RefreshImageViewer() {
    // The viewer is refreshed only in an enlarged size while it is shown.
    if (LargeView && ImageViewerShown()) ImageViewForm->Refresh();
}

}  // namespace mivo
