// The action refresh: after every user action and every state change, each
// button, tool bar and menu item follows the mode flags.
#include "ActionRules.h"
#include "AppTexts.h"
#include "ImageView.h"
#include "MainForm.h"
#include "MeasureRecords.h"
#include "ScaleMath.h"
#include "PictureFit.h"
#include "VideoCameraDS.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace mivo {

namespace {
// The tool bar of each mode, in the same order as kModeButtonNames: ApplyModeBars shows the bar
// whose index equals ModeBarShown.
const char* const kModeBarNames[kModeCount] = {"Compare_ToolBar",   "Cross_ToolBar",
                                                "VideoCtrl_ToolBar", "DrawRuler_ToolBar",
                                                "DeviceControl_ToolBar", "SceneControl_ToolBar"};

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::Wheel:
            return true;
        default:
            return false;
    }
}
}  // namespace

// Many requests made before control returns to the event loop give a single UpdateActions. For
// example, a key release seen by eventFilter and a ShowMainPicture in that key's handler lead to
// one refresh.
void TMainForm::RequestActionUpdate() {
    if (actionUpdatePending_) return;
    actionUpdatePending_ = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before the refresh runs, so a request made during UpdateActions
        // schedules another refresh instead of being lost.
        actionUpdatePending_ = false;
        UpdateActions();
    });
}

// Every watched object's releases, shortcuts and wheel turns request a refresh, even when the
// event then goes on to its target. Mouse presses and moves never request one, so a click asks for
// a single refresh once it has ended. The mouse events of the text box's viewport go to
// TextBoxMouseEvent first; when it takes one, the event stops there.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (IsUserInput(event->type())) RequestActionUpdate();
    const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
                       event->type() == QEvent::MouseButtonRelease;
    if (mouse && RichEdit_TextOut && watched == RichEdit_TextOut->viewport() && TextBoxMouseEvent(event)) return true;
    // The main window sees every key of its own window first.
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only keys of widgets in this window reach FormKeyDown and FormKeyUp; dialogs and other
    // top-level windows keep their own keys. A true answer consumes the key.
    if (widget != nullptr && widget->window() == this && widget->isWidgetType()) {
        if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event))) return true;
        if (event->type() == QEvent::KeyRelease && FormKeyUp(static_cast<QKeyEvent*>(event))) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Gives the view a pointer to PictureState's picture. A null picture hides the view, so Panel1
// shows through. The view is then fitted to the panel again.
void TMainForm::ShowMainPicture() {
    const QImage& picture = MainPicture();
    Image1->SetPicture(&picture);
    Image1->setVisible(!picture.isNull());
    Initial_Image1Parameter();
    RequestActionUpdate();
}

// The view's geometry comes from the picture's size and Panel1's size, so it must be run again
// whenever either of them changes.
void TMainForm::Initial_Image1Parameter() {
    Image1->setGeometry(FitPictureInPanel(MainPicture().width(), MainPicture().height(), Panel1->width(),
                                          Panel1->height()));
    Panel1->update();
}

// FitNormalVideo runs first, so the size checks below, the editor's zoom buttons among them, see
// the final layout. The flags go into ComputeActions. Its outputs, and some rules read here from
// the controls' own states, are then written to the widgets.
void TMainForm::UpdateActions() {
    FitNormalVideo();
    ActionInputs in;
    in.CameraConnected = State.CameraConnected;
    in.DevicePresent = State.DevicePresent;
    in.Playing = State.Playing;
    in.LargeView = LargeView;
    in.PictureEmpty = PictureEmpty();
    in.PictureChanged = PictureChanged();
    // The camera is asked whether it can snap only while it is connected or playing.
    in.CanSnapShot = (State.CameraConnected || State.Playing) && CameraCanSnapShot();
    in.MeasureFrozen = MeasureFrozen();
    in.OverlayMixingSupported = OverlayMixingSupported;
    in.MagnifierHidden = State.MagnifierHidden;
    // The mode buttons' present checked states are inputs; ApplyModeBars later sets them to
    // ComputeActions' answer.
    for (int i = 0; i < kModeCount; ++i) in.ModeDown[i] = ToolButton(QLatin1String(kModeButtonNames[i]))->isChecked();
    const ActionOutputs out = ComputeActions(in);
    // The enlarged viewer's menu follows three things: whether there is a picture, whether the
    // processing bar is hidden and whether the picture has changed.
    if (LargeView && ImageViewForm != nullptr)
        ImageViewForm->SetMenuStates(!PictureEmpty(), ToolBar(QStringLiteral("ToolBar_ImageProcess"))->isHidden(),
                                     PictureChanged());

    // Main buttons and the file menu.
    Connect_Btn->setVisible(out.ConnectVisible);
    CaptureImage_Btn->setVisible(out.CaptureVisible);
    RecordVideo_Btn->setVisible(out.RecordVisible);
    SaveImage_Btn->setVisible(out.SaveVisible);
    for (QPushButton* b : {EditorImage_Btn, DelViewVideo_Btn, ImageProcess_Btn, PrinterImage_Btn})
        b->setVisible(out.PictureButtonsVisible);
    MenuItem(QStringLiteral("SaveFile"))->setEnabled(out.SaveFileEnabled);
    MenuItem(QStringLiteral("PrintImage"))->setEnabled(out.PrintImageEnabled);
    MenuItem(QStringLiteral("OpenFile"))->setEnabled(out.OpenFileEnabled);
    LogoImage_RW->setVisible(out.LogoImageRWVisible);
    // Each refresh hides the compare process bar, whatever the mode.
    ToolBar(QStringLiteral("CompareProcess_ToolBar"))->hide();

    UpdateEditorToolBars();
    MenuItem(QStringLiteral("VideoFormat"))->setEnabled(out.VideoMenusEnabled);
    MenuItem(QStringLiteral("VideoSource"))->setEnabled(out.VideoMenusEnabled);

    // A player that has reached the end offers Play again and turns off Pause and Stop. This
    // overrides SetPlayerButtons, but only while the player bar is shown.
    if (ToolBar(QStringLiteral("MideaPlay_ToolBar"))->isVisibleTo(this) && CameraPlayerAtEnd()) {
        ToolButton(QStringLiteral("MediaPlay_Btn"))->setEnabled(true);
        ToolButton(QStringLiteral("MediaPause_Btn"))->setEnabled(false);
        ToolButton(QStringLiteral("MediaStop_Btn"))->setEnabled(false);
    }
    // Each mark's size scroll bar is its button's name plus "SB", for example CrossTB_AreaSB. It
    // is usable only while its mark is switched on.
    for (const char* b : {"CrossTB_Cross", "CrossTB_Area", "CrossTB_Rect", "CrossTB_Circle"})
        ToolControls.value(QLatin1String(b) + QStringLiteral("SB"))->setEnabled(ToolButton(QLatin1String(b))->isChecked());
    ToolButton(QStringLiteral("CompareTB_AssignWindowsImage"))->setEnabled(!PictureEmpty());
    // Comparing and its layouts need a reference picture to have been assigned first.
    for (const char* b : {"CompareTB_Compare", "CompareTB_LeftRight", "CompareTB_RightLeft", "CompareTB_TopBottom",
                          "CompareTB_BottomTop"})
        ToolButton(QLatin1String(b))->setEnabled(CompareReferenceAssigned);

    ApplyModeBars(out);
    // The same rule as the mark scroll bars: each property's track bar, its name plus "TKB", works
    // only while its button is down.
    for (const char* b : {"VideoCtrlTB_Brightness", "VideoCtrlTB_Contrast", "VideoCtrlTB_Exposure"})
        ToolControls.value(QLatin1String(b) + QStringLiteral("TKB"))->setEnabled(ToolButton(QLatin1String(b))->isChecked());
    // Measurement undo and redo: overlap mode, no shape half built.
    ToolButton(QStringLiteral("DrawRulerTB_Undo"))->setEnabled(VideoCameraDS1->CanUndo());
    ToolButton(QStringLiteral("DrawRulerTB_Redo"))->setEnabled(VideoCameraDS1->CanRedo());

    // Floating controls of the enlarged sizes.
    const bool floating = State.CameraConnected && LargeView;
    // The flip buttons also need overlay mixing. In the enlarged sizes the gray panels show; in
    // the normal size they hide only while a camera is connected, and otherwise they stay as they
    // were.
    for (int i = 0; i < 4; ++i) {
        FloatFlipButtons[i]->setVisible(floating && OverlayMixingSupported);
        if (floating) FloatFlipGrayPanels[i]->show();
        else if (!LargeView && State.CameraConnected) FloatFlipGrayPanels[i]->hide();
    }
    // Once shown, the return button stays while the enlarged size lasts, even after the camera
    // goes. Its gray panel reads the button's state just set, so these two lines must keep this
    // order.
    ReturnToMainBtn->setVisible(floating || (LargeView && ReturnToMainBtn->isVisibleTo(this)));
    ReturnToMainGrayPanel->setVisible(ReturnToMainBtn->isVisibleTo(this));
    CoverPanel->setVisible(LargeView);
    // The player's flip buttons follow overlay mixing only while playing; otherwise they are left
    // untouched.
    if (State.Playing)
        for (const char* b : {"MediaRightOthers_Btn", "MediaRightSelf_Btn", "MediaLeftOthers_Btn", "MediaLeftSelf_Btn"})
            ToolButton(QLatin1String(b))->setEnabled(OverlayMixingSupported);
    QAction* mag = MenuItem(QStringLiteral("Mag_Show"));
    // A menu entry without a caption stays hidden even when the rules allow it.
    mag->setVisible(out.MagShowVisible && !mag->text().isEmpty());
    QAction* scale = MenuItem(QStringLiteral("Scale_Show"));
    const bool measuring = ToolBar(QStringLiteral("DrawRuler_ToolBar"))->isVisibleTo(this) &&
                           (State.CameraConnected || VideoCameraDS1->Frozen);
    // The scale caption is refreshed only while measuring; outside that it keeps its last text but
    // is hidden.
    if (measuring) scale->setText(MeasureScaleCaption());
    scale->setVisible(measuring && !scale->text().isEmpty());
}

// The scene mode bar is always hidden here. The mode buttons are made to match ComputeActions only
// while their bar is visible.
void TMainForm::ApplyModeBars(const ActionOutputs& out) {
    ToolBar(QStringLiteral("ChangeSceneMode_ToolBar"))->hide();
    ToolBar(QStringLiteral("ChangeMode_ToolBar"))->setVisible(out.ChangeModeBarVisible);
    for (int i = 0; i < kModeCount; ++i) {
        QToolButton* button = ToolButton(QLatin1String(kModeButtonNames[i]));
        if (out.ChangeModeBarVisible && button->isChecked() != out.ModeDown[i]) {
            // Leaving a group empty needs the exclusive group's consent.
            button->setChecked(out.ModeDown[i]);
        }
        if (i == kModeCompare || i == kModeCross || i == kModeDraw) button->setEnabled(!out.OverlayModesDisabled);
        // A ModeBarShown outside 0 to kModeCount-1 matches no index and hides every mode bar.
        ToolBar(QLatin1String(kModeBarNames[i]))->setVisible(out.ModeBarShown == i);
    }
    // The video control flips are set only when its bar is the one shown; otherwise their state is
    // kept.
    if (out.ModeBarShown == kModeVideoCtrl)
        for (const char* b : {"VideoCtrlTB_RightOthers", "VideoCtrlTB_RightSelf", "VideoCtrlTB_LeftOthers",
                              "VideoCtrlTB_LeftSelf"})
            ToolButton(QLatin1String(b))->setEnabled(out.VideoCtrlFlipsEnabled);
}

// Compares three sizes: the picture, the view (the picture as zoomed) and Panel1. The drawing
// tools and Paste work only at one to one; they are unchecked when zoom leaves that size.
void TMainForm::UpdateEditorToolBars() {
    const QSize picture = MainPicture().size();
    const QSize view = Image1->size();
    const QSize panel = Panel1->size();
    const bool oneToOne = !PictureEmpty() && view == picture;
    QToolButton* move = ToolButton(QStringLiteral("ImgBar_Move"));
    // Move is possible when the view is larger than the panel on either side. For example, a
    // 1600x1200 view in an 800x600 panel enables Move, Zoom fit and Zoom out.
    if (!PictureEmpty() && (view.width() > panel.width() || view.height() > panel.height())) move->setEnabled(true);
    if (panel.width() >= view.width() && panel.height() >= view.height()) {
        move->setChecked(false);
        move->setEnabled(false);
    }
    for (const char* b : {"ImgBar_Sketch", "ImgBar_Line", "ImgBar_Rect", "ImgBar_Ellipse", "ImgBar_SelectRang",
                          "ImgBar_Text"}) {
        QToolButton* tool = ToolButton(QLatin1String(b));
        tool->setEnabled(oneToOne);
        if (!oneToOne) tool->setChecked(false);
    }
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    ToolButton(QStringLiteral("ImgBar_Paste"))->setEnabled(oneToOne && clip && clip->hasImage());
    const bool textUp = !ToolButton(QStringLiteral("ImgBar_Text"))->isChecked();
    // This routine never enables Select save, Cut or Copy. It turns them off unless the selection
    // tool is down and the text tool is up.
    if (!ToolButton(QStringLiteral("ImgBar_SelectRang"))->isChecked() || !textUp)
        for (const char* b : {"ImgBar_SelectSave", "ImgBar_Cut", "ImgBar_Copy"}) ToolButton(QLatin1String(b))->setEnabled(false);
    // The text size, colours and transparency are usable only while the text tool is down;
    // transparency is also unchecked.
    if (textUp) {
        ToolControls.value(QStringLiteral("ImgBar_ComboBox_TextSize"))->setEnabled(false);
        ToolButton(QStringLiteral("ImgBar_TextColor"))->setEnabled(false);
        ToolButton(QStringLiteral("ImgBar_TextBgColor"))->setEnabled(false);
        ToolButton(QStringLiteral("ImgBar_TextBgTransparent"))->setChecked(false);
        ToolButton(QStringLiteral("ImgBar_TextBgTransparent"))->setEnabled(false);
    }
    // Undo is withheld while the paste tool is active.
    ToolButton(QStringLiteral("ImgBar_Undo"))
        ->setEnabled(PictureState.CanUndoEdit() && CurrentEditorTool() != EditorTool::Paste);
    ToolButton(QStringLiteral("ImgBar_Redo"))->setEnabled(PictureState.CanRedoEdit());
    ToolButton(QStringLiteral("ImgBar_OriginalFit"))->setEnabled(!oneToOne);
    ToolButton(QStringLiteral("ImgBar_ZoomFit"))->setEnabled(view.width() > panel.width() || view.height() > panel.height());
    // Zoom in stops once the view has reached the picture's full size, or when the panel holds the
    // whole picture. A 640x480 picture in an 800x600 panel is blocked; a 2000x1500 picture shown
    // at 1000x750 in a 1000x750 panel is not.
    const bool zoomInBlocked = (view.width() >= picture.width() && view.height() >= picture.height()) ||
                               (panel.width() >= picture.width() && panel.height() >= picture.height());
    ToolButton(QStringLiteral("ImgBar_ZoomIn"))->setEnabled(!zoomInBlocked);
    ToolButton(QStringLiteral("ImgBar_ZoomOut"))->setEnabled(view.width() > panel.width() || view.height() > panel.height());
}

}  // namespace mivo
