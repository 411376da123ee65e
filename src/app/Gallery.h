#pragma once
// The media gallery under the video: three tabs (BMP pictures, JPEG pictures,
// AVI videos) of pages of five thumbnails, with a page counter, page buttons,
// a folder button, a context menu to open or delete a file, and the 500 ms
// timer that also carries two duties of the main window.
//
// The panel builds its controls into the tab pages of an existing tab widget
// (the main window's PageControl1) and talks to the main window only through
// its signals and the hooks below. User-interface thread only.
#include "GalleryList.h"
#include "Globalvar.h"
#include "ThumbnailLoader.h"
#include "Thumbnails.h"

#include <QDialog>
#include <QObject>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QFileSystemModel;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeView;

namespace mivo {

struct DialogAnswers;
class TMessageBoxDlg;

// The main window's records the gallery reads and changes: the selection, the
// mode flags (a video playing) and the list folders.
struct GalleryRecords {
    TCommonData& CommonData;
    const TStateFlags& State;
    ListPaths& CurrentListPath;
    const ListPaths& DefaultListPath;
};

// A horizontal pair of arrow buttons with a position (0..999, no wrap). A
// click moves the position and reports the direction.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);
    int Position() const { return position_; }
    void SetPosition(int position);

    QToolButton* Prev = nullptr;  // left arrow: back
    QToolButton* Next = nullptr;  // right arrow: forward

signals:
    void Clicked(bool forward);

private:
    int position_ = 0;
};

// The folder choice: a folder tree of the whole file system, OK and Cancel.
class TSelectImageDirectorDlg : public QDialog {
    Q_OBJECT
public:
    // While `answers` holds a folder, Choose returns it without showing the
    // dialog (an empty answer is Cancel).
    explicit TSelectImageDirectorDlg(DialogAnswers& answers, QWidget* parent = nullptr);

    // Texts from PathDialogData and DialogButtonData.
    void PathDlg_InfoSet();
    // Shows the dialog modally with `start` selected. Returns the chosen
    // folder, or an empty text when the user cancels.
    QString Choose(const QString& start);
    void SelectPath(const QString& folder);
    QString SelectedPath() const;

    QLabel* PathOptionInfo_Lab = nullptr;
    QTreeView* ListFile_ShellTreeView = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

public slots:
    void OKBtnClick();

private:
    QFileSystemModel* model_ = nullptr;
    DialogAnswers& answers_;
};

// What the gallery asks of the main window. Every hook may stay empty.
struct GalleryHooks {
    // The message box with texts of the current language (TMainForm::ShowMessage);
    // returns kMsgOk or kMsgCancel. Empty: the panel's MessageBoxDlg asks.
    std::function<int(const QString& textKey, const QString& captionKey, int buttons, int icon)> ShowMessage;
    // Writes UserSysInfo.ini (TMainForm::SysInfoUserSet).
    std::function<void()> SaveSettings;
    // Runs on every timer tick: notices a change of screen size.
    std::function<void()> WatchScreenSize;
    // Opens a folder in the desktop's file browser. Empty: QDesktopServices.
    std::function<void(const QString& folder)> OpenFolder;
    // Shows an error whose text names the file (TMainForm::ShowErrorText).
    std::function<void(const QString& text)> ShowError;
    // The camera's flag for a snapshot-button picture waiting for the timer.
    // Empty: no camera.
    std::function<bool&()> StillPending;
};

class TGalleryPanel : public QObject {
    Q_OBJECT
public:
    // Builds the controls into the three pages of `pageControl` (BMP, JPG, AVI)
    // and starts the timer. Lists nothing: the owner lists the JPG tab.
    // Its folder dialog takes its answers from `answers` (the main window's);
    // `records` outlive the panel.
    TGalleryPanel(QTabWidget* pageControl, DialogAnswers& answers, GalleryRecords records, GalleryHooks hooks = {});
    ~TGalleryPanel() override;

    void SetHooks(GalleryHooks hooks) { hooks_ = std::move(hooks); }

    // The controls of one tab, by their names' stems ("Bmp", "Jpg", "Avi").
    struct Tab {
        QWidget* Sheet = nullptr;                        // TabSheet1..3
        std::array<QFrame*, kThumbsPerPage> Bevels{};    // Bmp_Bevel1..5
        std::array<QLabel*, kThumbsPerPage> Images{};    // Bmp_Image1..5
        QLabel* NumLabel = nullptr;                      // BmpNum_Label
        TUpDown* UpDown = nullptr;                       // ListBmp_UpDown
        QPushButton* PathBtn = nullptr;                  // ListBmpPath_Btn
        FileListDate Record;
        std::array<QImage, kThumbsPerPage> Pictures;     // the slots' pictures
        std::array<QString, kThumbsPerPage> SlotFiles;   // empty = empty slot
    };
    std::array<Tab, 3> Tabs;
    QTabWidget* PageControl1 = nullptr;
    QMenu* PopupMenu_ListView = nullptr;
    QAction* OpenFile1 = nullptr;
    QAction* DeleteFile1 = nullptr;
    QTimer* ListImage_Timer = nullptr;
    ThumbnailCache Cache;
    // Decodes the thumbnails the cache does not hold; the slot shows the
    // placeholder until its picture is ready.
    ThumbnailLoader* Loader = nullptr;
    // Asks when no ShowMessage hook is set; none: nothing is asked and the
    // answer is Cancel.
    TMessageBoxDlg* MessageBoxDlg = nullptr;

    // The active tab, as ListKind.
    int ActiveTab() const;
    // Makes a tab active without listing it and without PageControl1Change
    // (the save dialog's file type follows the user's choices only).
    void ActivateTab(int kind);
    // The next listing of `kind` shows the page that holds `file`.
    void JumpTo(int kind, const QString& file);
    // A file was just written: jump to it, make its tab active and list it.
    void ShowFile(int kind, const QString& file);

    // Captions of the folder buttons and the menu items, from the language file.
    void ApplyTexts();
    TSelectImageDirectorDlg* SelectImageDirectorDlg();

public slots:
    // Lists the files of CurrentListPath[kind] on the tab's current page.
    void FileList(int kind);
    // The user selected a tab: list it.
    void PageControl1Change(int index);
    void ListBmp_UpDownClick(bool forward) { UpDownClick(kListBmp, forward); }
    void ListJpg_UpDownClick(bool forward) { UpDownClick(kListJpg, forward); }
    void ListAvi_UpDownClick(bool forward) { UpDownClick(kListAvi, forward); }
    void UpDownClick(int kind, bool forward);
    // Double-click and right-click on thumbnail `slot` (0..4) of a tab.
    void ImageDblClick(int kind, int slot);
    void ImageContextPopup(int kind, int slot);
    void OpenFile1Click();
    void DeleteFile1Click();
    void ListBmpPath_BtnClick() { ListPath_BtnClick(kListBmp); }
    void ListJpgPath_BtnClick() { ListPath_BtnClick(kListJpg); }
    void ListAviPath_BtnClick() { ListPath_BtnClick(kListAvi); }
    void ListPath_BtnClick(int kind);
    // Tool > Open Director.
    void BmpDirClick() { OpenDirector(kListBmp); }
    void JpgDirClick() { OpenDirector(kListJpg); }
    void AviDirClick() { OpenDirector(kListAvi); }
    void OpenDirector(int kind);
    // Tool > Restore Default Path.
    void RestoreDefaultPathClick();
    // Every 500 ms: the counter, the screen-size hook, a pending snapshot of
    // the camera's button.
    void ListImage_TimerTimer();

signals:
    // Open a file: kind 0 or 1 into the main picture (after the main window's
    // save question), kind 2 into the player. From a double-click or "Open File".
    void OpenPicture(const QString& path, int kind);
    // "Delete File" on the AVI tab while a video plays: leave the player first
    // so the file is not in use. Emitted before the question.
    void StopPlayerRequested();
    // "Delete File" moved a BMP or JPG file into the trash; a main picture
    // linked to that file follows.
    void FileDeleted(const QString& path);
    // The user selected a tab (not ActivateTab).
    void ActiveTabChanged(int kind);
    // The camera's StillPending was found set, and no question or dialog is
    // open: take the button's picture. The receiver clears StillPending
    // once it takes it; until then the signal comes again on later ticks.
    void StillTriggerDue();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTab(int kind);
    void ShowListing(int kind, const ListedPage& page);
    void ShowSlot(int kind, std::size_t slot, const QString& path, const QImage& picture);
    // A thumbnail decoded by the loader: kept, and shown where it is listed.
    void ThumbnailReady(const QString& path, int kind, const Thumbnail& thumb);
    int Ask(const QString& textKey, const QString& captionKey, int buttons, int icon);

    DialogAnswers& answers_;
    GalleryRecords records_;
    GalleryHooks hooks_;
    TSelectImageDirectorDlg* directorDlg_ = nullptr;
    bool activating_ = false;
    bool sheetsGone_ = false;
    bool stillSignalled_ = false;  // StillTriggerDue is being handled
};

}  // namespace mivo
