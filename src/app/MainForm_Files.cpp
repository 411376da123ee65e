// Snapshots and still-picture files: taking a picture, saving it under its
// generated or chosen name, deleting it, opening a file, the JPEG quality and
// deleting the linked file.
#include "AppTexts.h"
#include "CaptureNames.h"
#include "FileDialogs.h"
#include "Gallery.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "FileTrash.h"
#include "PictureFiles.h"
#include "VideoCameraDS.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>

namespace mivo {

void TMainForm::ShowErrorText(const QString& text) {
    if (quitting_) return;  // ending on a signal: nobody answers
    ForgetHeldKeys();  // the message box takes the keyboard
    MessageBoxDlg->Show(text, Texts().MessgeBoxData[QStringLiteral("ErrorTitle_MsgBox")], kMsgOkOnly, kIconError);
}

// --- snapshot ---

void TMainForm::CaptureImage_BtnClick() {
    SnapshotByUser = true;
    ClearStillPending();
    SnapshotStep();
    SnapshotByUser = false;
}

// Takes a picture from the camera (or the camera button's pending one) into
// the main view. A changed picture there is offered for saving first; when
// the user wanted it saved and it was not, nothing is replaced.
void TMainForm::SnapshotStep() {
    QImage frame = PendingStill;
    PendingStill = QImage();
    if (frame.isNull() && !CameraSnapShot(frame)) {
        ShowMessage(QStringLiteral("CannotSnapShot_MsgBox"), QStringLiteral("ErrorTitle_MsgBox"), kMsgOkOnly,
                    kIconError);
        return;
    }
    if (!WhetherSaveImageMessage()) return;
    // The snapshot keeps the scale it was taken with, and shows it as a bar
    // when the user asked for one.
    KeepMainPictureScale(ScaleInUse(frame.size()), frame.size());
    BurnScaleBar(frame);
    PictureState.TakeSnapshot(frame);
    CaptureImageCom();
}

void TMainForm::CaptureImageCom() {
    ShowMainPicture();
    Image1->setToolTip(QString());
    ImaProToolBtn_Reset();
    // An automatic save leaves the snapshot unlinked; a failed one leaves it
    // unsaved, with the error shown.
    if (MenuItem(QStringLiteral("AutoSave"))->isChecked() && SnapshotByUser) Save_ImageFile(MainPicture());
    // The enlarged sizes cover the main picture: the viewer shows it.
    if (LargeView) ShowImageViewer();
    RequestActionUpdate();
}

// --- saving ---

int TMainForm::Save_ImageFile(const QImage& picture) {
    const auto tab = static_cast<ListKind>(PageControl1->currentIndex());
    const PictureSavePlan plan = PlanPictureSave(tab, CurrentListPath, QDateTime::currentDateTime(), MeasureSave);
    if (plan.ShowJpgTabFirst) ListGallery(kListJpg);
    PictureSaveTarget target;
    bool automatic = false;
    if (MenuItem(QStringLiteral("AutoSave"))->isChecked() && SnapshotByUser && !MeasureSave) {
        target = {plan.Type, AutomaticPictureFile(plan, FileExistsOnDisk), false};
        automatic = true;
    } else {
        const FileChoice choice = FileDialogs::SavePicture(
            Answers, this, plan.InitialFolder, plan.DialogDefault, int(plan.Type),
            [this](int type) { Gallery->ActivateTab(type == 2 ? kListJpg : kListBmp); });
        if (choice.Path.isEmpty()) return 0;
        const auto resolved = ResolveSaveChoice(choice.Path, plan, FileExistsOnDisk);
        if (!resolved) return 0;  // ".jpeg" or another extension: nothing is written
        target = *resolved;
    }
    if (target.Path.isEmpty()) return 0;
    QString error;
    // Every picture written records the scale it was taken with.
    const PictureScale scale = ScaleToRecord(picture);
    const bool written = target.Type == PictureType::Bmp ? SaveBmpFile(target.Path, picture, &error, scale)
                                                         : SaveJpgFile(target.Path, picture, JpegQuality, &error, scale);
    if (!written) {
        // The picture stays changed; the user learns which file failed.
        ShowErrorText(error);
        return 0;
    }
    // Only the main picture itself is linked to its file; an automatic
    // snapshot is saved but stays unlinked, so Delete never removes its file.
    if (picture.cacheKey() == MainPicture().cacheKey()) {
        PictureState.Saved(target.Path, !automatic);
        Image1->setToolTip(automatic ? QString() : target.Path);
    }
    ListGallery(target.Type == PictureType::Bmp ? kListBmp : kListJpg, target.Path);
    RequestActionUpdate();
    return 1;
}

void TMainForm::SaveImage_BtnClick() {
    if (ToolBar(QStringLiteral("ToolBar_ImageProcess"))->isVisibleTo(this)) {
        PictureState.AcceptFilter();  // the filter result shown is what is saved
        ImaProToolBtn_Reset();
    }
    Save_ImageFile(MainPicture());
}

void TMainForm::SaveFileClick() {
    if (!PictureEmpty()) Save_ImageFile(MainPicture());
}

void TMainForm::ListGallery(ListKind kind, const QString& jumpFile) {
    if (jumpFile.isEmpty()) {
        Gallery->ActivateTab(kind);
        Gallery->FileList(kind);
    } else {
        Gallery->ShowFile(kind, jumpFile);
    }
}

void TMainForm::OpenGalleryPicture(const QString& path, int kind) {
    if (kind == kListAvi) {
        PlayerVideoCom(path);
        return;
    }
    if (!WhetherSaveImageMessage()) return;
    if (kind == kListBmp) OpenBmpFileCom(path);
    else OpenJpgFileCom(path);
}

void TMainForm::DiscardMainPicture() {
    ExitImageEdit();
    ImaProToolBtn_Reset();
    ExitImageProcess();
    PictureState.Clear();
    KeepMainPictureScale({}, {});
    Image1->setToolTip(QString());
    ShowMainPicture();
}

void TMainForm::ConnectGallery() {
    GalleryHooks hooks;
    hooks.ShowMessage = [this](const QString& text, const QString& caption, int buttons, int icon) {
        return ShowMessage(text, caption, buttons, icon);
    };
    hooks.SaveSettings = [this] { SysInfoUserSet(); };
    hooks.ShowError = [this](const QString& text) { ShowErrorText(text); };
    hooks.StillPending = [this]() -> bool& { return VideoCameraDS1->Session().StillPending; };
    Gallery->SetHooks(std::move(hooks));
    connect(Gallery, &TGalleryPanel::OpenPicture, this, &TMainForm::OpenGalleryPicture);
    connect(Gallery, &TGalleryPanel::StopPlayerRequested, this, &TMainForm::ExitMediaPlayer);
    connect(Gallery, &TGalleryPanel::FileDeleted, this, &TMainForm::MainPictureFileDeleted);
    connect(Gallery, &TGalleryPanel::StillTriggerDue, this, [this] {
        // Taken: the button is free for the next press, also while this
        // picture's save question is open. The picture itself stays for
        // the step that shows it.
        VideoCameraDS1->Session().StillPending = false;
        SnapshotByUser = true;
        SnapshotStep();
        SnapshotByUser = false;
    });
    const struct {
        const char* item;
        void (TGalleryPanel::*slot)();
    } menu[] = {{"BmpDir", &TGalleryPanel::BmpDirClick},
                {"JpgDir", &TGalleryPanel::JpgDirClick},
                {"AviDir", &TGalleryPanel::AviDirClick},
                {"RestoreDefaultPath", &TGalleryPanel::RestoreDefaultPathClick}};
    for (const auto& m : menu) connect(MenuItem(QLatin1String(m.item)), &QAction::triggered, Gallery, m.slot);
}

// --- deleting ---

// A file the gallery deleted: a main picture linked to it goes too, unless it
// holds unsaved work, which stays (no longer linked).
void TMainForm::MainPictureFileDeleted(const QString& file) {
    if (PictureState.File().isEmpty() || PictureState.File() != file) return;
    PictureState.FileRemoved();
    Image1->setToolTip(QString());
    if (PictureState.Empty()) DiscardMainPicture();
    RequestActionUpdate();
}

void TMainForm::DeleteImage() {
    const QString file = PictureState.File();
    if (ShowMessage(QStringLiteral("WhetherDeleteImage_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"),
                    kMsgOkCancel, kIconInfo) != kMsgOk)
        return;
    QString error;
    if (!file.isEmpty() && !MoveFileToTrash(file, &error)) {
        ShowErrorText(TrashErrorText(file, error));  // the file and the picture stay
        return;
    }
    DiscardMainPicture();
    Gallery->FileList(kListBmp);
    Gallery->FileList(kListJpg);
}

// --- JPEG quality ---

void TMainForm::SetJpegQualityItem(const QString& item, int quality) {
    JpegQuality = quality;
    for (const char* name : {"NHeight_Q", "NMiddle_Q", "NLow_Q"})
        MenuItem(QLatin1String(name))->setChecked(item == QLatin1String(name));
}

// --- opening ---

void TMainForm::OpenFileClick() {
    if (LargeView && PageControl1->currentIndex() == kListAvi) PageControl1->setCurrentIndex(kListJpg);
    const int tab = PageControl1->currentIndex();
    if (tab == kListAvi) {
        const FileChoice choice = FileDialogs::OpenVideo(Answers, this, OpenVideoFolder(Folders.UserDataFolder));
        if (!choice.Path.isEmpty()) PlayerVideoCom(choice.Path);
        return;
    }
    if (!WhetherSaveImageMessage()) return;
    const PictureType type = tab == kListBmp ? PictureType::Bmp : PictureType::Jpg;
    const FileChoice choice =
        FileDialogs::OpenPicture(Answers, this, OpenPictureFolder(type, Folders.UserDataFolder), int(type));
    if (choice.Path.isEmpty()) return;
    if (choice.Type == 1) OpenBmpFileCom(choice.Path);
    else OpenJpgFileCom(choice.Path);
}

bool TMainForm::OpenBmpFileCom(const QString& file) { return OpenPictureFile(file, &LoadBmpFile); }
bool TMainForm::OpenJpgFileCom(const QString& file) { return OpenPictureFile(file, &LoadJpgFile); }

bool TMainForm::OpenPictureFile(const QString& file, bool (*load)(const QString&, QImage*, QString*)) {
    QImage picture;
    QString error;
    if (!load(file, &picture, &error)) {
        // An unreadable file leaves the main picture as it was.
        ShowErrorText(error);
        return false;
    }
    ImaProToolBtn_Reset();
    PictureState.Open(picture, file);
    // Its own scale when the file recorded one; else the set in use at saving.
    KeepMainPictureScale(ReadPictureScale(file), picture.size());
    ShowMainPicture();
    Image1->setToolTip(file);
    QApplication::clipboard()->clear();
    RequestActionUpdate();
    return true;
}

}  // namespace mivo
