// Snapshots and still-picture files: taking a picture, saving it under its
// generated or chosen name, deleting it, opening a file, the JPEG quality and
// the two keys of the main window (Space, V).
#include "AppTexts.h"
#include "AppWindows.h"
#include "CaptureNames.h"
#include "FileDialogs.h"
#include "Gallery.h"
#include "MainForm.h"
#include "MessageBox.h"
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
    MessageBoxDlg->Show(text, Texts().MessgeBoxData[QStringLiteral("ErrorTitle_MsgBox")], kMsgOkOnly, kIconError);
}

// --- snapshot ---

void TMainForm::CaptureImage_BtnClick() {
    SnapshotByUser = true;
    ClearStillPending();
    SnapshotStep();
    SnapshotByUser = false;
}

void TMainForm::SnapshotStep() {
    if (!State.StillPending) {
        QImage frame;
        if (!CameraSnapShot(frame)) {
            ShowMessage(QStringLiteral("CannotSnapShot_MsgBox"), QStringLiteral("ErrorTitle_MsgBox"), kMsgOkOnly,
                        kIconError);
            return;
        }
        MainPicture = frame;
    }
    CaptureImageCom();
}

void TMainForm::CaptureImageCom() {
    if (MenuItem(QStringLiteral("AutoSave"))->isChecked() && SnapshotByUser) Save_ImageFile(MainPicture);
    ShowMainPicture(MainPicture);
    MainPictureFile.clear();  // a snapshot is not linked to a file, even when saved automatically
    WorkBitmap = MainPicture;
    EditStepCount = 1;  // a fresh history with its first step
    Imageprocess_CopyTemp();
    ImaProToolBtn_Reset();
    if (!MenuItem(QStringLiteral("AutoSave"))->isChecked()) EditStepCount = 2;
    RequestActionUpdate();
}

// --- saving ---

int TMainForm::Save_ImageFile(const QImage& picture) {
    const auto tab = static_cast<ListKind>(PageControl1->currentIndex());
    const PictureSavePlan plan = PlanPictureSave(tab, CurrentListPath, QDateTime::currentDateTime(), MeasureSave);
    if (plan.ShowJpgTabFirst) ListGallery(kListJpg);
    PictureSaveTarget target;
    if (MenuItem(QStringLiteral("AutoSave"))->isChecked() && SnapshotByUser && !MeasureSave) {
        target = {plan.Type, AutomaticPictureFile(plan, FileExistsOnDisk), false};
    } else {
        const FileChoice choice = FileDialogs::SavePicture(
            this, plan.InitialFolder, plan.DialogDefault, int(plan.Type),
            [this](int type) { Gallery->ActivateTab(type == 2 ? kListJpg : kListBmp); });
        if (choice.Path.isEmpty()) return 0;
        const auto resolved = ResolveSaveChoice(choice.Path, plan, FileExistsOnDisk);
        if (!resolved) return 0;  // ".jpeg" or another extension: nothing is written
        target = *resolved;
    }
    if (target.Path.isEmpty()) return 0;
    QString error;
    const bool written = target.Type == PictureType::Bmp ? SaveBmpFile(target.Path, picture, &error)
                                                         : SaveJpgFile(target.Path, picture, JpegQuality, &error);
    if (!written) {
        // The picture stays changed; the user learns which file failed.
        ShowErrorText(error);
        return 0;
    }
    MainPictureFile = target.Path;
    Image1->setToolTip(target.Path);
    ListGallery(target.Type == PictureType::Bmp ? kListBmp : kListJpg, target.Path);
    EditStepCount = 1;  // saved: a fresh history, unchanged
    RequestActionUpdate();
    return 1;
}

void TMainForm::SaveImage_BtnClick() {
    if (ToolBar(QStringLiteral("ToolBar_ImageProcess"))->isVisibleTo(this)) {
        if (CommonData.ImageModified) OriginalBitmap = MainPicture.copy();
        CommonData.ImageModified = false;
        ImaProToolBtn_Reset();
    }
    Save_ImageFile(MainPicture);
}

void TMainForm::SaveFileClick() {
    if (!PictureEmpty()) Save_ImageFile(MainPicture);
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
    if (!PictureEmpty() && PictureChanged() &&
        ShowMessage(QStringLiteral("WhetherSaveImage_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"), kMsgOkCancel,
                    kIconQuestion) == kMsgOk)
        Save_ImageFile(MainPicture);
    if (kind == kListBmp) OpenBmpFileCom(path);
    else OpenJpgFileCom(path);
}

void TMainForm::DiscardMainPicture() {
    CommonData.ImageModified = false;
    EditStepCount = 1;
    MainPictureFile.clear();
    Image1->setToolTip(QString());
    ShowMainPicture(QImage());
    ExitImageEdit();
    ExitImageProcess();
}

void TMainForm::ConnectGallery() {
    GalleryHooks hooks;
    hooks.ShowMessage = [this](const QString& text, const QString& caption, int buttons, int icon) {
        return ShowMessage(text, caption, buttons, icon);
    };
    hooks.SaveSettings = [this] { SysInfoUserSet(); };
    Gallery->SetHooks(std::move(hooks));
    connect(Gallery, &TGalleryPanel::OpenPicture, this, &TMainForm::OpenGalleryPicture);
    connect(Gallery, &TGalleryPanel::StopPlayerRequested, this, &TMainForm::ExitMediaPlayer);
    connect(Gallery, &TGalleryPanel::MainPictureDiscarded, this, [this] {
        // Only a picture linked to the deleted file is emptied.
        if (!MainPictureFile.isEmpty() && !QFile::exists(MainPictureFile)) DiscardMainPicture();
    });
    connect(Gallery, &TGalleryPanel::StillTriggerDue, this, [this] {
        SnapshotByUser = true;
        SnapshotStep();
        SnapshotByUser = false;
        ClearStillPending();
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

void TMainForm::DeleteImage() {
    const QString file = MainPictureFile;
    if (ShowMessage(QStringLiteral("WhetherDeleteImage_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"),
                    kMsgOkCancel, kIconInfo) != kMsgOk)
        return;
    // A failed delete is not reported; the picture is emptied all the same.
    if (!file.isEmpty()) QFile::moveToTrash(file);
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
        const FileChoice choice = FileDialogs::OpenVideo(this, OpenVideoFolder(Folders.UserDataFolder));
        if (!choice.Path.isEmpty()) PlayerVideoCom(choice.Path);
        return;
    }
    if (!PictureEmpty() && PictureChanged() &&
        ShowMessage(QStringLiteral("WhetherSaveImage_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"), kMsgOkCancel,
                    kIconQuestion) == kMsgOk)
        Save_ImageFile(MainPicture);
    const PictureType type = tab == kListBmp ? PictureType::Bmp : PictureType::Jpg;
    const FileChoice choice = FileDialogs::OpenPicture(this, OpenPictureFolder(type, Folders.UserDataFolder), int(type));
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
    ShowMainPicture(picture);
    WorkBitmap = MainPicture;
    MainPictureFile = file;
    Image1->setToolTip(file);
    EditStepCount = 1;
    Imageprocess_CopyTemp();
    ImaProToolBtn_Reset();
    QApplication::clipboard()->clear();
    CommonData.ImageModified = false;
    RequestActionUpdate();
    return true;
}

// --- keys ---

bool TMainForm::FormKeyDown(QKeyEvent* key) {
    if (State.KeyHeld || key->isAutoRepeat()) return false;
    if (key->key() == Qt::Key_Space) {
        if (State.ImageEditing && (EditStepCount > 2 || CommonData.ImageModified)) WhetherSaveImageMessage();
        CaptureImage_BtnClick();
    } else if (key->key() == Qt::Key_V && key->modifiers() == Qt::NoModifier) {
        RecordVideo_BtnClick();
    }
    State.KeyHeld = true;
    return true;  // swallowed
}

bool TMainForm::FormKeyUp(QKeyEvent* key) {
    if (!State.KeyHeld || key->isAutoRepeat()) return false;
    State.KeyHeld = false;
    return true;
}

}  // namespace mivo
