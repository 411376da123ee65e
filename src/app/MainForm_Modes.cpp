// Entering and leaving the player, editor and filter modes, and the mode
// tool bar that chooses the tool bar under the video.
#include "AppTexts.h"
#include "FileDialogs.h"
#include "MainForm.h"
#include "MeasureRecords.h"
#include "MessageBox.h"
#include "VideoCameraDS.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace mivo {

// --- player ---

void TMainForm::PlayVideo_BtnClick() {
    // The same button starts and stops playback: while a file plays, a press only leaves the
    // player.
    if (State.Playing) {
        ExitMediaPlayer();
        return;
    }
    // The dialog starts in the AVI list's path; an empty path means it was cancelled.
    const QString file = FileDialogs::OpenVideo(Answers, this, CurrentListPath[kListAvi]).Path;
    if (file.isEmpty()) return;
    PlayerVideoCom(file);
    PageControl1->setCurrentIndex(kListAvi);
}

void TMainForm::PlayerVideoCom(const QString& file) {
    // Saved before the camera is disconnected, so a failed open can reconnect it.
    const bool wasConnected = State.CameraConnected;
    // Connect_BtnClick toggles the connection, so calling it while connected disconnects;
    // recording and any open file are stopped before the new file is opened.
    if (State.CameraConnected) Connect_BtnClick();
    if (State.Recording) RecordVideo_BtnClick();
    if (State.Playing) VideoCameraDS1->ClosePlayer();
    if (!CameraOpenPlayer(file)) {
        ShowMessage(QStringLiteral("CannotPlayVideo_MsgBox"), QStringLiteral("ErrorTitle_MsgBox"), kMsgOkOnly,
                    kIconError);
        // The live picture that was shown comes back.
        if (wasConnected && !State.CameraConnected && State.DevicePresent) Connect_BtnClick();
        return;
    }
    LogoPanel->hide();
    ToolBar(QStringLiteral("MideaPlay_ToolBar"))->show();
    SetButtonPicture(PlayVideo_Btn, QStringLiteral("stopplay.bmp"));
    PlayVideo_Btn->setToolTip(Texts().ButtonHintData[QStringLiteral("StopPlayVideo_Btn")]);
    // Play is disabled because the file is already playing; pause and stop become available.
    ToolButton(QStringLiteral("MediaPlay_Btn"))->setEnabled(false);
    ToolButton(QStringLiteral("MediaPause_Btn"))->setEnabled(true);
    ToolButton(QStringLiteral("MediaStop_Btn"))->setEnabled(true);
    // The file plays as recorded: the pressed button and the picture agree.
    ToolButton(QStringLiteral("MediaRightOthers_Btn"))->setChecked(true);
    VideoCameraDS1->SetFlipMode(3);
    // The playing flag is set only after a successful open, so a failure leaves State.Playing as
    // it was.
    State.Playing = true;
    RequestActionUpdate();
}

// Does nothing while the player tool bar is hidden, so both the Play button and MediaExit_Btn can
// call it without checking the mode.
void TMainForm::ExitMediaPlayer() {
    QToolBar* bar = ToolBar(QStringLiteral("MideaPlay_ToolBar"));
    if (bar->isHidden()) return;
    State.Playing = false;
    SetButtonPicture(PlayVideo_Btn, QStringLiteral("playvideo.bmp"));
    PlayVideo_Btn->setToolTip(Texts().ButtonHintData[QStringLiteral("PlayVideo_Btn")]);
    bar->hide();
    ToolButton(QStringLiteral("MediaRewind_Btn"))->setChecked(false);
    // Without a live preview to go back to, the logo returns.
    if (!VideoCameraDS1->ClosePlayer()) LogoPanel->show();
    RequestActionUpdate();
}

// --- editor ---

void TMainForm::EditorImage_BtnClick() {
    // A second press leaves the editor; the save question appears only when a picture exists and
    // more than one edit step is recorded.
    if (State.ImageEditing) {
        // Edits made in the editor are offered for saving; declined, they stay
        // as unsaved work on the picture.
        if (PictureState.EditStepCount() > 1 && !PictureEmpty() &&
            ShowMessage(QStringLiteral("WhetherSaveImage_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"),
                        kMsgOkCancel, kIconQuestion) == kMsgOk)
            Save_ImageFile(MainPicture());
        ExitImageEdit();
        return;
    }
    // The filters are left first, so a declined filter result never becomes
    // the editor's picture.
    ExitImageProcess();
    // The editor state is entered before its two tool bars are placed and shown.
    PictureState.EnterEditor();
    ToolBar(QStringLiteral("ToolBar_ImageEdit1"))->move(400, 364);
    // Fixed positions: the second editor bar sits 28 pixels below the first.
    ToolBar(QStringLiteral("ToolBar_ImageEdit2"))->move(400, 392);
    SetButtonPicture(EditorImage_Btn, QStringLiteral("exitedit.bmp"));
    EditorImage_Btn->setToolTip(Texts().ButtonHintData[QStringLiteral("EditorImageExit_Btn")]);
    State.ImageEditing = true;
    ToolBar(QStringLiteral("ToolBar_ImageEdit1"))->show();
    ToolBar(QStringLiteral("ToolBar_ImageEdit2"))->show();
    RequestActionUpdate();
}

void TMainForm::ExitImageEdit() {
    QToolBar* bar1 = ToolBar(QStringLiteral("ToolBar_ImageEdit1"));
    QToolBar* bar2 = ToolBar(QStringLiteral("ToolBar_ImageEdit2"));
    // Returns unless both editor tool bars are showing.
    if (bar1->isHidden() || bar2->isHidden()) return;
    SetButtonPicture(EditorImage_Btn, QStringLiteral("edit.bmp"));
    EditorImage_Btn->setToolTip(Texts().ButtonHintData[QStringLiteral("EditorImage_Btn")]);
    PictureState.LeaveEditor();
    // Drag state and the cached editor view are reset so a later editor session starts clean.
    EditDrag = EditorDragState();
    EditView = QImage();
    // The text box goes with the editor; its text is not burnt in.
    TextDrag = TextBoxDrag();
    if (RichEdit_TextOut) {
        RichEdit_TextOut->hide();
        SetDragSpotPos();
    }
    // Redrawn after LeaveEditor, so the shown picture reflects the state the editor left behind.
    ShowMainPicture();
    State.ImageEditing = false;
    // The filter tool buttons are reset here too.
    ImaProToolBtn_Reset();
    bar1->hide();
    bar2->hide();
    RequestActionUpdate();
}

// --- filters ---

void TMainForm::ImageProcess_BtnClick() {
    if (State.ImageProcessing) {
        ExitImageProcess();
        return;
    }
    // The flag is set before the filters are entered and the editor is left, so ExitImageEdit's
    // redraw and action refresh already see filter mode; leaving the editor this way asks no save
    // question.
    State.ImageProcessing = true;
    EntryImageProcess();
    ExitImageEdit();
    SetButtonPicture(ImageProcess_Btn, QStringLiteral("imageprocessexit.bmp"));
    ImageProcess_Btn->setToolTip(Texts().ButtonHintData[QStringLiteral("ImageProcessExit_Btn")]);
    RequestActionUpdate();
}

void TMainForm::EntryImageProcess() {
    QToolBar* bar = ToolBar(QStringLiteral("ToolBar_ImageProcess"));
    // isVisibleTo(this) checks visibility relative to the form, so this works even while the form
    // itself is hidden.
    if (bar->isVisibleTo(this)) return;
    PictureState.EnterFilters();
    bar->move(400, 364);
    bar->show();
    // The filter scroll bar starts disabled each time the filters are entered.
    ToolControls.value(QStringLiteral("ScrollBar_ImageProcess"))->setEnabled(false);
}

void TMainForm::ExitImageProcess() {
    QToolBar* bar = ToolBar(QStringLiteral("ToolBar_ImageProcess"));
    if (bar->isHidden()) return;
    // The keep-or-discard question is asked only when the filter changed the picture and either
    // LargeView is off or the image viewer is shown; otherwise the bar closes without touching
    // PictureState.
    if (PictureState.ImageModified() && (!LargeView || ImageViewerShown())) {
        if (ShowMessage(QStringLiteral("WhetherModifyImage"), QStringLiteral("AttentionTitle_MsgBox"), kMsgOkCancel,
                        kIconQuestion) == kMsgOk)
            PictureState.AcceptFilter();  // kept, and unsaved
        else
            PictureState.DeclineFilter();  // the unfiltered picture, also for the editor
        ShowMainPicture();
    }
    ImaProToolBtn_Reset();
    State.ImageProcessing = false;
    bar->hide();
    SetButtonPicture(ImageProcess_Btn, QStringLiteral("imageprocess.bmp"));
    ImageProcess_Btn->setToolTip(Texts().ButtonHintData[QStringLiteral("ImageProcess_Btn")]);
    RequestActionUpdate();
}

// --- mode tool bar ---

void TMainForm::ChangeModeTB_ChangeReset(int newMode) {
    // Cleans up whichever of the compare or ruler tool bars is showing before another mode takes
    // over; when neither is showing it does nothing.
    if (ToolBar(QStringLiteral("Compare_ToolBar"))->isVisibleTo(this)) {
        for (const char* name : {"CompareTB_AssignWindowsImage", "CompareTB_AssignFile"}) {
            QToolButton* button = ToolButton(QLatin1String(name));
            if (!button->isChecked()) continue;
            button->setChecked(false);
            // The side-ratio control is disabled whenever a checked assign button is released.
            ToolControls.value(QStringLiteral("CompareTB_SideRatioSB"))->setEnabled(false);
        }
    } else if (ToolBar(QStringLiteral("DrawRuler_ToolBar"))->isVisibleTo(this)) {
        // The overlay modes start on a picture without measurement marks.
        if (newMode == kModeCompare || newMode == kModeCross) DrawRulerTB_ClearFrameClick();
        // Leaving the measurement tools unfreezes the picture.
        for (const char* name : {"DrawRulerTB_LockFrame", "DrawRulerTB_LoadImage"}) {
            QToolButton* button = ToolButton(QLatin1String(name));
            if (!button->isChecked()) continue;
            button->setChecked(false);
            ReleaseMeasurePicture();
        }
    }
}

// Compare and Cross both clear the video overlay bitmap, restore the arrow cursor and hide the
// magnifier before laying out their own marks.
void TMainForm::ChangeModeTB_CompareClick() {
    ChangeModeTB_ChangeReset(kModeCompare);
    VideoCameraDS1->SetCursor(Qt::ArrowCursor);
    VideoCameraDS1->VMRBitmap_Clear();
    State.MagnifierHidden = true;
    RerunCompareLayout();
    RequestActionUpdate();
}

void TMainForm::ChangeModeTB_CrossClick() {
    ChangeModeTB_ChangeReset(kModeCross);
    VideoCameraDS1->SetCursor(Qt::ArrowCursor);
    VideoCameraDS1->VMRBitmap_Clear();
    State.MagnifierHidden = true;
    CrossTB_Command();  // marks left switched on come back
    RequestActionUpdate();
}

void TMainForm::ChangeModeTB_VideoCtrlClick() {
    // Video control shows the camera properties; the action refresh is not requested here.
    ChangeModeTB_ChangeReset(kModeVideoCtrl);
    SetUpVideoProperties();
}

void TMainForm::ChangeModeTB_DrawClick() {
    ChangeModeTB_ChangeReset(kModeDraw);
    // With no drawing style chosen the cursor stays an arrow and no rulers are drawn.
    if (!Measure().draw.NoStyle) {
        // The chosen style goes on where it was left, over fresh rulers.
        VideoCameraDS1->SetCursor(Qt::CrossCursor);
        DrawRulersAfresh();
    } else {
        VideoCameraDS1->SetCursor(Qt::ArrowCursor);
    }
    State.MagnifierHidden = false;
    RequestActionUpdate();
}

void TMainForm::ChangeModeTB_DeviceCtrlClick() {
    ChangeModeTB_ChangeReset(kModeDeviceCtrl);
    RequestActionUpdate();
}

void TMainForm::ChangeModeTB_SceneCtrlClick() {
    ChangeModeTB_ChangeReset(kModeSceneCtrl);
    RequestActionUpdate();
}

void TMainForm::ConnectToolBarHandlers() {
    using Handler = void (TMainForm::*)();
    // The order must match kModeButtonNames, since entry i connects the button of name i; the
    // array has kModeCount slots.
    const Handler modeHandlers[kModeCount] = {
        &TMainForm::ChangeModeTB_CompareClick, &TMainForm::ChangeModeTB_CrossClick,
        &TMainForm::ChangeModeTB_VideoCtrlClick, &TMainForm::ChangeModeTB_DrawClick,
        &TMainForm::ChangeModeTB_DeviceCtrlClick, &TMainForm::ChangeModeTB_SceneCtrlClick};
    for (int i = 0; i < kModeCount; ++i)
        connect(ToolButton(QLatin1String(kModeButtonNames[i])), &QToolButton::clicked, this, modeHandlers[i]);
    connect(ToolButton(QStringLiteral("MediaExit_Btn")), &QToolButton::clicked, this, &TMainForm::ExitMediaPlayer);
    connect(ToolButton(QStringLiteral("ImaPro_Exit_Btn")), &QToolButton::clicked, this,
            &TMainForm::ExitImageProcess);
    // The remaining tool bar buttons are connected by these four functions.
    ConnectFilterHandlers();
    ConnectCrossHandlers();
    ConnectCompareHandlers();
    ConnectEditorHandlers();
}

}  // namespace mivo
