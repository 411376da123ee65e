#pragma once
// The main window. Its handlers are spread over MainForm_*.cpp by concern.
#include "Globalvar.h"
#include "UserFolders.h"

#include <QHash>
#include <QMainWindow>
#include <array>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolBar;

namespace mivo {

class TVideoCameraDS;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The platform's creation step, run right after the constructor.
    void FormCreate();

    // Shows a message through the message box with texts of the current language.
    int ShowMessage(const QString& textKey, const QString& captionKey, int buttons, int icon);

    // --- controls, by their names ---
    TVideoCameraDS* VideoCameraDS1 = nullptr;
    QWidget* CoverPanel = nullptr;
    QWidget* LogoPanel = nullptr;
    QLabel* LogoImage = nullptr;
    QLabel* DeviceStateLabel = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* LogoImage_RW = nullptr;
    QTabWidget* PageControl1 = nullptr;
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
    QHash<QString, QToolBar*> ToolBars;  // by name
    QHash<QString, QAction*> MenuItems;  // by name

    // --- members of the start-up ---
    UserFolders Folders;
    QString MainButtonFolder;
    QString SettingsFile;
    bool LargeView = false;
    bool VmrSupported = true;
    bool VmrWarned = false;
    bool AppActive = true;
    bool RepaintedSinceActive = true;
    bool ArrivalPending = false;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    int EditStepCount = 0;

    // Language
    bool CheckLanguageExist(const QString& name) const;
    QString GetLocaleLanguage() const;
    void UpdateInterface(const QString& name);
    void SetCheckedLang(const QString& name);
    void BtnLanguage_HintSet();
    void LabLanguage_CaptionSet();

    // Sets a main button's picture from MainButtonFolder.
    void SetButtonPicture(QPushButton* button, const QString& file);

public slots:
    void Connect_BtnClick();
    void DisconnectRoutine();
    void Exit_BtnClick();
    void ExitClick() { Exit_BtnClick(); }
    void AboutClick();
    void AutoSaveClick();
    void WhetherSaveImageMessage();

    // Device events
    void DeviceArrival();
    void DeviceNodesChanged();
    void DeviceRemoveComplete();

    void FormActivate();
    void SysInfoUserSet();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildMainButtons();
    void BuildPanels();
    void BuildMenu();
    void BuildToolBars();
    void BuildGallery();
    void InitialRun();
    void LoadUserSettings();
    void VideoRestore();
    void FormClose();
    void RunPendingMessages();
};

extern TMainForm* MainForm;

}  // namespace mivo
