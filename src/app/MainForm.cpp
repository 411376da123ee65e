/*
 * Builds and runs the viewer's main window. The constructor creates the menu, buttons, gallery,
 * tool bars and panels in a fixed order, then loads the user settings and connects the camera and
 * gallery handlers. The window works on the shared records CommonData, State and the list paths,
 * and it hands them to the gallery. Activation, paint and window-state events decide when the
 * camera video is drawn again and when held keys are forgotten. Messages are shown through
 * MessageBoxDlg from text keys.
 */
#include "MainForm.h"

#include "About.h"
#include "AppTexts.h"
#include "Gallery.h"
#include "LanguageNames.h"
#include "MeasureRecords.h"
#include "MessageBox.h"
#include "Pictures.h"
#include "UserSettings.h"
#include "VideoCameraDS.h"
#include "WindowLayout.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCloseEvent>
#include <QWindowStateChangeEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

namespace mivo {

namespace {
constexpr int kVideoTop = 64;
constexpr int kVideoWidth = 400;
constexpr int kVideoHeight = 300;

// Centred on the window's own screen, the title bar kept on it.
void CentreOnScreen(QWidget* w, int width, int height) {
    // A window without a screen is left where it is.
    if (QScreen* screen = w->screen()) w->move(CentredInside(screen->availableGeometry(), {width, height}));
}
}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainForm"));
    // The selected thumbnail starts as a 128 x 96 BGR picture.
    CommonData.SelectedThumb = QImage(128, 96, QImage::Format_BGR888);

    // C1: the form's controls.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    BuildMenu();
    BuildMainButtons();
    BuildGallery();
    BuildToolBars();  // C24-C25: each tool bar waits hidden at its place

    // C2: 806 x 600 outside, centred; the client area is the normal size's.
    SetClientSize(QSize(800, 553));
    // 806 - 800 = 6 and 600 - 553 = 47 are allowed for the frame and the menu bar.
    CentreOnScreen(this, 806, 600);

    // C3-C8
    AppActive = true;
    RepaintedSinceActive = true;
    ArrivalPending = false;
    BuildPanels();

    // C9: button pictures.
    MainButtonFolder = QStringLiteral("Bitmap/MainButton/");
    InitialRun();
    ConnectVideoHandlers();
    ConnectMeasureHandlers();

    // C10: the sizes this window's screen has room for.
    GetScreenResoultion();

    // C12: all ten language items are offered.
    for (const char* name : {"Lang_English", "Lang_ChineseTradition", "Lang_ChineseSimplified",
                             "Lang_Japanese", "Lang_German", "Lang_Russian", "Lang_Korean",
                             "Lang_Polish", "Lang_Spanish", "Lang_French"})
        MenuItems.value(QLatin1String(name))->setVisible(true);

    // C13-C20: folders and settings.
    setWindowTitle(QStringLiteral("Mivo-CAM Viewer"));
    // Runs after BuildMenu, because it sets the check marks of the AutoSave and
    // RememberCameraSettings items.
    LoadUserSettings();
    // C21: the JPG tab is the gallery's page at start.
    ConnectGallery();
    // kListJpg is also the tab BuildGallery selects, so the list and the page agree.
    Gallery->FileList(kListJpg);
    SetUpStallNotice();

    // C25
    MenuItems.value(QStringLiteral("NDash5"))->setVisible(false);
    MenuItems.value(QStringLiteral("NDevCtrlToolbar"))->setVisible(false);

    // C26
    OverlayMixingSupported = VideoCameraDS1->CanMixOverlay();
    // The missing-overlay warning is shown at most once, at the first activation.
    OverlayMixingWarned = false;

    // The action refresh follows every user action.
    qApp->installEventFilter(this);
    RequestActionUpdate();
}

// FormDestroy: the camera component lets its device search go.
TMainForm::~TMainForm() { VideoCameraDS1->DeleteTSysDevEnum(); }

void TMainForm::LoadUserSettings() {
    // Both list paths start from the folders' defaults; LoadSettings may replace the current one
    // from the file.
    Folders = MakeUserFolders(ProfileFolder());
    CreateDataTree(Folders);
    SettingsFile = Folders.SettingsFile;
    DefaultListPath = Folders.DefaultListPath;
    CurrentListPath = Folders.DefaultListPath;
    QString error;
    if (!LoadSettings(DefaultData, Folders, CurrentListPath, &error)) {
        // The message box exists once start-up is over; the rest runs on
        // without the file.
        QTimer::singleShot(0, this, [this, error] { ShowErrorText(error); });
    }
    MenuItems.value(QStringLiteral("AutoSave"))->setChecked(DefaultData.AutoSave);
    MenuItems.value(QStringLiteral("RememberCameraSettings"))->setChecked(DefaultData.RememberCameras);
    // The settings pick a language through these two callbacks: one checks whether a name is
    // offered in the menu, the other gives the system's language.
    const LanguageChoice languages{[this](const QString& n) { return CheckLanguageExist(n); },
                                   [this] { return GetLocaleLanguage(); }};
    const QString language = ApplySettings(DefaultData, CurrentListPath, Folders, languages);
    // The language the settings settle on is both stored and applied to the interface.
    CommonData.Language = language;
    UpdateInterface(language);
}

void TMainForm::BuildPanels() {
    QWidget* client = centralWidget();
    // Covers the whole 800 x 553 client area and is hidden until needed.
    CoverPanel = new QWidget(client);
    CoverPanel->setObjectName(QStringLiteral("CoverPanel"));
    CoverPanel->setGeometry(0, 0, 800, 553);
    CoverPanel->hide();

    VideoCameraDS1 = new TVideoCameraDS(client);
    // VideoRestore sets this window as the video's handle again before each repaint.
    VideoCameraDS1->SetHandle(this);
    VideoCameraDS1->setGeometry(0, kVideoTop, kVideoWidth, kVideoHeight);
    connect(VideoCameraDS1, &TVideoCameraDS::DeviceArrived, this, &TMainForm::DeviceArrival);
    connect(VideoCameraDS1, &TVideoCameraDS::DeviceNodesChanged, this, &TMainForm::DeviceNodesChanged);
    connect(VideoCameraDS1, &TVideoCameraDS::DeviceRemoveComplete, this, &TMainForm::DeviceRemoveComplete);
    connect(VideoCameraDS1, &TVideoCameraDS::PreviewLost, this, &TMainForm::PreviewLost);
    connect(VideoCameraDS1, &TVideoCameraDS::StillButtonPressed, this, &TMainForm::StillButtonPressed);
    connect(VideoCameraDS1, &TVideoCameraDS::MessageBoxRequested, this,
            [this](const QString& text, const QString& caption) {
                // An error is shown as one; anything else calls for attention.
                const bool error = caption == QLatin1String("ErrorTitle_MsgBox");
                ShowMessage(text, caption, kMsgOkOnly, error ? kIconError : kIconAttention);
            });

    LogoPanel = new QWidget(client);
    LogoPanel->setObjectName(QStringLiteral("LogoPanel"));
    // Takes the video's place; because it is created after the video widget, it sits above it.
    LogoPanel->setGeometry(VideoCameraDS1->geometry());
    LogoPanel->setAutoFillBackground(true);
    LogoPanel->setStyleSheet(QStringLiteral("#LogoPanel { background: white; }"));
    LogoImage = new QLabel(LogoPanel);
    LogoImage->setObjectName(QStringLiteral("LogoImage"));
    LogoImage->setGeometry(0, 0, kVideoWidth, kVideoHeight);
    LogoImage->setAlignment(Qt::AlignCenter);
    LogoImage->setPixmap(LoadPicture(QStringLiteral("Bitmap/ShowMap/LeftWindowMap.bmp")));
    DeviceStateLabel = new QLabel(LogoPanel);
    DeviceStateLabel->setObjectName(QStringLiteral("DeviceStateLabel"));
    // A 40-pixel label, 10 pixels above the bottom of the 300-pixel logo: y = 300 - 40 - 10 = 250.
    DeviceStateLabel->setGeometry(0, LogoImage->height() - 40 - 10, 400, 40);
    DeviceStateLabel->setAlignment(Qt::AlignCenter);
    QFont font = DeviceStateLabel->font();
    font.setPointSize(10);
    DeviceStateLabel->setFont(font);
    DeviceStateLabel->setStyleSheet(QStringLiteral("color: #3a6ea5; background: transparent;"));

    Panel1 = new QWidget(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The right half of the video row, beside the 400-pixel video at x 0.
    Panel1->setGeometry(400, kVideoTop, 400, 300);
    LogoImage_RW = new QLabel(Panel1);
    LogoImage_RW->setObjectName(QStringLiteral("LogoImage_RW"));
    LogoImage_RW->setGeometry(0, 0, 400, 300);
    LogoImage_RW->setAlignment(Qt::AlignCenter);
    LogoImage_RW->setPixmap(LoadPicture(QStringLiteral("Bitmap/ShowMap/RightWindowMap.bmp")));
    Image1 = new TPictureView(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 400, 300);
    // Lies over the right logo and stays hidden until there is a picture to show.
    Image1->hide();
    ConnectPictureViewHandlers();

    // C8: the floating buttons of the enlarged sizes, hidden until used.
    for (int i = 0; i < 4; ++i) {
        FloatFlipGrayPanels[i] = new QLabel(client);
        FloatFlipGrayPanels[i]->setScaledContents(true);
        FloatFlipGrayPanels[i]->resize(80, 60);
        FloatFlipGrayPanels[i]->hide();
        FloatFlipButtons[i] = new QPushButton(client);
        FloatFlipButtons[i]->resize(80, 60);
        FloatFlipButtons[i]->hide();
    }
    ReturnToMainGrayPanel = new QLabel(client);
    ReturnToMainGrayPanel->setObjectName(QStringLiteral("ReturnToMainGrayPanel"));
    ReturnToMainGrayPanel->setScaledContents(true);
    ReturnToMainGrayPanel->resize(80, 60);
    ReturnToMainGrayPanel->hide();
    ReturnToMainBtn = new QPushButton(client);
    ReturnToMainBtn->setObjectName(QStringLiteral("ReturnToMainBtn"));
    ReturnToMainBtn->resize(80, 60);
    ReturnToMainBtn->hide();
}

void TMainForm::BuildGallery() {
    PageControl1 = new QTabWidget(centralWidget());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Starts at y 400 and is 153 high, ending at 553, the client area's bottom.
    PageControl1->setGeometry(0, 400, 801, 153);
    const char* tabs[] = {"TabSheet1", "TabSheet2", "TabSheet3"};
    for (const char* name : tabs) {
        auto* page = new QWidget(PageControl1);
        page->setObjectName(QLatin1String(name));
        PageControl1->addTab(page, QString());
    }
    PageControl1->setCurrentIndex(kListJpg);
    // The mode tool bar sits over the right end of the tab row: long tab
    // captions are shortened rather than hidden under it.
    PageControl1->tabBar()->setMaximumWidth(298);
    PageControl1->tabBar()->setElideMode(Qt::ElideRight);
    PageControl1->tabBar()->setExpanding(false);
    // The gallery gets the shared records themselves, so its changes are the window's.
    Gallery = new TGalleryPanel(PageControl1, Answers, {CommonData, State, CurrentListPath, DefaultListPath});
}

void TMainForm::FormCreate() {
    // Whether a device is found decides the status text under the logo.
    State.DevicePresent = SearchDevicesAgain();
    const QPixmap icon = LoadPicture(QStringLiteral("Bitmap/Icon.ico"));
    setWindowIcon(QIcon(icon));
    DeviceStateLabel->setText(State.DevicePresent
                                  ? Texts().LabelCaptionData[QStringLiteral("DeviceToFound_Lab")]
                                  : Texts().LabelCaptionData[QStringLiteral("DeviceNotToFound_Lab")]);
    EnumMonitorDevices();
}

int TMainForm::ShowMessage(const QString& textKey, const QString& captionKey, int buttons, int icon) {
    // Returns Cancel without showing anything once the program is quitting.
    if (quitting_) return kMsgCancel;  // ending on a signal: nobody answers
    const TextRecord& texts = Texts().MessgeBoxData;
    ForgetHeldKeys();  // the message box takes the keyboard
    // The texts are looked up by key in the message box records.
    return MessageBoxDlg->Show(texts[textKey], texts[captionKey], buttons, icon);
}

// Lets queued events, such as repaints, run before the caller goes on.
void TMainForm::RunPendingMessages() { QCoreApplication::processEvents(); }

void TMainForm::FormActivate() {
    State.Activated = true;
    // From the first activation on, the title bar's maximise and restore count.
    if (ResizeCount == 0) {
        ResizeCount = 1;
        SuppressResize = false;
    }
    if (!OverlayMixingSupported && !OverlayMixingWarned) {
        ShowMessage(QStringLiteral("NoSupportVMR_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"),
                    kMsgOkOnly, kIconAttention);
        OverlayMixingWarned = true;
    }
}

bool TMainForm::event(QEvent* e) {
    // Activation is handled only once MessageBoxDlg exists, because FormActivate may show a
    // message.
    if (e->type() == QEvent::WindowActivate && MessageBoxDlg != nullptr) FormActivate();
    // A modal window opened over this one, or another window took the
    // keyboard: a held key's release will not come here.
    if (e->type() == QEvent::WindowBlocked || e->type() == QEvent::WindowDeactivate) ForgetHeldKeys();
    // Each show starts watching the screen the window is on.
    if (e->type() == QEvent::Show) WatchScreen();
    return QMainWindow::event(e);
}

void TMainForm::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange) {
        // Coming back after the whole program lost the keyboard, the video is restored and
        // RepaintedSinceActive is cleared, so the next paint restores it once more.
        if (isActiveWindow() && !AppActive) {
            VideoRestore();
            AppActive = true;
            RepaintedSinceActive = false;
            update();
        } else if (!isActiveWindow() && QApplication::activeWindow() == nullptr) {
            AppActive = false;
        }
    }
    QMainWindow::changeEvent(e);
    // Handled after the base class, with the state the window had before the change.
    if (e->type() == QEvent::WindowStateChange)
        FormResize(static_cast<QWindowStateChangeEvent*>(e)->oldState());
}

void TMainForm::paintEvent(QPaintEvent* e) {
    // Repaints while the program is inactive, and the first paint after it is reactivated, restore
    // the video.
    if (!AppActive || !RepaintedSinceActive) {
        VideoRestore();
        RepaintedSinceActive = true;
    }
    QMainWindow::paintEvent(e);
}

void TMainForm::VideoRestore() {
    // With no camera, playback or recording running, there is no video to restore.
    if (!State.CameraConnected && !State.Playing && !State.Recording) return;
    VideoCameraDS1->SetHandle(this);
    // A successful repaint is enough.
    if (VideoCameraDS1->VMR9RepaintVideoAtWindowless()) return;
    // The video could not be shown again: stop what was running, in this order.
    if (State.CameraConnected) Connect_BtnClick();
    if (State.Playing) PlayVideo_BtnClick();
    if (State.Recording) RecordVideo_BtnClick();
}

// Runs the About dialog modally.
void TMainForm::AboutClick() { AboutMivoDlg->exec(); }

void TMainForm::AutoSaveClick() {
    QAction* item = MenuItems.value(QStringLiteral("AutoSave"));
    // The check mark is copied into DefaultData, from which SysInfoUserSet writes the settings.
    DefaultData.AutoSave = item->isChecked();
}

void TMainForm::SysInfoUserSet() {
    QString error;
    // The error is shown only once the message box exists.
    if (!mivo::SysInfoUserSet(SettingsFile, DefaultData, CurrentListPath, CommonData.Language, &error) &&
        MessageBoxDlg != nullptr)
        ShowErrorText(error);
}

bool TMainForm::CheckLanguageExist(const QString& name) const {
    // A known language is available when its menu item is visible; an unknown name is never
    // available.
    for (const LanguageEntry& lang : kLanguages)
        if (name == QLatin1String(lang.Name))
            return MenuItems.value(QLatin1String(lang.MenuItem))->isVisible();
    return false;
}

}  // namespace mivo
