/*
 * Shows the capture folders as tabs of thumbnails, one tab per list kind (BMP, JPG, AVI).
 * TGalleryPanel lists a page through ListPage using only the cache, then asks ThumbnailLoader for
 * the slots still missing; these arrive in ThumbnailReady and are cached and painted. TUpDown
 * gives each tab its page buttons, and TSelectImageDirectorDlg picks a tab's folder unless answers
 * holds a queued folder. A half-second timer refreshes the active page counter and sends the still
 * trigger. The context menu opens or trashes the slot noted in CommonData. sheetsGone_ stops all
 * listing once the tab pages are destroyed.
 */
#include "Gallery.h"

#include "FileTrash.h"

#include "AppTexts.h"
#include "Centring.h"
#include "DialogAnswers.h"
#include "MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

namespace mivo {

namespace {

// Indexed by kind, these give the widget names, e.g. "Bmp_Bevel1" or "ListBmp_UpDown".
const char* const kStems[3] = {"Bmp", "Jpg", "Avi"};
// Frames start 144 pixels apart; with a width of 138 that leaves a 6-pixel gap between frames.
constexpr int kFrameLeft[kThumbsPerPage] = {3, 147, 291, 435, 579};
constexpr int kFrameTop = 11;
constexpr int kFrameWidth = 138;
constexpr int kFrameHeight = 106;
constexpr int kThumbInset = 5;  // the thumbnail sits 5 pixels inside its frame
constexpr int kTimerInterval_ms = 500;

QString Stem(int kind) { return QLatin1String(kStems[kind]); }

}  // namespace

// ---- TUpDown -------------------------------------------------------------------

TUpDown::TUpDown(QWidget* parent) : QWidget(parent) {
    Prev = new QToolButton(this);
    Prev->setObjectName(QStringLiteral("Prev"));
    Prev->setArrowType(Qt::LeftArrow);
    Next = new QToolButton(this);
    Next->setObjectName(QStringLiteral("Next"));
    Next->setArrowType(Qt::RightArrow);
    // Two 36-pixel buttons with a one-pixel gap fill the 73-pixel width: 0 to 35 and 37 to 72.
    resize(73, 49);
    Prev->setGeometry(0, 0, 36, 49);
    Next->setGeometry(37, 0, 36, 49);
    // The button's own position moves, clamped, before Clicked goes out; the page really shown is
    // the panel's record, changed in UpDownClick.
    connect(Prev, &QToolButton::clicked, this, [this] {
        SetPosition(position_ - 1);
        emit Clicked(false);
    });
    connect(Next, &QToolButton::clicked, this, [this] {
        SetPosition(position_ + 1);
        emit Clicked(true);
    });
}

// Kept within 0 to kMaxPagePosition: a step back from 0 stays at 0.
void TUpDown::SetPosition(int position) { position_ = std::clamp(position, 0, kMaxPagePosition); }

// ---- TSelectImageDirectorDlg ------------------------------------------------------

TSelectImageDirectorDlg::TSelectImageDirectorDlg(DialogAnswers& answers, QWidget* parent)
    : QDialog(parent), answers_(answers) {
    setObjectName(QStringLiteral("SelectImageDirectorDlg"));
    setFixedSize(255, 255);
    PathOptionInfo_Lab = new QLabel(QStringLiteral("Choose Director Position"), this);
    PathOptionInfo_Lab->setObjectName(QStringLiteral("PathOptionInfo_Lab"));
    PathOptionInfo_Lab->setGeometry(8, 8, 239, 17);

    model_ = new QFileSystemModel(this);
    // Only folders, hidden ones included, without "." and "..".
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    model_->setRootPath(QDir::rootPath());
    ListFile_ShellTreeView = new QTreeView(this);
    ListFile_ShellTreeView->setObjectName(QStringLiteral("ListFile_ShellTreeView"));
    ListFile_ShellTreeView->setModel(model_);
    // Only the name column stays visible.
    for (int column = 1; column < model_->columnCount(); ++column) ListFile_ShellTreeView->hideColumn(column);
    ListFile_ShellTreeView->header()->hide();
    ListFile_ShellTreeView->setGeometry(8, 28, 239, 186);

    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(44, 222, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(136, 222, 75, 25);
    connect(OKBtn, &QPushButton::clicked, this, &TSelectImageDirectorDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The texts are set here and again on each Choose, so a language change shows the next time
    // the dialog opens.
    PathDlg_InfoSet();
}

void TSelectImageDirectorDlg::PathDlg_InfoSet() {
    setWindowTitle(Texts().PathDialogData[QStringLiteral("PathTitle_Dlg")]);
    PathOptionInfo_Lab->setText(Texts().PathDialogData[QStringLiteral("PathOptionInfo_Dlg")]);
    OKBtn->setText(Texts().DialogButtonData[QStringLiteral("OKBtn_Dlg")]);
    CancelBtn->setText(Texts().DialogButtonData[QStringLiteral("CancelBtn_Dlg")]);
}

void TSelectImageDirectorDlg::SelectPath(const QString& folder) {
    const QModelIndex index = model_->index(folder);
    // A folder the model does not know leaves the selection as it was.
    if (!index.isValid()) return;
    ListFile_ShellTreeView->setCurrentIndex(index);
    ListFile_ShellTreeView->scrollTo(index);
}

QString TSelectImageDirectorDlg::SelectedPath() const {
    const QModelIndex index = ListFile_ShellTreeView->currentIndex();
    return index.isValid() ? model_->filePath(index) : QString();
}

void TSelectImageDirectorDlg::OKBtnClick() {
    // OK with nothing selected keeps the dialog open.
    if (SelectedPath().isEmpty()) return;  // nothing chosen yet
    accept();
}

QString TSelectImageDirectorDlg::Choose(const QString& start) {
    // A queued folder is returned without showing the dialog; a queued empty text stands for
    // Cancel.
    if (auto answer = answers_.Folders.Take()) return *answer;
    PathDlg_InfoSet();
    SelectPath(start);
    // Centred on the screen, as the main window's own dialogs are.
    if (const QScreen* screen = this->screen())
        move(CentredIn(screen->geometry(), size()));
    // A cancel returns an empty text, which callers take as no change.
    if (exec() != QDialog::Accepted) return QString();
    return SelectedPath();
}

// ---- TGalleryPanel ----------------------------------------------------------------

TGalleryPanel::TGalleryPanel(QTabWidget* pageControl, DialogAnswers& answers, GalleryRecords records,
                             GalleryHooks hooks)
    : QObject(pageControl), PageControl1(pageControl), answers_(answers), records_(records), hooks_(std::move(hooks)) {
    // One menu serves every thumbnail; CommonData notes which slot it was opened on.
    PopupMenu_ListView = new QMenu(pageControl);
    PopupMenu_ListView->setObjectName(QStringLiteral("PopupMenu_ListView"));
    OpenFile1 = PopupMenu_ListView->addAction(QStringLiteral("Open File"));
    OpenFile1->setObjectName(QStringLiteral("OpenFile1"));
    DeleteFile1 = PopupMenu_ListView->addAction(QStringLiteral("Delete File"));
    DeleteFile1->setObjectName(QStringLiteral("DeleteFile1"));
    connect(OpenFile1, &QAction::triggered, this, &TGalleryPanel::OpenFile1Click);
    connect(DeleteFile1, &QAction::triggered, this, &TGalleryPanel::DeleteFile1Click);

    // BuildTab pads the tab widget as needed, so a tab's index equals its kind.
    for (int kind = kListBmp; kind <= kListAvi; ++kind) BuildTab(kind);
    Loader = new ThumbnailLoader(this);
    connect(Loader, &ThumbnailLoader::Ready, this, &TGalleryPanel::ThumbnailReady);
    // activating_ keeps ActivateTab from listing or signalling; sheetsGone_ keeps teardown from
    // doing so.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (!activating_ && !sheetsGone_) PageControl1Change(index);
    });

    ListImage_Timer = new QTimer(this);
    ListImage_Timer->setObjectName(QStringLiteral("ListImage_Timer"));
    ListImage_Timer->setInterval(kTimerInterval_ms);
    connect(ListImage_Timer, &QTimer::timeout, this, &TGalleryPanel::ListImage_TimerTimer);
    // Runs as long as the panel; it drives the page counter and the still trigger.
    ListImage_Timer->start();
    ApplyTexts();
}

TGalleryPanel::~TGalleryPanel() = default;

void TGalleryPanel::BuildTab(int kind) {
    Tab& tab = Tabs[static_cast<std::size_t>(kind)];
    const QString stem = Stem(kind);
    while (PageControl1->count() <= kind) PageControl1->addTab(new QWidget(PageControl1), QString());
    tab.Sheet = PageControl1->widget(kind);
    // The tab widget deletes its pages before this panel: from then on a tab
    // change (the tab widget taking its pages down) must not list anything.
    connect(tab.Sheet, &QObject::destroyed, this, [this] { sheetsGone_ = true; });
    for (int s = 0; s < kThumbsPerPage; ++s) {
        auto* bevel = new QFrame(tab.Sheet);
        bevel->setObjectName(QStringLiteral("%1_Bevel%2").arg(stem).arg(s + 1));
        bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        bevel->setGeometry(kFrameLeft[s], kFrameTop, kFrameWidth, kFrameHeight);
        auto* image = new QLabel(tab.Sheet);
        image->setObjectName(QStringLiteral("%1_Image%2").arg(stem).arg(s + 1));
        image->setGeometry(kFrameLeft[s] + kThumbInset, kFrameTop + kThumbInset, kThumbWidth, kThumbHeight);
        image->setScaledContents(true);  // every picture is stretched to its slot
        image->setContextMenuPolicy(Qt::DefaultContextMenu);
        // The filter catches the double-clicks and context-menu events on the slot images.
        image->installEventFilter(this);
        tab.Bevels[static_cast<std::size_t>(s)] = bevel;
        tab.Images[static_cast<std::size_t>(s)] = image;
    }
    // A placeholder until the timer writes PageCounterText.
    tab.NumLabel = new QLabel(QStringLiteral("000/000"), tab.Sheet);
    tab.NumLabel->setObjectName(stem + QStringLiteral("Num_Label"));
    tab.NumLabel->setGeometry(720, 14, 72, 23);
    tab.NumLabel->setAlignment(Qt::AlignCenter);
    tab.UpDown = new TUpDown(tab.Sheet);
    tab.UpDown->setObjectName(QStringLiteral("List%1_UpDown").arg(stem));
    tab.UpDown->move(720, 40);
    // kind is captured by value, so each tab's buttons act on that tab's record.
    connect(tab.UpDown, &TUpDown::Clicked, this, [this, kind](bool forward) { UpDownClick(kind, forward); });
    tab.PathBtn = new QPushButton(tab.Sheet);
    tab.PathBtn->setObjectName(QStringLiteral("List%1Path_Btn").arg(stem));
    tab.PathBtn->setGeometry(720, 92, 73, 25);
    connect(tab.PathBtn, &QPushButton::clicked, this, [this, kind] { ListPath_BtnClick(kind); });
}

void TGalleryPanel::ApplyTexts() {
    const LanguageFile& language = CurrentLanguage();
    // The key is the object name plus "->Caption", e.g. "ListBmpPath_Btn->Caption"; a missing text
    // keeps the current one.
    const auto caption = [&](const QString& name, const QString& fallback) {
        const QString text = language.Text(name + QStringLiteral("->Caption"));
        return text.isEmpty() ? fallback : text;
    };
    for (Tab& tab : Tabs) tab.PathBtn->setText(caption(tab.PathBtn->objectName(), tab.PathBtn->text()));
    OpenFile1->setText(caption(QStringLiteral("OpenFile1"), OpenFile1->text()));
    DeleteFile1->setText(caption(QStringLiteral("DeleteFile1"), DeleteFile1->text()));
    if (directorDlg_) directorDlg_->PathDlg_InfoSet();
}

TSelectImageDirectorDlg* TGalleryPanel::SelectImageDirectorDlg() {
    // Created on first use, parented to the top window, then reused.
    if (!directorDlg_) directorDlg_ = new TSelectImageDirectorDlg(answers_, PageControl1->window());
    return directorDlg_;
}

// Clamped so that -1 (no current page) or an extra page still indexes Tabs.
int TGalleryPanel::ActiveTab() const { return std::clamp(PageControl1->currentIndex(), 0, 2); }

void TGalleryPanel::ActivateTab(int kind) {
    // While the flag is set, the change signal neither lists nor emits ActiveTabChanged; the
    // caller lists itself, as ShowFile does.
    activating_ = true;
    PageControl1->setCurrentIndex(kind);
    activating_ = false;
}

// Only records the wish; the next FileList turns to that file's page.
void TGalleryPanel::JumpTo(int kind, const QString& file) {
    FileListDate& record = Tabs[static_cast<std::size_t>(kind)].Record;
    record.JumpToFile = file;
    record.JumpPending = true;
}

void TGalleryPanel::ShowFile(int kind, const QString& file) {
    JumpTo(kind, file);
    ActivateTab(kind);
    FileList(kind);
}

// ---- listing -----------------------------------------------------------------------

void TGalleryPanel::FileList(int kind) {
    if (kind < kListBmp || kind > kListAvi || sheetsGone_) return;
    Tab& tab = Tabs[static_cast<std::size_t>(kind)];
    const ListedPage page =
        ListPage(kind, records_.CurrentListPath[static_cast<std::size_t>(kind)], tab.Record, Cache, /*decodeMissing=*/false);
    // After a jump, the page buttons' position follows the record's page.
    if (page.Jumped) tab.UpDown->SetPosition(tab.Record.CurrentPage);
    ShowListing(kind, page);
    // Requests still waiting from earlier pages are dropped before this page's are queued.
    Loader->CancelWaiting();  // the page shown now comes first
    for (const ListedSlot& slot : page.Slots)
        if (slot.Pending) Loader->Request(slot.Path, kind);
}

void TGalleryPanel::ShowListing(int kind, const ListedPage& page) {
    for (std::size_t s = 0; s < page.Slots.size(); ++s) ShowSlot(kind, s, page.Slots[s].Path, page.Slots[s].Picture);
}

void TGalleryPanel::ShowSlot(int kind, std::size_t slot, const QString& path, const QImage& picture) {
    Tab& tab = Tabs[static_cast<std::size_t>(kind)];
    QLabel* image = tab.Images[slot];
    tab.SlotFiles[slot] = path;
    tab.Pictures[slot] = picture;
    // An empty slot loses its picture; the tooltip keeps the path, which ImageContextPopup reads
    // back.
    image->setPixmap(path.isEmpty() ? QPixmap() : QPixmap::fromImage(picture));
    image->setToolTip(path);
    image->update();
}

void TGalleryPanel::ThumbnailReady(const QString& path, int kind, const Thumbnail& thumb) {
    if (sheetsGone_ || kind < kListBmp || kind > kListAvi) return;
    // Put hands back the thumbnail kept; it is painted wherever that path sits on the tab now, and
    // a result for a page no longer shown just stays in the cache.
    const Thumbnail kept = Cache.Put(path, thumb);
    const Tab& tab = Tabs[static_cast<std::size_t>(kind)];
    for (std::size_t s = 0; s < tab.SlotFiles.size(); ++s)
        if (tab.SlotFiles[s] == path) ShowSlot(kind, s, path, kept.Picture);
}

void TGalleryPanel::PageControl1Change(int index) {
    // Indexes beyond the three kinds are ignored.
    if (index < kListBmp || index > kListAvi) return;
    FileList(index);
    emit ActiveTabChanged(index);
}

void TGalleryPanel::UpDownClick(int kind, bool forward) {
    // Clicks on a tab that is not active are ignored.
    if (ActiveTab() != kind) return;
    FileListDate& record = Tabs[static_cast<std::size_t>(kind)].Record;
    // Pages run from 0 to LastPage; a click past either end does nothing.
    if (!forward && record.CurrentPage > 0) {
        --record.CurrentPage;
        FileList(kind);
    } else if (forward && record.CurrentPage < record.LastPage) {
        ++record.CurrentPage;
        FileList(kind);
    }
}

void TGalleryPanel::ListImage_TimerTimer() {
    if (sheetsGone_) return;
    const Tab& tab = Tabs[static_cast<std::size_t>(ActiveTab())];
    // Only the active tab's counter is refreshed, every 500 ms.
    tab.NumLabel->setText(PageCounterText(tab.Record));
    if (hooks_.WatchScreenSize) hooks_.WatchScreenSize();
    // The receiver clears StillPending when it takes the picture. While a
    // question or a dialog is open (the save question of an earlier press
    // among them, unseen behind a minimised window) the picture waits: a
    // question is never asked over itself, and a press made meanwhile is
    // taken once the answer is given.
    if (hooks_.StillPending && hooks_.StillPending() && !stillSignalled_ && QApplication::activeModalWidget() == nullptr) {
        // The flag keeps the trigger from being sent again while a receiver of this one is still
        // running.
        stillSignalled_ = true;
        emit StillTriggerDue();
        stillSignalled_ = false;
    }
}

// ---- thumbnails --------------------------------------------------------------------

bool TGalleryPanel::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Every other event goes on to the widget.
    if (type != QEvent::MouseButtonDblClick && type != QEvent::ContextMenu) return false;
    for (int kind = kListBmp; kind <= kListAvi; ++kind) {
        const Tab& tab = Tabs[static_cast<std::size_t>(kind)];
        for (int s = 0; s < kThumbsPerPage; ++s) {
            if (tab.Images[static_cast<std::size_t>(s)] != watched) continue;
            if (type == QEvent::MouseButtonDblClick) {
                // A double-click with another button goes on unhandled.
                if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
                ImageDblClick(kind, s);
            } else {
                // The selection is noted even for an empty slot, so that a stale file is never
                // kept.
                ImageContextPopup(kind, s);
                // An empty slot has no menu.
                if (!tab.SlotFiles[static_cast<std::size_t>(s)].isEmpty())
                    PopupMenu_ListView->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            }
            // Events on a slot image are consumed here.
            return true;
        }
    }
    return false;
}

void TGalleryPanel::ImageDblClick(int kind, int slot) {
    const Tab& tab = Tabs[static_cast<std::size_t>(kind)];
    if (tab.SlotFiles[static_cast<std::size_t>(slot)].isEmpty()) return;
    // Opens the file listed for that slot in the tab's record.
    emit OpenPicture(tab.Record.PageFiles[static_cast<std::size_t>(slot)], kind);
}

void TGalleryPanel::ImageContextPopup(int kind, int slot) {
    const Tab& tab = Tabs[static_cast<std::size_t>(kind)];
    // The tooltip holds the slot's path, empty for an empty slot.
    records_.CommonData.SelectedFile = tab.Images[static_cast<std::size_t>(slot)]->toolTip();
    records_.CommonData.SelectedTab = ActiveTab();
    if (records_.CommonData.SelectedTab != kListAvi) {
        const bool filled = !tab.SlotFiles[static_cast<std::size_t>(slot)].isEmpty();
        // copy() makes the selection hold its own pixels, untouched by later changes to the slot's
        // picture.
        records_.CommonData.SelectedThumb = filled ? tab.Pictures[static_cast<std::size_t>(slot)].copy() : QImage();
    }
}

void TGalleryPanel::OpenFile1Click() {
    // A video opens without the thumbnail check.
    if (records_.CommonData.SelectedTab == kListAvi) {
        emit OpenPicture(records_.CommonData.SelectedFile, kListAvi);
        return;
    }
    // A null thumbnail means an empty slot or a selection already opened: nothing happens.
    if (records_.CommonData.SelectedThumb.isNull()) return;
    // The main window asks its save question and loads the file before the
    // signal returns.
    emit OpenPicture(records_.CommonData.SelectedFile, records_.CommonData.SelectedTab);
    // Cleared so that a second Open on the same stale selection does nothing.
    records_.CommonData.SelectedThumb = QImage();
}

int TGalleryPanel::Ask(const QString& textKey, const QString& captionKey, int buttons, int icon) {
    // The hook answers first; without it and without a message box the answer is Cancel.
    if (hooks_.ShowMessage) return hooks_.ShowMessage(textKey, captionKey, buttons, icon);
    if (MessageBoxDlg == nullptr) return kMsgCancel;  // nobody to ask: nothing is deleted
    const TextRecord& texts = Texts().MessgeBoxData;
    return MessageBoxDlg->Show(texts[textKey], texts[captionKey], buttons, icon);
}

void TGalleryPanel::DeleteFile1Click() {
    // Clamped so that any selected tab value indexes a real kind.
    const int kind = std::clamp(records_.CommonData.SelectedTab, 0, 2);
    // When a video is playing, the player is asked to stop before the question.
    if (kind == kListAvi && records_.State.Playing) emit StopPlayerRequested();
    if (!records_.CommonData.SelectedFile.isEmpty()) {
        const int answer = Ask(QStringLiteral("WhetherDeleteImage_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"),
                               kMsgOkCancel, kIconInfo);
        if (answer == kMsgOk) {
            // Into the trash, so the user can take it back.
            const QString file = records_.CommonData.SelectedFile;
            QString error;
            if (MoveFileToTrash(file, &error)) {
                // The cached thumbnail goes too, so a later file of that name is not shown with
                // the old picture.
                Cache.Forget(file);
                records_.CommonData.SelectedFile.clear();
                // FileDeleted goes out only for pictures.
                if (kind != kListAvi) emit FileDeleted(file);
            } else if (hooks_.ShowError) {
                hooks_.ShowError(TrashErrorText(file, error));
            }
        }
    }
    // Relisted whatever the answer, so the page follows the folder on disk.
    FileList(kind);
}

// ---- folders -----------------------------------------------------------------------

void TGalleryPanel::ListPath_BtnClick(int kind) {
    const QString folder = SelectImageDirectorDlg()->Choose(records_.CurrentListPath[static_cast<std::size_t>(kind)]);
    // A cancel keeps the tab's folder.
    if (folder.isEmpty()) return;
    records_.CurrentListPath[static_cast<std::size_t>(kind)] = folder;
    FileList(kind);
}

void TGalleryPanel::OpenDirector(int kind) {
    const QString folder = records_.CurrentListPath[static_cast<std::size_t>(kind)];
    // The hook, when set, opens the folder in place of the desktop service.
    if (hooks_.OpenFolder) {
        hooks_.OpenFolder(folder);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void TGalleryPanel::RestoreDefaultPathClick() {
    // All three folders go back to their defaults, are saved, and every tab is relisted.
    records_.CurrentListPath = records_.DefaultListPath;
    if (hooks_.SaveSettings) hooks_.SaveSettings();
    FileList(kListBmp);
    FileList(kListJpg);
    FileList(kListAvi);
}

}  // namespace mivo
