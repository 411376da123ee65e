#pragma once
// The main window. Its handlers are spread over MainForm_*.cpp by concern.
#include "ActionRules.h"
#include "CameraSettings.h"
#include "CaptureNames.h"
#include "DialogAnswers.h"
#include "EditorTools.h"
#include "EditorView.h"
#include "Globalvar.h"
#include "HeldKeys.h"
#include "MainPictureState.h"
#include "MeasureContext.h"
#include "PictureView.h"
#include "TextBox.h"
#include "MonitorSize.h"
#include "PictureScale.h"
#include "RulerSettings.h"
#include "ScaleFile.h"
#include "ScaleMath.h"
#include "ImageFilters.h"
#include "TextRecords.h"
#include "TimeLapse.h"
#include "UserFolders.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QPrinter;
class QFrame;
class QPushButton;
class QScrollBar;
class QSlider;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;

class QPlainTextEdit;

namespace mivo {

class FrameStallWatch;

class TVideoCameraDS;
class TGalleryPanel;
class TAboutMivoDlg;
class TMessageBoxDlg;
class TSetRulerDlg;
class TShowMeasureInfoDlg;
class TCalibrateWindow;
class TImageViewForm;
class TResultsWindow;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The platform's creation step, run right after the constructor.
    void FormCreate();

    // Shows a message through the message box with texts of the current language.
    int ShowMessage(const QString& textKey, const QString& captionKey, int buttons, int icon);
    // Shows an error whose text is already made (it names the file concerned).
    void ShowErrorText(const QString& text);

    // --- ending without questions, and what the next start finds ---
    // The system asked the program to end (SIGTERM, SIGINT, SIGHUP): nothing
    // may wait for an answer. A picture not saved is kept in the profile's
    // "Recovery" folder, open questions are closed as cancelled, a recording
    // is finished and the settings saved, then the window closes.
    void QuitOnSignal();

    // --- time-lapse (MainForm_TimeLapse.cpp) ---
    // Tools > Time-lapse: the dialog, then the series on the connected camera.
    void TimeLapseClick();
    // Starts a series (the folders of the plan's kind filled in here); false
    // when it cannot start (why is told: on the callbacks when set).
    bool StartTimeLapse(TimeLapsePlan plan);
    // Ends the series at once; the video is assembled from what was taken.
    void StopTimeLapse();
    bool TimeLapseActive() const { return Lapse && Lapse->Active(); }
    // Runs the series: takes the picture that is due, pauses while the
    // camera is unplugged and connects it again when it is back.
    void PollTimeLapse();
    std::unique_ptr<TimeLapse> Lapse;
    TimeLapsePlan LastLapsePlan;
    QTimer* LapseTimer = nullptr;
    QFrame* LapsePanel = nullptr;
    QLabel* LapseLabel = nullptr;
    QPushButton* LapseStopBtn = nullptr;
    // A scripted run hears of each file written (pictures, then the video)
    // and of the end, instead of a message box: ok false with the reason.
    std::function<void(const QString& file)> LapseFileWritten;
    std::function<void(bool ok, const QString& why)> LapseEnded;
    // --- settings kept per camera (MainForm_CameraSettings.cpp) ---
    // With "Remember Camera Settings" on: the connected camera's settings are
    // kept when it is disconnected (or unplugged, or the program ends) and
    // restored when it connects again.
    CameraSettingsStore CameraSettings;
    QString ConnectedCameraKey;  // empty while no camera is connected
    void RestoreCameraSettings();
    void KeepCameraSettings();
    // The connected camera's settings as they are now.
    CameraSettingsRecord CurrentCameraSettings() const;
    // Writes kept property values to the camera and shows them on the bars.
    void ApplyCameraProperties(const CameraSettingsRecord& kept);
    // Starts recording into `file` as the Record button does (no question);
    // false when it could not start.
    bool RecordTo(const QString& file);
    // Once the window shows: recordings an earlier run left unfinished are
    // mended and named, and a picture kept at the last end is offered.
    void RecoverAtStart();
    // Where QuitOnSignal keeps a picture.
    QString RecoveryFolderPath() const;

    // --- controls, by their names ---
    TVideoCameraDS* VideoCameraDS1 = nullptr;
    // The main camera component's measurement: the active scale set, the
    // shape, the labels and the picture's size.
    MeasureContext& Measure();
    const MeasureContext& Measure() const;
    // The scale sets, loaded at start-up; the ruler settings edit them.
    ScaleList ScaleSets;
    QWidget* CoverPanel = nullptr;
    QWidget* LogoPanel = nullptr;
    QLabel* LogoImage = nullptr;
    QLabel* DeviceStateLabel = nullptr;
    QWidget* Panel1 = nullptr;
    TPictureView* Image1 = nullptr;
    QPlainTextEdit* RichEdit_TextOut = nullptr;  // the editor's text box, made at first use
    QLabel* LogoImage_RW = nullptr;
    QTabWidget* PageControl1 = nullptr;
    TGalleryPanel* Gallery = nullptr;
    std::array<QPushButton*, 10> MainButtons{};
    std::array<QLabel*, 10> MainButtonGrays{};  // Image1_Bitbtn .. Image10_Bitbtn
    QPushButton *Connect_Btn = nullptr, *CaptureImage_Btn = nullptr, *SaveImage_Btn = nullptr,
                *EditorImage_Btn = nullptr, *DelViewVideo_Btn = nullptr, *RecordVideo_Btn = nullptr,
                *PlayVideo_Btn = nullptr, *ImageProcess_Btn = nullptr, *PrinterImage_Btn = nullptr,
                *Exit_Btn = nullptr;
    std::array<QPushButton*, 4> FloatFlipButtons{};
    std::array<QLabel*, 4> FloatFlipGrayPanels{};
    QPushButton* ReturnToMainBtn = nullptr;
    QLabel* ReturnToMainGrayPanel = nullptr;
    QHash<QString, QToolBar*> ToolBars;         // by name
    QHash<QString, QAction*> MenuItems;         // by name
    QHash<QString, QToolButton*> ToolButtons;   // by name
    QHash<QString, QWidget*> ToolControls;      // scroll bars, track bars, combo boxes
    QHash<QString, QAction*> ToolItemActions;   // a tool bar item's place, for hiding it
    QToolButton* ToolButton(const QString& name) const { return ToolButtons.value(name); }
    QToolBar* ToolBar(const QString& name) const { return ToolBars.value(name); }
    QAction* MenuItem(const QString& name) const { return MenuItems.value(name); }

    // The main picture: what it is and what it owes to a file live in
    // PictureState; Image1 shows it.
    MainPictureState PictureState;
    const QImage& MainPicture() const { return PictureState.Picture(); }
    bool PictureEmpty() const { return PictureState.Empty(); }
    bool PictureChanged() const { return PictureState.HasUnsavedWork(); }
    // Shows PictureState's picture in the main view, fitted into Panel1.
    void ShowMainPicture();
    void Initial_Image1Parameter();

    // The orientation last chosen on the video control tool bar (a FlipMode,
    // 0 to 3); the calibration window starts with it.
    int FlipSetting = 3;
    // Snapshots and files
    bool SnapshotByUser = false;
    std::optional<ScaleSpans> MeasureSave;  // set while a measured picture is saved
    int JpegQuality = 90;
    bool CameraSnapShot(QImage& frame);
    int SnapshotFromRenderer = 0;  // the comparison's setting: 1 takes the shown picture
    void StillButtonPressed();
    QImage PendingStill;  // the camera button's picture, until the gallery timer takes it
    // A camera that stops sending frames while its stream stays open: a
    // notice over the picture until frames come again (MainForm_Stall.cpp).
    void SetUpStallNotice();
    QLabel* StallNotice = nullptr;
    FrameStallWatch* StallWatch = nullptr;
    // Video
    void StopRecording();
    void RecordingStopped();
    void RecordingFailed(const QString& reason);
    // Tells what became of a recording's file (a language text naming it).
    void RecordingMessage(const QString& textKey, const QString& fileName, const QString& detail);
    void ConnectVideoHandlers();
    void SetPlayerButtons(bool play, bool pause, bool stop);
    void MediaPlay_BtnClick();
    void MediaPause_BtnClick();
    void MediaStop_BtnClick();
    void ClearStillPending();
    void SnapshotStep();
    void CaptureImageCom();
    // Saves a picture under a generated or chosen name; 1 when a file was
    // written. Saving the main picture itself links it to the file.
    int Save_ImageFile(const QImage& picture);
    void ListGallery(ListKind kind, const QString& jumpFile = {});
    void OpenGalleryPicture(const QString& path, int kind);
    void DiscardMainPicture();
    void MainPictureFileDeleted(const QString& file);
    void ConnectGallery();
    bool OpenBmpFileCom(const QString& file);
    bool OpenJpgFileCom(const QString& file);
    bool OpenPictureFile(const QString& file, bool (*load)(const QString&, QImage*, QString*));
    void SetJpegQualityItem(const QString& item, int quality);
    bool FormKeyDown(QKeyEvent* key);
    bool FormKeyUp(QKeyEvent* key);
    KeyRelease LastKeyRelease;  // tells the X server's repeats from new presses
    // A modal window or another window took the keyboard: the held key's
    // release will not come here.
    void ForgetHeldKeys();

    // Filters
    ImageFilter ActiveFilter = ImageFilter::None;
    QScrollBar* StrengthBar() const;
    void ImageProcess_Function();
    void ImaProToolBtn_Reset();
    void FilterButtonClick(const QString& name);

    // --- members of the start-up ---
    UserFolders Folders;
    // Handed to every dialog the window opens: what they answer in place of
    // a person (empty: they ask).
    DialogAnswers Answers;
    // The shared records, fresh with each window: the settings as loaded,
    // the gallery's selection, the mode flags and the list folders.
    TDefaultData DefaultData;
    TCommonData CommonData;
    TStateFlags State;
    ListPaths DefaultListPath;
    ListPaths CurrentListPath;
    // The dialogs, children of the window, made by CreateAppWindows; the
    // message box is made last of them (until then nothing is told).
    TAboutMivoDlg* AboutMivoDlg = nullptr;
    TMessageBoxDlg* MessageBoxDlg = nullptr;
    TSetRulerDlg* SetRulerDlg = nullptr;
    TShowMeasureInfoDlg* ShowMeasureInfoDlg = nullptr;
    // While open only: it runs a camera engine of its own.
    TCalibrateWindow* CalibrateWindow = nullptr;
    TImageViewForm* ImageViewForm = nullptr;
    QString MainButtonFolder;
    QString SettingsFile;
    bool LargeView = false;
    bool OverlayMixingSupported = true;
    bool OverlayMixingWarned = false;
    bool AppActive = true;
    bool RepaintedSinceActive = true;
    bool ArrivalPending = false;
    int ScreenWidth = 0;
    int ScreenHeight = 0;

    // Language
    bool CheckLanguageExist(const QString& name) const;
    QString GetLocaleLanguage() const;
    void UpdateInterface(const QString& name);
    void SetCheckedLang(const QString& name);
    void BtnLanguage_HintSet();
    void LabLanguage_CaptionSet();
    bool LanguageWarned = false;
    // Reads a language file; a missing or damaged one gives English and
    // changes `name` to it.
    LanguageFile ReadLanguage(QString& name);
    void ApplyComponentTexts(const LanguageFile& file);
    void DevCtrlTB_InfoSet(const LanguageFile& file);

    // Sets a main button's picture from MainButtonFolder.
    void SetButtonPicture(QPushButton* button, const QString& file);

    // The action refresh: every control follows the flags. Runs after every
    // user action and state change (RequestActionUpdate coalesces requests).
    void UpdateActions();
    void RequestActionUpdate();
    bool MeasureFrozen() const;
    // What the main window asks of the camera component beyond connecting.
    bool CameraCanSnapShot();
    bool CameraOpenPlayer(const QString& file);
    bool CameraPlayerAtEnd();
    bool CompareReferenceAssigned = false;

    // Live marks (MainForm_Cross.cpp): half cross arm, half side of the
    // framed square, rectangle unit and circle diameter, in pixels; kept
    // while the program runs.
    int CrossSize = 12, AreaSize = 16, RectSize = 16, CircleSize = 32;
    // Redraws every mark that is switched on (a transparent overlay when none is).
    void CrossTB_Command();
    void CrossTB_CrossClick();
    void CrossTB_AreaClick();
    void CrossTB_RectClick();
    void CrossTB_CircleClick();
    void CrossTB_CrossSBChange(int position);
    void CrossTB_AreaSBChange(int position);
    void CrossTB_RectSBChange(int position);
    void CrossTB_CircleSBChange(int position);
    void CrossTB_LineColorClick();
    void CrossTB_ClearClick();
    void ConnectCrossHandlers();

    // Reference comparison (MainForm_Compare.cpp).
    enum ReferenceSource { kReferenceWindowPicture = 0, kReferenceFile = 1 };
    QString ReferencePath;
    int LastReferenceSource = kReferenceWindowPicture;
    int CompareLayout = 0;  // 0 overlay, 1 left/right, 2 right/left, 3 top/bottom, 4 bottom/top
    unsigned ColDlg_CenterColor = 0xFFFFFF;  // the knockout dialog's own last colour
    void CompareTB_AssignWindowsImageClick();
    void CompareTB_AssignFileClick();
    void CompareTB_CompareClick();
    void CompareTB_LeftRightClick();
    void CompareTB_RightLeftClick();
    void CompareTB_TopBottomClick();
    void CompareTB_BottomTopClick();
    void CompareTB_SideRatioSBChange(int position);
    void CompareTB_TransparentSBChange(int position);
    void CompareTB_knockoutColorClick();
    void CompareTB_CombineNoneClick(bool checked);
    // Entering compare mode: the layout whose button is down comes back.
    void RerunCompareLayout();
    void ConnectCompareHandlers();

    // Measurement (MainForm_DrawStyle.cpp). The measurement tool bar's image
    // list: its other buttons' pictures, then the shape-style pictures.
    QList<QIcon> DrawRulerImages;
    QMenu* TntPM_DrawStyle = nullptr;
    // Applies shape-style menu entry menuIndex: the shape record, the style
    // button's picture, the cursor over the picture and the measurement.
    void DrawStyleSelect(int menuIndex);
    // The shape layer afresh and the rulers drawn with the active scale set.
    void DrawRulersAfresh();
    // The ruler and measurement-label settings (MainForm_RulerSettings.cpp).
    void DrawRulerTB_SetScaleClick();
    void DrawRulerTB_SetShowInfoClick();
    void ConnectRulerSettings();
    // New label settings: kept for later replays and shown on the shapes drawn.
    void MeasureInfoChanged();
    void RememberMeasureChoices();
    std::optional<Spans> RunCalibration(const RulerForm& places);
    // The measurement tool bar (MainForm_Measure.cpp).
    void ConnectMeasureToolBar();
    // Back to the live picture from a locked frame or a loaded picture.
    void ReleaseMeasurePicture();
    QToolButton* MeasurePictureButton(const char* name, const char* other);
    QImage MeasuredPictureToKeep();
    void DrawRulerTB_LockFrameClick();
    void DrawRulerTB_LoadImageClick();
    // Saves the measured picture (its name carries the scale); it becomes
    // the main picture, linked to the file when written.
    void Save_ImageFileWithScale();
    // The measured picture to the clipboard and into the main picture.
    void DrawRulerTB_CopyImageClick();
    void DrawRulerTB_OverlapClick();
    void DrawRulerTB_UndoClick();
    void DrawRulerTB_RedoClick();
    void DrawRulerTB_PenStyleChange(int entry);
    void DrawRulerTB_SetColorClick();

    // Printing: the printer kept for the session, made on first use, holds
    // the set-up's choices. PrintMainPicture shows the print dialog and
    // prints; true only when the picture went to the printer or file.
    QPrinter& SessionPrinter();
    bool PrintMainPicture();

    // The monitor (MainForm_Monitor.cpp): its connectors are read once at
    // creation; the size follows the window to another screen.
    void EnumMonitorDevices();
    void DisplayWithDeviceInfo();
    // The window moved to another screen: its monitor's size is looked up again.
    void MonitorScreenChanged();
    QString MonitorFolder = kDrmFolder;
    std::vector<MonitorInfo> Monitors;

    // Window sizes (MainForm_WindowSize.cpp): the Window menu's sizes, by
    // WindowModeIndex (WindowLayout.h), and the image viewer they open.
    int WindowModeIndex = 0;
    int SavedWindowModeIndex = 0;
    bool ResizeToggled = false;
    bool SuppressResize = true;
    int ResizeCount = 0;
    std::array<QPoint, 5> SavedButtonPlaces{};  // Connect, Snapshot, Record, Play, Exit
    void NNormal_ScreenClick();
    void N640_480_ScreenClick();
    void N800_600_ScreenClick();
    void N1024_768_ScreenClick();
    void N1280_800_ScreenClick();
    void N1280_960_ScreenClick();
    void N1600_1200_ScreenClick();
    void NFull_Screen_4_3Click();
    void NFull_ScreenClick();
    void NBy_ResolutionClick();
    void NDevCtrlToolbarClick();
    void RunWindowSize(int mode);
    void AdjustMainBtnAfter();
    void AdjustMainBtnBefore();
    void GetScreenResoultion();
    // The title bar's maximise and restore (window state changes the
    // program did not cause).
    void FormResize(Qt::WindowStates oldState);
    void ConnectWindowSizeItems();
    // The viewer shows the main picture in the enlarged sizes.
    bool ImageViewerShown() const;
    void ShowImageViewer();
    void RefreshImageViewer();

public slots:
    void Connect_BtnClick();
    void CaptureImage_BtnClick();
    void SaveImage_BtnClick();
    void SaveFileClick();
    void DeleteImage();
    void OpenFileClick();
    void RecordVideo_BtnClick();
    void PlayVideo_BtnClick();
    void PlayerVideoCom(const QString& file);
    void ExitMediaPlayer();
    void EditorImage_BtnClick();
    void ExitImageEdit();
    // The editor's tool bar commands (MainForm_Editor.cpp).
    void ShowEditedPicture();
    void ImgBar_UndoClick();
    void ImgBar_RedoClick();
    void ImgBar_RotateClick(bool right);
    void ImgBar_ZoomFitClick();
    void ImgBar_ZoomInClick();
    void ImgBar_ZoomOutClick();
    void ImgBar_OriginalFitClick();
    void ImgBar_NewFileClick();
    void ImgBar_CopyClick(bool cut);
    void ImgBar_PasteClick();
    void ImgBar_SelectSaveClick();
    void ImgBar_SaveClick();
    void ImgBar_DeleteToolBarClick();
    void ImgBar_ExitToolBarClick();
    void ImgBar_LineSizeClick();
    void ImgBar_ColorClick();
    void ImgBar_TextColorClick();
    void ImgBar_TextBgColorClick();
    void ImgBar_TextBgTransparentClick();
    void ImgBar_ComboBox_TextSizeChange();
    void ImageProcess_BtnClick();
    void EntryImageProcess();
    void ExitImageProcess();
    void ImaPro_Original_BtnClick();
    void ChangeModeTB_ChangeReset(int newMode);
    void ChangeModeTB_CompareClick();
    void ChangeModeTB_CrossClick();
    void ChangeModeTB_VideoCtrlClick();
    // --- video control tool bar (MainForm_Properties.cpp) ---
    QSlider* TrackBar(const QString& name) const;
    // Sets brightness and contrast to the camera's defaults and exposure to
    // automatic; offers each property's button only when the camera has it.
    void SetUpVideoProperties();
    void VideoCtrlTB_BrightnessClick();
    void VideoCtrlTB_ContrastClick();
    void VideoCtrlTB_ExposureClick();
    void VideoCtrlTB_BrightnessTKBChange();
    void VideoCtrlTB_ContrastTKBChange();
    void VideoCtrlTB_ExposureTKBChange();
    void ConnectPropertyHandlers();
    // Released and disabled: the camera does not offer the property (now).
    void WithdrawVideoProperty(int property);
    void ChangeModeTB_DrawClick();
    void ChangeModeTB_DeviceCtrlClick();
    void ChangeModeTB_SceneCtrlClick();
    void ST_NoneClick();
    void ST_LineClick();
    void ST_2PointsCircleClick();
    void ST_3PointsCircleClick();
    void ST_EllipseClick();
    void ST_SquareClick();
    void ST_RectangleClick();
    void ST_3PointsAngleClick();
    void ST_3PointsFilletClick();
    void ST_4PointsAngleClick();
    void DrawRulerTB_ClearFrameClick();
    void DisconnectRoutine();
    void Exit_BtnClick();
    void ExitClick() { Exit_BtnClick(); }
    void AboutClick();
    void PrintSetClick();
    void PrintImageClick();
    void PrinterImage_BtnClick();
    void AutoSaveClick();
    // Asks whether to save a changed picture before it is replaced or
    // dropped. False when the user wanted it saved and it was not: the
    // caller then keeps the picture.
    bool WhetherSaveImageMessage();

    // Devices
    bool SearchDevicesAgain();
    void NewMenuItem();
    void SubDevicesClick(QAction* item);
    void PreviewLost();
    // Device events
    void DeviceArrival();
    void DeviceNodesChanged();
    void DeviceRemoveComplete();
    // The camera is gone: the picture stops and Connect waits for it.
    void DeviceGone();

    void FormActivate();
    void SysInfoUserSet();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMainButtons();
    void BuildPanels();
    void BuildMenu();
    void BuildToolBars();
    QWidget* AddToolBarItem(QToolBar* bar, const QString& item);
    void ConnectToolBarHandlers();
    void ConnectFilterHandlers();
    // The editor's tool bars (MainForm_Editor.cpp).
    void ConnectEditorHandlers();
    void ConnectPictureViewHandlers();
    void MakeTextBox();
    int TextBoxPixelSize() const;
    QString TextBoxFamily() const;
    bool BurnTextBox();
    void RichEdit_TextOutChange();
    // The text box's look, its eight drag spots and its drag with the mouse.
    unsigned TextColor = 0x000000;    // 0x00BBGGRR
    unsigned TextBgColor = 0xFFFFFF;  // 0x00BBGGRR
    std::array<QWidget*, 8> TextDragSpots{};
    TextBoxDrag TextDrag;
    void ApplyTextBoxLook();
    void SetDragSpotPos();
    QSize TextBoxMinimum() const;
    bool TextBoxMouseEvent(QEvent* event);
    void ShowRestoredEdit();
    void SetEditorZoom(const EditorZoom& zoom);
    EditorZoom EditZoom;  // the view's zoom while the editor shows the picture
    // The picture being drawn on (the view's picture while a tool works), the
    // drag on it and the pen.
    QImage EditView;
    EditorDragState EditDrag;
    QPen EditPen = DefaultEditorPen();
    int LineStyleRow = kStartLineRow;  // checked in the line style dialog
    EditorTool CurrentEditorTool() const;
    void ChooseEditorTool(const QString& button);
    void TakeEditView();
    void RemoveMarquee();
    QImage CopySelectionToClipboard(QRect* box);
    void ShowEditChange(const QRect& pictureRect);
    void CommitEditView();
    void Image1MouseDown(QPoint onView, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void Image1MouseMove(QPoint onView, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void Image1MouseUp(QPoint onView, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void BuildDrawStyleMenu();
    void ConnectMeasureHandlers();
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool actionUpdatePending_ = false;
    struct PrinterDeleter {
        void operator()(QPrinter* printer) const;
    };
    std::unique_ptr<QPrinter, PrinterDeleter> Printer;
    bool exitConfirmed_ = false;  // Exit asked its questions; closing asks none
    bool quitting_ = false;       // ending on a signal: every question answers Cancel
    void KeepPictureForRecovery();
    void MendUnfinishedRecordings();
    void OfferKeptPicture();
    void ApplyModeBars(const ActionOutputs& out);
    void UpdateEditorToolBars();
    void BuildGallery();
    void InitialRun();
    void LoadUserSettings();
    void VideoRestore();
    void FormClose();
    void RunPendingMessages();
    // Window sizes
    void ApplyFixedSize(int mode);  // one of the fixed sizes, by its numbers
    void ApplyFixedSize(int mode, const QSize& video, const QSize& client);
    void ApplyFullScreen(int mode);
    void EnterLargeView(int mode);
    void LayOutEnlarged(int mode);
    int ToolBarBandFor(int clientWidth) const;  // rows the mode tool bars take above the picture
    QRect NormalVideo() const;                  // the normal size's video, with the picture's aspect
    void FitNormalVideo();                      // lays it out again when the picture's size changed
    void SetClientSize(const QSize& client);
    void CentreWindow();
    QRect AvailableArea() const;
    void WatchScreen();
    bool screenWatched_ = false;
    // Time-lapse
    void BuildTimeLapsePanel();
    void ShowTimeLapseState();
    void FinishTimeLapse();
    qint64 lapseResumedAt_ = -1;   // when the camera came back, on the series' clock
    bool lapseReconnectTried_ = false;
    // The property bars hold this connection's values (set up or restored).
    bool cameraPropertiesSetUp_ = false;

public:
    // Measurement records (MainForm_Results.cpp): the results table, the
    // scale bar, the scale a saved picture records.
    TResultsWindow* ResultsWindow = nullptr;
    void ConnectResults();
    void RefreshResults();
    void ApplyResultsTexts(const LanguageFile& file);
    void ScaleBarItemClick(bool on);
    void MeasureLayersChanged();
    QString MeasureScaleCaption() const;
    PictureScale ScaleInUse(const QSize& picture) const;
    PictureScale ScaleToRecord(const QImage& picture) const;
    void KeepMainPictureScale(const PictureScale& scale, const QSize& size);
    void BurnScaleBar(QImage& picture) const;
    PictureScale MainScale;  // the main picture's, for the size below
    QSize MainScaleSize;
};

}  // namespace mivo
