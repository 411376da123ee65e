// The gallery panel in a tab widget: listing and paging through its buttons,
// the counter of the timer, the jump after a save, a damaged file among good
// ones, double-click and the context menu, deleting into the trash, the
// folder choice, Restore Default Path and the snapshot duty of the timer.
#include "AppTexts.h"
#include "AppWindows.h"
#include "DialogAnswers.h"
#include "Gallery.h"
#include "MessageBox.h"
#include "PictureFiles.h"
#include "TestProfile.h"
#include "UserFolders.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace mivo;

namespace {

// One question as it reached the ShowMessage hook.
struct Asked {
    QString Text, Caption;
    int Buttons, Icon;
};

class GalleryPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The trash of this test's own profile.
        oldDataHome_ = qgetenv("XDG_DATA_HOME");
        const QString dataHome = profile_.Path() + QStringLiteral("/.local/share");
        ASSERT_TRUE(QDir().mkpath(dataHome));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
        for (int k = 0; k < 3; ++k) {
            // Each kind gets its own default folder inside the profile, created before the panel
            // is built.
            DefaultListPath[k] = profile_.Path() + QStringLiteral("/default%1").arg(k);
            ASSERT_TRUE(QDir().mkpath(DefaultListPath[k]));
        }
        // The panel is handed these records, and the tests change them in place. Moving
        // CurrentListPath to a missing folder, for example, changes what the next listing finds.
        CurrentListPath = DefaultListPath;
        tabs_ = std::make_unique<QTabWidget>();
        tabs_->resize(801, 153);
        // The tab index is used as the list kind, as setCurrentIndex(kListJpg) below shows, so the
        // three pages are added in kind order.
        for (const char* name : {"TabSheet1", "TabSheet2", "TabSheet3"}) {
            auto* page = new QWidget(tabs_.get());
            page->setObjectName(QLatin1String(name));
            tabs_->addTab(page, QLatin1String(name));
        }
        tabs_->setCurrentIndex(kListJpg);
        GalleryHooks hooks;
        // Each question is recorded and answered with answer_, which a test sets beforehand.
        hooks.ShowMessage = [this](const QString& text, const QString& caption, int buttons, int icon) {
            asked_.push_back({text, caption, buttons, icon});
            return answer_;
        };
        hooks.SaveSettings = [this] { ++settingsSaved_; };
        hooks.WatchScreenSize = [this] { ++screenChecks_; };
        hooks.OpenFolder = [this](const QString& folder) { opened_.append(folder); };
        // Returns a reference, so the panel reads and clears the very flag the tests set.
        hooks.StillPending = [this]() -> bool& { return stillPending_; };
        // The panel is a child of tabs_ and dies with it. answers_ is declared earlier in the
        // fixture, so it outlives the panel.
        panel_ = new TGalleryPanel(tabs_.get(), answers_, {CommonData, State, CurrentListPath, DefaultListPath}, hooks);
        panel_->ListImage_Timer->stop();  // the tests tick it themselves
        QObject::connect(panel_, &TGalleryPanel::OpenPicture, panel_,
                         [this](const QString& path, int kind) { openedPictures_.append({path, kind}); });
        QObject::connect(panel_, &TGalleryPanel::FileDeleted, panel_, [this](const QString& file) { deleted_ << file; });
        QObject::connect(panel_, &TGalleryPanel::StopPlayerRequested, panel_, [this] { ++playerStops_; });
    }
    void TearDown() override {
        // Destroys the tab widget and its panel before the environment variable is restored.
        tabs_.reset();
        // qgetenv gives a null array when the variable was unset. That case is restored by
        // unsetting, not by setting it empty.
        if (oldDataHome_.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldDataHome_);
    }

    // Writes `count` small JPEG pictures Jpg_001.jpg ... into a folder.
    QStringList WriteJpegs(const QString& folder, int count, int first = 1) {
        QStringList files;
        QImage picture(160, 120, QImage::Format_BGR888);
        picture.fill(Qt::darkGreen);
        // first lets a later call go on numbering: first = 12 writes Jpg_012.jpg after eleven
        // files.
        for (int n = first; n < first + count; ++n) {
            files.append(folder + QStringLiteral("/Jpg_%1.jpg").arg(n, 3, 10, QLatin1Char('0')));
            EXPECT_TRUE(SaveJpgFile(files.last(), picture, 90, nullptr));
        }
        return files;
    }
    // Lets the worker decode the thumbnails of the page shown.
    bool ThumbnailsShown() {
        // Polls until the loader has no decode left and returns false if that does not happen in
        // time.
        return test::WaitFor([&] { return panel_->Loader->Pending() == 0; });
    }
    QString Counter() {
        EXPECT_TRUE(ThumbnailsShown());
        // The counter label is only updated on a timer tick, so the test ticks it by hand after
        // the thumbnails arrive.
        panel_->ListImage_TimerTimer();
        return panel_->Tabs[panel_->ActiveTab()].NumLabel->text();
    }
    QLabel* Image(int kind, int slot) { return panel_->Tabs[kind].Images[slot]; }
    int FilledSlots(int kind) {
        int n = 0;
        for (QLabel* image : panel_->Tabs[kind].Images) {
            // A slot counts as filled by its tooltip. The check beside it makes sure tooltip and
            // pixmap always appear together.
            const bool filled = !image->toolTip().isEmpty();
            EXPECT_EQ(filled, !image->pixmap().isNull()) << image->objectName().toStdString();
            n += filled;
        }
        return n;
    }
    void DoubleClick(QLabel* image) {
        // The double-click is sent straight to the label at a point inside it, without going
        // through the event loop.
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(10, 10), image->mapToGlobal(QPointF(10, 10)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(image, &event);
    }

    test::TestProfile profile_;
    QByteArray oldDataHome_;
    DialogAnswers answers_;  // outlives the panel
    // The main window's records the panel works on, fresh for each test.
    TCommonData CommonData;
    TStateFlags State;
    ListPaths DefaultListPath;
    ListPaths CurrentListPath;
    std::unique_ptr<QTabWidget> tabs_;
    TGalleryPanel* panel_ = nullptr;
    // The answer the ShowMessage hook gives; it starts as OK.
    int answer_ = kMsgOk;
    std::vector<Asked> asked_;
    int settingsSaved_ = 0, screenChecks_ = 0, playerStops_ = 0;
    bool stillPending_ = false;  // the camera's flag
    QStringList deleted_;  // files the panel said it deleted
    QStringList opened_;
    QList<QPair<QString, int>> openedPictures_;
};

}  // namespace

TEST_F(GalleryPanelTest, ControlsCarryTheirNamesAndPlaces) {
    struct Case {
        const char* name;
        QRect geometry;
    } cases[] = {
        {"Bmp_Image1", {8, 16, 128, 96}},     {"Jpg_Image5", {584, 16, 128, 96}},
        {"Avi_Bevel3", {291, 11, 138, 106}},  {"JpgNum_Label", {720, 14, 72, 23}},
        {"ListAvi_UpDown", {720, 40, 73, 49}}, {"ListBmpPath_Btn", {720, 92, 73, 25}},
    };
    for (const Case& c : cases) {
        auto* widget = tabs_->findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_NE(widget, nullptr) << c.name;
        // Positions and sizes are compared exactly, in pixels relative to each control's parent.
        EXPECT_EQ(widget->geometry(), c.geometry) << c.name;
    }
    // Before any listing the counter reads "000/000", unlike the "001/001" of an empty listing.
    EXPECT_EQ(panel_->Tabs[kListJpg].NumLabel->text(), QStringLiteral("000/000"));
    EXPECT_EQ(panel_->ListImage_Timer->interval(), 500);
    EXPECT_EQ(panel_->OpenFile1->objectName(), QStringLiteral("OpenFile1"));
    EXPECT_EQ(panel_->DeleteFile1->objectName(), QStringLiteral("DeleteFile1"));
}

TEST_F(GalleryPanelTest, ElevenFilesPageForwardAndBackThroughTheButtons) {
    const QStringList files = WriteJpegs(CurrentListPath[kListJpg], 11);
    panel_->FileList(kListJpg);
    EXPECT_EQ(Counter(), QStringLiteral("001/003"));
    EXPECT_EQ(FilledSlots(kListJpg), 5);
    EXPECT_EQ(Image(kListJpg, 0)->toolTip(), files[0]);

    QToolButton* next = panel_->Tabs[kListJpg].UpDown->Next;
    QToolButton* prev = panel_->Tabs[kListJpg].UpDown->Prev;
    next->click();
    EXPECT_EQ(Counter(), QStringLiteral("002/003"));
    next->click();
    EXPECT_EQ(Counter(), QStringLiteral("003/003"));
    EXPECT_EQ(FilledSlots(kListJpg), 1);
    EXPECT_EQ(Image(kListJpg, 0)->toolTip(), files[10]);
    // Next on the last page leaves the page and counter as they were.
    next->click();  // already on the last page
    EXPECT_EQ(Counter(), QStringLiteral("003/003"));
    prev->click();
    EXPECT_EQ(Counter(), QStringLiteral("002/003"));
    EXPECT_EQ(Image(kListJpg, 4)->toolTip(), files[9]);

    // The buttons of a tab that is not active do nothing.
    panel_->UpDownClick(kListBmp, true);
    EXPECT_EQ(panel_->Tabs[kListBmp].Record.CurrentPage, 0);
    // Each of the 11 files was decoded once. Going back to page 2 took its thumbnails from the
    // cache.
    EXPECT_EQ(panel_->Cache.DecodeCount(), 11);  // paging back decoded nothing again
}

TEST_F(GalleryPanelTest, MissingFolderShowsFiveEmptySlotsAndPageOneOfOne) {
    WriteJpegs(CurrentListPath[kListJpg], 3);
    panel_->FileList(kListJpg);
    EXPECT_EQ(FilledSlots(kListJpg), 3);
    CurrentListPath[kListJpg] = profile_.Path() + QStringLiteral("/no such folder");
    // Listing the missing folder clears all five slots, including the three filled before.
    panel_->FileList(kListJpg);
    EXPECT_EQ(FilledSlots(kListJpg), 0);
    EXPECT_EQ(Counter(), QStringLiteral("001/001"));
}

TEST_F(GalleryPanelTest, DamagedFileGetsThePlaceholderAndTheListingGoesOn) {
    const QStringList files = WriteJpegs(CurrentListPath[kListJpg], 4);
    QFile damaged(files[1]);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is overwritten with a short header and some text, so it cannot be decoded.
    damaged.write("\xFF\xD8\xFF\xE0 this is not the rest of a JPEG");
    damaged.close();

    panel_->FileList(kListJpg);
    ASSERT_TRUE(ThumbnailsShown());
    EXPECT_EQ(FilledSlots(kListJpg), 4);
    EXPECT_EQ(Image(kListJpg, 1)->toolTip(), files[1]);
    // Only the damaged slot gets the placeholder, its neighbours keep their pictures, and no
    // message is shown.
    EXPECT_EQ(panel_->Tabs[kListJpg].Pictures[1], LoadPlaceholderPicture());
    EXPECT_NE(panel_->Tabs[kListJpg].Pictures[2], LoadPlaceholderPicture());
    EXPECT_EQ(Image(kListJpg, 3)->toolTip(), files[3]);
    EXPECT_TRUE(asked_.empty());
    EXPECT_TRUE(answers_.MessagesShown.empty());
}

// A file that takes long to decode holds up nothing: its slot shows the
// placeholder, the window goes on, and the picture comes when it is ready
// (into its slot only while its page is shown; into the cache either way).
TEST_F(GalleryPanelTest, ASlowThumbnailNeverBlocksTheWindow) {
    const QStringList files = WriteJpegs(CurrentListPath[kListJpg], 6);
    std::atomic<bool> release = false;
    // The hook runs on the decoding side and holds up only files[0] until release is set. The
    // other files queue behind it.
    panel_->Loader->SetBeforeDecode([&](const QString& path) {
        if (path == files[0])
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    panel_->FileList(kListJpg);
    // The listing returns at once with all five slots filled, and the first shows the placeholder.
    EXPECT_EQ(FilledSlots(kListJpg), 5);
    EXPECT_EQ(panel_->Tabs[kListJpg].Pictures[0], panel_->Cache.Placeholder());
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    // Timer ticks arriving while the decode is held up prove the event loop is not blocked.
    EXPECT_TRUE(test::WaitFor([&] { return ticks >= 5; }));  // the event loop runs meanwhile
    // All five files of the page are still outstanding: the one held up and the four behind it.
    EXPECT_EQ(panel_->Loader->Pending(), 5);

    panel_->Tabs[kListJpg].UpDown->Next->click();  // page 2 while file 1 still decodes
    // Page 2 is shown at once while files[0] is still held up.
    EXPECT_EQ(Image(kListJpg, 0)->toolTip(), files[5]);
    release = true;
    ASSERT_TRUE(ThumbnailsShown());
    panel_->Loader->SetBeforeDecode(nullptr);
    // The late picture of files[0] does not land in slot 0, which now shows files[5], and slot 0
    // gets files[5]'s own thumbnail.
    EXPECT_EQ(Image(kListJpg, 0)->toolTip(), files[5]);
    EXPECT_NE(panel_->Tabs[kListJpg].Pictures[0], panel_->Cache.Placeholder());
    // Back on page 1, file 1 was kept when it arrived; those never started
    // are asked for again.
    panel_->Tabs[kListJpg].UpDown->Prev->click();
    // Back on page 1, files[0] comes from the cache. files[1] was dropped when the page changed,
    // so it shows the placeholder until it is decoded again.
    EXPECT_NE(panel_->Tabs[kListJpg].Pictures[0], panel_->Cache.Placeholder());
    EXPECT_EQ(panel_->Tabs[kListJpg].Pictures[1], panel_->Cache.Placeholder());
    ASSERT_TRUE(ThumbnailsShown());
    EXPECT_NE(panel_->Tabs[kListJpg].Pictures[1], panel_->Cache.Placeholder());
}

TEST_F(GalleryPanelTest, SavedFileIsShownOnItsPage) {
    WriteJpegs(CurrentListPath[kListJpg], 11);
    // The BMP tab is made active first, so ShowFile must switch tabs itself.
    panel_->ActivateTab(kListBmp);
    panel_->FileList(kListJpg);
    ASSERT_EQ(panel_->Tabs[kListJpg].Record.CurrentPage, 0);

    const QString saved = WriteJpegs(CurrentListPath[kListJpg], 1, 12).first();
    panel_->ShowFile(kListJpg, saved);
    EXPECT_EQ(panel_->ActiveTab(), kListJpg);
    // The twelfth file is index 11, which gives page 2 slot 1. The counter reads "003/003", and
    // the page buttons move to position 2.
    EXPECT_EQ(Counter(), QStringLiteral("003/003"));
    EXPECT_EQ(Image(kListJpg, 1)->toolTip(), saved);
    EXPECT_EQ(panel_->Tabs[kListJpg].UpDown->Position(), 2);
    EXPECT_FALSE(panel_->Tabs[kListJpg].Record.JumpPending);
}

TEST_F(GalleryPanelTest, SelectingATabListsItButActivatingDoesNot) {
    QImage picture(64, 48, QImage::Format_BGR888);
    picture.fill(Qt::red);
    ASSERT_TRUE(SaveBmpFile(CurrentListPath[kListBmp] + QStringLiteral("/a.bmp"), picture, nullptr));
    QList<int> changes;
    QObject::connect(panel_, &TGalleryPanel::ActiveTabChanged, panel_, [&](int kind) { changes.append(kind); });

    // ActivateTab neither lists the tab nor signals a change. A change of the widget's current tab
    // does both, once.
    panel_->ActivateTab(kListBmp);
    EXPECT_EQ(FilledSlots(kListBmp), 0);
    EXPECT_TRUE(changes.isEmpty());
    panel_->ActivateTab(kListJpg);
    tabs_->setCurrentIndex(kListBmp);  // as the user's click does
    EXPECT_EQ(FilledSlots(kListBmp), 1);
    EXPECT_EQ(changes, QList<int>{kListBmp});
}

TEST_F(GalleryPanelTest, DoubleClickOpensFilledSlotsOnly) {
    const QStringList files = WriteJpegs(CurrentListPath[kListJpg], 2);
    QFile video(CurrentListPath[kListAvi] + QStringLiteral("/Video_1.avi"));
    ASSERT_TRUE(video.open(QIODevice::WriteOnly));
    video.close();
    panel_->FileList(kListJpg);
    panel_->FileList(kListAvi);

    // Only filled slots open a file, and each open carries its file's path and kind.
    DoubleClick(Image(kListJpg, 1));
    DoubleClick(Image(kListJpg, 2));  // empty
    DoubleClick(Image(kListAvi, 0));
    DoubleClick(Image(kListAvi, 1));  // empty
    const QList<QPair<QString, int>> expected{{files[1], kListJpg}, {video.fileName(), kListAvi}};
    EXPECT_EQ(openedPictures_, expected);
    EXPECT_TRUE(panel_->Tabs[kListAvi].Images[0]->toolTip() == video.fileName());
}

TEST_F(GalleryPanelTest, RightClickFillsTheSelectionAndOpenFileUsesIt) {
    const QStringList files = WriteJpegs(CurrentListPath[kListJpg], 2);
    panel_->FileList(kListJpg);

    // A right-click on an empty slot selects nothing and shows no menu.
    QContextMenuEvent empty(QContextMenuEvent::Mouse, QPoint(5, 5), Image(kListJpg, 3)->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(Image(kListJpg, 3), &empty);
    EXPECT_TRUE(CommonData.SelectedFile.isEmpty());
    EXPECT_TRUE(CommonData.SelectedThumb.isNull());
    EXPECT_FALSE(panel_->PopupMenu_ListView->isVisible());
    panel_->OpenFile1Click();  // nothing selected: nothing opens
    EXPECT_TRUE(openedPictures_.isEmpty());

    panel_->ImageContextPopup(kListJpg, 1);
    // A right-click on a filled slot selects its file, tab and thumbnail. Opening then clears the
    // thumbnail copy.
    EXPECT_EQ(CommonData.SelectedFile, files[1]);
    EXPECT_EQ(CommonData.SelectedTab, kListJpg);
    EXPECT_EQ(CommonData.SelectedThumb, panel_->Tabs[kListJpg].Pictures[1]);
    panel_->OpenFile1->trigger();
    EXPECT_EQ(openedPictures_, (QList<QPair<QString, int>>{{files[1], kListJpg}}));
    EXPECT_TRUE(CommonData.SelectedThumb.isNull());

    // On the AVI tab the thumbnail is not copied and the file goes to the player.
    QFile video(CurrentListPath[kListAvi] + QStringLiteral("/Video_1.avi"));
    ASSERT_TRUE(video.open(QIODevice::WriteOnly));
    video.close();
    panel_->ActivateTab(kListAvi);
    panel_->FileList(kListAvi);
    // A thumbnail is set beforehand to show that a right-click on the AVI tab leaves it untouched.
    CommonData.SelectedThumb = QImage(4, 4, QImage::Format_BGR888);
    panel_->ImageContextPopup(kListAvi, 0);
    EXPECT_EQ(CommonData.SelectedTab, kListAvi);
    EXPECT_EQ(CommonData.SelectedThumb.size(), QSize(4, 4));
    panel_->OpenFile1->trigger();
    EXPECT_EQ(openedPictures_.last(), qMakePair(video.fileName(), int{kListAvi}));
}

TEST_F(GalleryPanelTest, DeletingTheLastFileOfTheLastPageMovesItToTheTrash) {
    const QStringList files = WriteJpegs(CurrentListPath[kListJpg], 11);
    // The jump is set before listing, so the listing lands on the last page.
    panel_->JumpTo(kListJpg, files.last());
    panel_->FileList(kListJpg);
    ASSERT_EQ(Counter(), QStringLiteral("003/003"));

    panel_->ImageContextPopup(kListJpg, 0);
    answer_ = kMsgOk;
    panel_->DeleteFile1->trigger();
    // One question is asked with these text keys, buttons and icon. On OK the file moves to the
    // profile's trash, the selection is cleared and FileDeleted names the file.
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].Text, QStringLiteral("WhetherDeleteImage_MsgBox"));
    EXPECT_EQ(asked_[0].Caption, QStringLiteral("AttentionTitle_MsgBox"));
    EXPECT_EQ(asked_[0].Buttons, kMsgOkCancel);
    EXPECT_EQ(asked_[0].Icon, kIconInfo);
    EXPECT_FALSE(QFile::exists(files.last()));
    // The trash lies under the test's XDG_DATA_HOME, which SetUp pointed into the profile.
    EXPECT_TRUE(QFile::exists(profile_.Path() + QStringLiteral("/.local/share/Trash/files/Jpg_011.jpg")));
    EXPECT_TRUE(CommonData.SelectedFile.isEmpty());
    EXPECT_EQ(deleted_, QStringList{files.last()});
    // Ten files are left, so the listing falls back to "002/002" with all five slots full.
    EXPECT_EQ(Counter(), QStringLiteral("002/002"));
    EXPECT_EQ(FilledSlots(kListJpg), 5);
}

TEST_F(GalleryPanelTest, CancelledDeleteKeepsTheFileAndTellsNothing) {
    const QStringList files = WriteJpegs(CurrentListPath[kListJpg], 2);
    panel_->FileList(kListJpg);
    panel_->ImageContextPopup(kListJpg, 0);
    answer_ = kMsgCancel;
    // On Cancel the file and the selection stay, and no signal of any kind is sent.
    panel_->DeleteFile1Click();
    EXPECT_TRUE(QFile::exists(files[0]));
    EXPECT_EQ(CommonData.SelectedFile, files[0]);
    EXPECT_TRUE(deleted_.isEmpty());
    EXPECT_EQ(playerStops_, 0);
}

TEST_F(GalleryPanelTest, WithoutAQuestionHookTheProgramsMessageBoxAsks) {
    const QStringList files = WriteJpegs(CurrentListPath[kListJpg], 1);
    panel_->FileList(kListJpg);
    // With no hooks and no message box there is nobody to ask, so a delete does nothing.
    panel_->SetHooks({});
    ASSERT_EQ(panel_->MessageBoxDlg, nullptr);
    panel_->ImageContextPopup(kListJpg, 0);
    panel_->DeleteFile1Click();  // nobody to ask: nothing is deleted
    EXPECT_TRUE(QFile::exists(files[0]));

    TMessageBoxDlg box(answers_);
    panel_->MessageBoxDlg = &box;
    // The message box takes the queued OK, so it is shown once with the info icon and OK/Cancel,
    // and the file is deleted.
    answers_.Messages.Queue(kMsgOk);
    panel_->DeleteFile1Click();
    // Cleared again before the local box is destroyed at the end of the test.
    panel_->MessageBoxDlg = nullptr;
    ASSERT_EQ(answers_.MessagesShown.size(), 1u);
    EXPECT_EQ(answers_.MessagesShown[0].Icon, kIconInfo);
    EXPECT_EQ(answers_.MessagesShown[0].Buttons, kMsgOkCancel);
    EXPECT_FALSE(QFile::exists(files[0]));
}

TEST_F(GalleryPanelTest, DeletingAPlayingVideoLeavesThePlayerFirst) {
    QFile video(CurrentListPath[kListAvi] + QStringLiteral("/Video_1.avi"));
    ASSERT_TRUE(video.open(QIODevice::WriteOnly));
    video.close();
    panel_->ActivateTab(kListAvi);
    panel_->FileList(kListAvi);
    panel_->ImageContextPopup(kListAvi, 0);
    State.Playing = true;
    int stopsWhenAsked = -1;
    // The five hooks are given in order, and only ShowMessage is set. It records how many player
    // stops came before the question: 1 means the player was stopped before asking.
    panel_->SetHooks({[&](const QString&, const QString&, int, int) {
                          stopsWhenAsked = playerStops_;
                          return int{kMsgOk};
                      },
                      {}, {}, {}, {}});
    panel_->DeleteFile1Click();
    EXPECT_EQ(stopsWhenAsked, 1);
    EXPECT_FALSE(video.exists());
    EXPECT_TRUE(deleted_.isEmpty());  // a video is never the main picture
    EXPECT_EQ(FilledSlots(kListAvi), 0);
}

TEST_F(GalleryPanelTest, FolderButtonListsTheChosenFolderAndCancelKeepsTheOld) {
    const QString other = profile_.Path() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(other));
    QImage picture(64, 48, QImage::Format_BGR888);
    picture.fill(Qt::blue);
    ASSERT_TRUE(SaveBmpFile(other + QStringLiteral("/x.bmp"), picture, nullptr));

    // An empty folder stands for Cancel and leaves the current folder as it was.
    answers_.Folders.Queue(QString());  // Cancel
    panel_->Tabs[kListBmp].PathBtn->click();
    EXPECT_EQ(CurrentListPath[kListBmp], DefaultListPath[kListBmp]);

    answers_.Folders.Queue(other);
    panel_->Tabs[kListBmp].PathBtn->click();
    EXPECT_EQ(CurrentListPath[kListBmp], other);
    // A chosen folder is listed at once. The settings are not written here.
    EXPECT_EQ(Image(kListBmp, 0)->toolTip(), other + QStringLiteral("/x.bmp"));
    EXPECT_EQ(settingsSaved_, 0);  // written at the next save of the settings
}

TEST_F(GalleryPanelTest, FolderDialogReturnsTheSelectedFolder) {
    TSelectImageDirectorDlg* dialog = panel_->SelectImageDirectorDlg();
    EXPECT_EQ(dialog->size(), QSize(255, 255));
    dialog->SelectPath(DefaultListPath[kListAvi]);
    EXPECT_EQ(dialog->SelectedPath(), DefaultListPath[kListAvi]);
    // The click is queued to run once Choose's modal loop has started. OK returns the folder
    // passed in, and Cancel returns an empty string.
    QTimer::singleShot(0, dialog, [dialog] { dialog->OKBtn->click(); });
    EXPECT_EQ(dialog->Choose(DefaultListPath[kListJpg]), DefaultListPath[kListJpg]);
    QTimer::singleShot(0, dialog, [dialog] { dialog->CancelBtn->click(); });
    EXPECT_TRUE(dialog->Choose(DefaultListPath[kListJpg]).isEmpty());
}

TEST_F(GalleryPanelTest, RestoreDefaultPathWritesTheSettingsAndListsEveryTab) {
    const QString other = profile_.Path() + QStringLiteral("/other");
    ASSERT_TRUE(QDir().mkpath(other));
    CurrentListPath = {other, other, other};
    WriteJpegs(DefaultListPath[kListJpg], 1);
    int savedWhileRestored = 0;
    // The save hook counts only calls made when the paths already equal the defaults, so the
    // settings are written after the restore.
    panel_->SetHooks({{}, [&] { savedWhileRestored += CurrentListPath == DefaultListPath; }, {}, {}, {}});
    panel_->RestoreDefaultPathClick();
    EXPECT_EQ(CurrentListPath, DefaultListPath);
    EXPECT_EQ(savedWhileRestored, 1);
    // Every tab is listed again from its default folder.
    EXPECT_EQ(FilledSlots(kListJpg), 1);
}

TEST_F(GalleryPanelTest, OpenDirectorOpensTheTabsFolder) {
    panel_->BmpDirClick();
    panel_->AviDirClick();
    // Each button opens its tab's current folder, in the order they were clicked.
    EXPECT_EQ(opened_, (QStringList{CurrentListPath[kListBmp], CurrentListPath[kListAvi]}));
}

TEST_F(GalleryPanelTest, TimerWatchesTheScreenAndFinishesAButtonSnapshot) {
    bool pendingDuringSignal = false;
    int due = 0;
    QObject::connect(panel_, &TGalleryPanel::StillTriggerDue, panel_, [&] {
        ++due;
        pendingDuringSignal = stillPending_;
    });
    // Each tick checks the screen. With nothing pending, the signal is not sent.
    panel_->ListImage_TimerTimer();
    EXPECT_EQ(due, 0);
    stillPending_ = true;
    panel_->ListImage_TimerTimer();
    EXPECT_EQ(due, 1);
    // The flag is still set while the signal is handled, so the receiver can take the picture and
    // clear it.
    EXPECT_TRUE(pendingDuringSignal);
    EXPECT_EQ(screenChecks_, 2);
    // A picture its receiver did not take stays pending and is due again
    // on the next tick.
    EXPECT_TRUE(stillPending_);
    panel_->ListImage_TimerTimer();
    EXPECT_EQ(due, 2);

    // The running timer does the same on its own.
    panel_->ListImage_Timer->start();
    // With the 500 ms interval, the running timer sends the third signal well within the 5000 ms
    // wait.
    EXPECT_TRUE(test::WaitFor([&] { return due == 3; }, 5000));
    // Cleared so the running timer stops signalling for the rest of the test.
    stillPending_ = false;
}

// The button's picture is not signalled while a question is open or while
// its own signal is still being handled (a handler whose question runs the
// event loop): a question is never asked over itself. It stays pending and
// comes once the question is answered.
TEST_F(GalleryPanelTest, AButtonPictureWaitsWhileAQuestionIsOpen) {
    panel_->ListImage_Timer->stop();
    int due = 0, nested = 0;
    bool handling = false;
    QObject::connect(panel_, &TGalleryPanel::StillTriggerDue, panel_, [&] {
        ++due;
        nested += handling;
        handling = true;
        panel_->ListImage_TimerTimer();  // a tick while the handler's question is open
        handling = false;
        stillPending_ = false;
    });
    QDialog question;
    question.setModal(true);
    question.show();
    stillPending_ = true;
    // While a modal dialog is shown, a tick with a picture pending sends nothing and the picture
    // stays pending.
    panel_->ListImage_TimerTimer();
    EXPECT_EQ(due, 0);
    question.hide();
    panel_->ListImage_TimerTimer();
    EXPECT_EQ(due, 1);
    // The tick nested inside the handler sent nothing more, and the handler cleared the pending
    // flag.
    EXPECT_EQ(nested, 0);
    EXPECT_FALSE(stillPending_);
}

TEST_F(GalleryPanelTest, TextsComeFromTheLanguageFile) {
    const LanguageFile before = CurrentLanguage();
    // The English file is read from the Lang folder beside the program. The language in use before
    // is put back at the end of the test.
    CurrentLanguage() = LanguageFile::Read(ProgramFolder() + QStringLiteral("/Lang"), QStringLiteral("English"), Texts());
    ASSERT_TRUE(CurrentLanguage().Loaded);
    panel_->ApplyTexts();
    for (const char* name : {"ListBmpPath_Btn", "ListJpgPath_Btn", "ListAviPath_Btn"}) {
        auto* button = tabs_->findChild<QPushButton*>(QLatin1String(name));
        // Each button's text is looked up under its object name followed by "->Caption".
        EXPECT_EQ(button->text(), CurrentLanguage().Text(QLatin1String(name) + QStringLiteral("->Caption")));
        EXPECT_FALSE(button->text().isEmpty());
    }
    EXPECT_EQ(panel_->DeleteFile1->text(), CurrentLanguage().Text(QStringLiteral("DeleteFile1->Caption")));
    TSelectImageDirectorDlg* dialog = panel_->SelectImageDirectorDlg();
    // The folder dialog's title and label come from the path dialog texts.
    EXPECT_EQ(dialog->windowTitle(), Texts().PathDialogData[QStringLiteral("PathTitle_Dlg")]);
    EXPECT_EQ(dialog->PathOptionInfo_Lab->text(), Texts().PathDialogData[QStringLiteral("PathOptionInfo_Dlg")]);
    EXPECT_FALSE(dialog->windowTitle().isEmpty());
    CurrentLanguage() = before;
}
