// The image editor's tool bar commands on the main picture: undo and redo,
// quarter turns, zoom and a new blank page. The history and the step count
// live in PictureState; the view's zoom steps come from EditorView.
#include <QLabel>
#include <QToolButton>

#include "MainForm.h"
#include "MessageBox.h"
#include "PictureFit.h"

namespace mivo {

void TMainForm::ConnectEditorHandlers() {
    auto on = [this](const char* name, auto handler) {
        connect(ToolButton(QLatin1String(name)), &QToolButton::clicked, this, handler);
    };
    on("ImgBar_Undo", [this] { ImgBar_UndoClick(); });
    on("ImgBar_Redo", [this] { ImgBar_RedoClick(); });
    on("ImgBar_RotateLeft", [this] { ImgBar_RotateClick(false); });
    on("ImgBar_RotateRight", [this] { ImgBar_RotateClick(true); });
    on("ImgBar_ZoomFit", [this] { ImgBar_ZoomFitClick(); });
    on("ImgBar_ZoomIn", [this] { ImgBar_ZoomInClick(); });
    on("ImgBar_ZoomOut", [this] { ImgBar_ZoomOutClick(); });
    on("ImgBar_OriginalFit", [this] { ImgBar_OriginalFitClick(); });
    on("ImgBar_NewFile", [this] { ImgBar_NewFileClick(); });
}

// Shows the picture as it is now, fitted, with the zoom starting from the fit.
void TMainForm::ShowEditedPicture() {
    ShowMainPicture();
    EditZoom = ZoomFitted(Image1->geometry());
}

void TMainForm::ImgBar_UndoClick() {
    if (PictureState.UndoEdit()) ShowEditedPicture();
    RequestActionUpdate();
}

void TMainForm::ImgBar_RedoClick() {
    if (PictureState.RedoEdit()) ShowEditedPicture();
    RequestActionUpdate();
}

void TMainForm::ImgBar_RotateClick(bool right) {
    if (PictureState.RotateEdit(right)) ShowEditedPicture();
    RequestActionUpdate();
}

void TMainForm::SetEditorZoom(const EditorZoom& zoom) {
    EditZoom = zoom;
    Image1->setGeometry(zoom.view);
    Panel1->update();
    RequestActionUpdate();
}

void TMainForm::ImgBar_ZoomFitClick() {
    if (PictureEmpty()) return;
    Initial_Image1Parameter();
    SetEditorZoom(ZoomFitted(Image1->geometry()));
}

void TMainForm::ImgBar_ZoomInClick() {
    if (PictureEmpty()) return;
    // The view may have been placed anew since the last step (a new picture).
    if (EditZoom.view != Image1->geometry()) EditZoom = ZoomFitted(Image1->geometry());
    const bool keepCentre = ToolButton(QStringLiteral("ImgBar_Move"))->isChecked();
    SetEditorZoom(ZoomIn(EditZoom, MainPicture().size(), Panel1->size(), keepCentre));
}

void TMainForm::ImgBar_ZoomOutClick() {
    if (PictureEmpty()) return;
    if (EditZoom.view != Image1->geometry()) EditZoom = ZoomFitted(Image1->geometry());
    const QSize fitted =
        FitPictureInPanel(MainPicture().width(), MainPicture().height(), Panel1->width(), Panel1->height()).size();
    const bool keepCentre = ToolButton(QStringLiteral("ImgBar_Move"))->isChecked();
    SetEditorZoom(ZoomOut(EditZoom, fitted, Panel1->size(), keepCentre));
}

void TMainForm::ImgBar_OriginalFitClick() {
    if (PictureEmpty()) return;
    SetEditorZoom(ZoomOwnSize(MainPicture().size(), Panel1->size()));
}

// A white 640 x 480 page goes straight into the view; no file is written for
// it. A picture with unsaved work is offered for saving first.
void TMainForm::ImgBar_NewFileClick() {
    if (PictureChanged() &&
        ShowMessage(QStringLiteral("WhetherSaveImage_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"), kMsgOkCancel,
                    kIconQuestion) == kMsgOk &&
        Save_ImageFile(MainPicture()) != 1)
        return;  // the failed write was shown; the picture stays
    Image1->setToolTip(QString());
    QImage page(640, 480, QImage::Format_BGR888);
    page.fill(Qt::white);
    PictureState.Open(page, QString());
    PictureState.EnterEditor();
    ImaProToolBtn_Reset();
    ShowEditedPicture();
}

}  // namespace mivo
