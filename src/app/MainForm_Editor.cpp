// The image editor's tool bar commands on the main picture: undo and redo,
// quarter turns, zoom, a new blank page, the pen, the selection's commands and
// the text box. The history and the step count live in PictureState; the
// view's zoom steps come from EditorView, the text box's geometry from TextBox.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <algorithm>

#include "AppTexts.h"
#include "ColorDialogs.h"
#include "LineWidthDialog.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "PictureFit.h"
#include "RulerPainter.h"
#include "TextBox.h"

namespace mivo {
namespace {

// The tool buttons, one down at a time, and the tool each stands for.
struct ToolButtonTool {
    const char* button;
    EditorTool tool;
};
constexpr ToolButtonTool kToolButtons[] = {
    {"ImgBar_Sketch", EditorTool::Sketch},     {"ImgBar_Line", EditorTool::Line},
    {"ImgBar_Rect", EditorTool::Rectangle},    {"ImgBar_Ellipse", EditorTool::Ellipse},
    {"ImgBar_SelectRang", EditorTool::Select}, {"ImgBar_Move", EditorTool::Move},
    {"ImgBar_Text", EditorTool::Text},
};

const QPen kMarqueePen(Qt::black, 1, Qt::DotLine);

const char* const kTextSizes[] = {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36"};

unsigned ToBgr(const QColor& c) {
    return unsigned(c.red()) | (unsigned(c.green()) << 8) | (unsigned(c.blue()) << 16);
}

}  // namespace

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
    on("ImgBar_Cut", [this] { ImgBar_CopyClick(true); });
    on("ImgBar_Copy", [this] { ImgBar_CopyClick(false); });
    on("ImgBar_Paste", [this] { ImgBar_PasteClick(); });
    on("ImgBar_SelectSave", [this] { ImgBar_SelectSaveClick(); });
    on("ImgBar_Save", [this] { ImgBar_SaveClick(); });
    on("ImgBar_DeleteToolBar", [this] { ImgBar_DeleteToolBarClick(); });
    on("ImgBar_ExitToolBar", [this] { ImgBar_ExitToolBarClick(); });
    on("ImgBar_LineSize", [this] { ImgBar_LineSizeClick(); });
    on("ImgBar_Color", [this] { ImgBar_ColorClick(); });
    on("ImgBar_TextColor", [this] { ImgBar_TextColorClick(); });
    on("ImgBar_TextBgColor", [this] { ImgBar_TextBgColorClick(); });
    on("ImgBar_TextBgTransparent", [this] { ImgBar_TextBgTransparentClick(); });
    on("ImgBar_NormalMode", [this] { ChooseEditorTool(QString()); });
    auto* sizes = qobject_cast<QComboBox*>(ToolControls.value(QStringLiteral("ImgBar_ComboBox_TextSize")));
    for (const char* size : kTextSizes) sizes->addItem(QLatin1String(size));
    sizes->setCurrentIndex(0);
    connect(sizes, &QComboBox::currentIndexChanged, this, [this] { ImgBar_ComboBox_TextSizeChange(); });
    for (const ToolButtonTool& t : kToolButtons) {
        const QString name = QLatin1String(t.button);
        on(t.button, [this, name] { ChooseEditorTool(name); });
    }
}

// The picture view is made after the tool bars, so it is connected on its own.
void TMainForm::ConnectPictureViewHandlers() {
    connect(Image1, &TPictureView::MousePressed, this, &TMainForm::Image1MouseDown);
    connect(Image1, &TPictureView::MouseMoved, this, &TMainForm::Image1MouseMove);
    connect(Image1, &TPictureView::MouseReleased, this, &TMainForm::Image1MouseUp);
}

// --- tools on the picture ---

EditorTool TMainForm::CurrentEditorTool() const {
    if (EditDrag.drag == EditorDrag::PlacingPaste || !EditDrag.paste.isNull()) return EditorTool::Paste;
    for (const ToolButtonTool& t : kToolButtons)
        if (ToolButton(QLatin1String(t.button))->isChecked()) return t.tool;
    return EditorTool::None;
}

// A tool button went down or up: the others are released, the marquee goes.
void TMainForm::ChooseEditorTool(const QString& button) {
    RemoveMarquee();
    EditDrag = EditorDragState();
    for (const ToolButtonTool& t : kToolButtons)
        if (button != QLatin1String(t.button)) ToolButton(QLatin1String(t.button))->setChecked(false);
    const EditorTool tool = CurrentEditorTool();
    // Switched off, the text tool hides its box; the text stays in it and is
    // burnt in by the next press with the tool.
    if (RichEdit_TextOut && tool != EditorTool::Text) {
        RichEdit_TextOut->hide();
        SetDragSpotPos();
    }
    if (tool == EditorTool::Text && button == QLatin1String("ImgBar_Text")) {
        // Each time the text tool goes down the background starts filled.
        ToolButton(QStringLiteral("ImgBar_TextBgTransparent"))->setChecked(false);
        for (const char* b : {"ImgBar_TextColor", "ImgBar_TextBgColor", "ImgBar_TextBgTransparent"})
            ToolButton(QLatin1String(b))->setEnabled(true);
        ToolControls.value(QStringLiteral("ImgBar_ComboBox_TextSize"))->setEnabled(true);
        ApplyTextBoxLook();
    }
    Image1->setCursor(tool == EditorTool::None   ? Qt::ArrowCursor
                      : tool == EditorTool::Move ? Qt::SizeAllCursor
                                                 : Qt::CrossCursor);
    RequestActionUpdate();
}

// The view shows the picture being drawn on from the first press on.
void TMainForm::TakeEditView() {
    if (Image1->Picture() == &EditView && EditView.size() == MainPicture().size()) return;
    EditView = MainPicture();
    Image1->SetPicture(&EditView);
}

void TMainForm::ShowEditChange(const QRect& pictureRect) {
    const int grow = EditPen.width() + 2;
    Image1->UpdatePictureRect(pictureRect.adjusted(-grow, -grow, grow, grow));
}

void TMainForm::RemoveMarquee() {
    if (!EditDrag.marquee) return;
    RestoreRect(EditView, PictureState.WorkBitmap(), EditDrag.band, 1);
    ShowEditChange(EditDrag.band);
    EditDrag.marquee = false;
    for (const char* b : {"ImgBar_SelectSave", "ImgBar_Cut", "ImgBar_Copy"})
        ToolButton(QLatin1String(b))->setEnabled(false);
}

// The picture drawn on becomes the picture and the newest step in the history.
void TMainForm::CommitEditView() {
    PictureState.RecordEdit(EditView);
    RequestActionUpdate();
}

void TMainForm::Image1MouseDown(QPoint onView, Qt::MouseButtons buttons, Qt::KeyboardModifiers) {
    if (!State.ImageEditing || PictureEmpty() || !(buttons & Qt::LeftButton)) return;
    const EditorTool tool = CurrentEditorTool();
    if (tool == EditorTool::None) return;
    TakeEditView();
    RemoveMarquee();
    const QPoint at = ViewToPicture(onView, MainPicture().size(), Image1->size());
    EditDrag.drag = DragForPress(tool);
    EditDrag.anchor = EditDrag.last = at;
    EditDrag.band = QRect(at, at);
    if (tool == EditorTool::Move) EditDrag.last = Image1->mapToParent(onView);
    if (tool == EditorTool::Paste) EditDrag.pasteStart = EditDrag.pastePlace;
    if (tool == EditorTool::Text) {
        if (BurnTextBox()) CommitEditView();
        MakeTextBox();
        RichEdit_TextOut->clear();
        RichEdit_TextOut->hide();
        SetDragSpotPos();
    }
}

void TMainForm::Image1MouseMove(QPoint onView, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    if (!State.ImageEditing || EditDrag.drag == EditorDrag::Idle) return;
    const QRect view = Image1->geometry();
    if (EditDrag.drag == EditorDrag::Panning) {
        const QPoint moved = Image1->mapToParent(onView) - EditDrag.last;
        const PanRange x = PanRangeFor(view.width(), Panel1->width());
        const PanRange y = PanRangeFor(view.height(), Panel1->height());
        Image1->move(std::clamp(view.left() + moved.x(), x.min, x.max),
                     std::clamp(view.top() + moved.y(), y.min, y.max));
        EditDrag.last = Image1->mapToParent(onView);
        EditZoom.view = Image1->geometry();
        return;
    }
    const QPoint at = LimitEndPoint(ViewToPicture(onView, MainPicture().size(), view.size()), view, Panel1->size());
    const QPoint scrolled = AutoScroll(onView, view, Panel1->size());
    if (scrolled != view.topLeft()) {
        Image1->move(scrolled);
        EditZoom.view = Image1->geometry();
    }
    const QImage& work = PictureState.WorkBitmap();
    const EditorTool tool = CurrentEditorTool();
    const QRect oldBand = EditDrag.band;
    switch (EditDrag.drag) {
        case EditorDrag::SizingTextBox:
        case EditorDrag::Selecting: {
            RestoreRect(EditView, work, oldBand, 1);
            EditDrag.band = SelectionBox(EditDrag.anchor, at);
            QPainter painter(&EditView);
            painter.setPen(kMarqueePen);
            painter.drawRect(EditDrag.band);
            EditDrag.marquee = true;
            if (EditDrag.drag == EditorDrag::SizingTextBox) break;
            const bool box = at.x() != EditDrag.anchor.x() && at.y() != EditDrag.anchor.y();
            for (const char* b : {"ImgBar_SelectSave", "ImgBar_Cut", "ImgBar_Copy"})
                ToolButton(QLatin1String(b))->setEnabled(box);
            break;
        }
        case EditorDrag::Drawing:
            if (tool == EditorTool::Sketch) {
                DrawShape(EditView, EditorTool::Sketch, EditDrag.last, at, EditPen, false);
                EditDrag.band = SelectionBox(EditDrag.last, at);
            } else {
                RestoreRect(EditView, work, oldBand, EditPen.width());
                DrawShape(EditView, tool, EditDrag.anchor, at, EditPen, modifiers & Qt::ShiftModifier);
                const QPoint end = tool == EditorTool::Line && (modifiers & Qt::ShiftModifier)
                                       ? ShiftLineEnd(EditDrag.anchor, at)
                                       : at;
                EditDrag.band = SelectionBox(EditDrag.anchor, end);
            }
            break;
        case EditorDrag::PlacingPaste: {
            RestoreRect(EditView, work, oldBand, 1);
            EditDrag.pastePlace =
                FollowPaste(EditDrag.pasteStart, at - EditDrag.anchor, EditDrag.paste.size(), view, Panel1->size());
            EditDrag.band = QRect(EditDrag.pastePlace, EditDrag.paste.size());
            QPainter painter(&EditView);
            painter.drawImage(EditDrag.pastePlace, EditDrag.paste);
            painter.setPen(kMarqueePen);
            painter.drawRect(EditDrag.band);
            break;
        }
        default:
            break;
    }
    EditDrag.last = at;
    ShowEditChange(oldBand.united(EditDrag.band));
    (void)buttons;
}

void TMainForm::Image1MouseUp(QPoint onView, Qt::MouseButtons, Qt::KeyboardModifiers modifiers) {
    if (!State.ImageEditing || EditDrag.drag == EditorDrag::Idle) return;
    const QRect view = Image1->geometry();
    const QPoint end = LimitEndPoint(ViewToPicture(onView, MainPicture().size(), view.size()), view, Panel1->size());
    const EditorDrag drag = EditDrag.drag;
    const EditorTool tool = CurrentEditorTool();
    if (drag == EditorDrag::Drawing && tool != EditorTool::Sketch) {
        RestoreRect(EditView, PictureState.WorkBitmap(), EditDrag.band, EditPen.width());
        DrawShape(EditView, tool, EditDrag.anchor, end, EditPen, modifiers & Qt::ShiftModifier);
        ShowEditChange(EditDrag.band.united(SelectionBox(EditDrag.anchor, end)));
    }
    if (drag == EditorDrag::PlacingPaste) {
        RestoreRect(EditView, PictureState.WorkBitmap(), EditDrag.band, 1);
        QPainter(&EditView).drawImage(EditDrag.pastePlace, EditDrag.paste);
        ShowEditChange(EditDrag.band);
        EditDrag.paste = QImage();
        ToolButton(QStringLiteral("ImgBar_SelectRang"))->setChecked(true);
        Image1->setCursor(Qt::CrossCursor);
    }
    if (drag == EditorDrag::Selecting) EditDrag.band = SelectionBox(EditDrag.anchor, end);
    if (drag == EditorDrag::SizingTextBox) {
        RemoveMarquee();
        const QRect box = TextBoxFromDrag(Image1->pos(), EditDrag.anchor, end);
        if (!box.isNull()) {
            RichEdit_TextOut->setGeometry(box);
            RichEdit_TextOut->show();
            RichEdit_TextOut->raise();
            RichEdit_TextOut->setFocus();
            SetDragSpotPos();
        }
    }
    // A paste is kept even where it was first put: the user placed it.
    if (ReleaseRecords(drag, EditDrag.anchor, end, false) || drag == EditorDrag::PlacingPaste) CommitEditView();
    EditDrag.last = end;
    EditDrag.drag = EditorDrag::Idle;
    RequestActionUpdate();
}

// The selected part, without its marquee, put on the clipboard; nothing
// for a selection with no width or height, or outside the select tool.
QImage TMainForm::CopySelectionToClipboard(QRect* box) {
    if (CurrentEditorTool() != EditorTool::Select) return {};
    *box = SelectionBox(EditDrag.anchor, EditDrag.last);
    TakeEditView();
    RemoveMarquee();
    const QImage part = CopySelection(EditView, *box);
    if (!part.isNull()) QApplication::clipboard()->setImage(part);
    return part;
}

// Copy (or cut) the selection; a selection with no width or height puts
// nothing on the clipboard and records nothing.
void TMainForm::ImgBar_CopyClick(bool cut) {
    QRect box;
    if (CopySelectionToClipboard(&box).isNull()) return;
    if (cut && CutSelection(EditView, box)) {
        ShowEditChange(box);
        CommitEditView();
    }
}

void TMainForm::ImgBar_PasteClick() {
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    if (PictureEmpty() || !clip || !clip->hasImage()) return;
    const QImage image = QApplication::clipboard()->image();
    const PastePicture paste = PictureForPaste(image);
    if (paste.refusal == PasteRefusal::TooLarge) {
        ShowErrorText(Texts()
                          .MessgeBoxData[QStringLiteral("PasteTooLarge_MsgBox")]
                          .arg(image.width())
                          .arg(image.height())
                          .arg(kMaxPasteMegapixels));
        return;
    }
    if (paste.refusal != PasteRefusal::None) return;
    TakeEditView();
    RemoveMarquee();
    EditDrag = EditorDragState();
    EditDrag.paste = paste.picture;
    EditDrag.pastePlace = InitialPastePlace(Image1->geometry(), Panel1->size());
    EditDrag.band = QRect(EditDrag.pastePlace, EditDrag.paste.size());
    EditDrag.marquee = true;  // the frame goes like a selection's
    QPainter painter(&EditView);
    painter.drawImage(EditDrag.pastePlace, EditDrag.paste);
    painter.setPen(kMarqueePen);
    painter.drawRect(EditDrag.band);
    painter.end();
    ShowEditChange(EditDrag.band);
    Image1->setCursor(Qt::SizeAllCursor);
    RequestActionUpdate();
}

// Shows the picture as it is now, fitted, with the zoom starting from the fit.
void TMainForm::ShowEditedPicture() {
    ShowMainPicture();
    EditZoom = ZoomFitted(Image1->geometry());
}

// Undo and redo show the restored picture in the view as it stands, at its
// zoom and scroll position; only a picture of another size is fitted anew.
void TMainForm::ShowRestoredEdit() {
    const QImage* shown = Image1->Picture();
    if (!shown || shown->size() != MainPicture().size()) {
        ShowEditedPicture();
        return;
    }
    Image1->SetPicture(&MainPicture());
    RequestActionUpdate();
}

void TMainForm::ImgBar_UndoClick() {
    RemoveMarquee();
    if (PictureState.UndoEdit()) ShowRestoredEdit();
    RequestActionUpdate();
}

void TMainForm::ImgBar_RedoClick() {
    RemoveMarquee();
    if (PictureState.RedoEdit()) ShowRestoredEdit();
    RequestActionUpdate();
}

// Saves the selection as a picture file of its own (it also goes on the
// clipboard, as a copy does). A failed write is shown naming the file.
void TMainForm::ImgBar_SelectSaveClick() {
    QRect box;
    const QImage part = CopySelectionToClipboard(&box);
    if (!part.isNull()) Save_ImageFile(part);
}

void TMainForm::ImgBar_SaveClick() {
    RemoveMarquee();
    if (!PictureEmpty()) Save_ImageFile(MainPicture());
}

void TMainForm::ImgBar_DeleteToolBarClick() {
    RemoveMarquee();
    DeleteImage();
}

// Leaving by the tool bar asks about unsaved edits like the main button does.
void TMainForm::ImgBar_ExitToolBarClick() {
    RemoveMarquee();
    if (State.ImageEditing)
        EditorImage_BtnClick();
    else
        ExitImageEdit();
}

void TMainForm::ImgBar_LineSizeClick() {
    RemoveMarquee();
    if (const auto row = TLineWidthDlg::Choose(Answers, this, LineStyleRow)) EditPen = PenWithLineStyle(EditPen, *row);
}

void TMainForm::ImgBar_ColorClick() {
    const unsigned preset = ToBgr(EditPen.color());
    RemoveMarquee();
    if (const auto colour = ColorDialogs::Pick(Answers, this, preset)) EditPen.setColor(ToQColor(*colour));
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

namespace mivo {

// --- text box ---

int TMainForm::TextBoxPixelSize() const {
    const auto* size = qobject_cast<QComboBox*>(ToolControls.value(QStringLiteral("ImgBar_ComboBox_TextSize")));
    bool ok = false;
    const int points = size ? size->currentText().toInt(&ok) : 0;
    return TextPixelSize(ok && points > 0 ? points : 9);
}

QString TMainForm::TextBoxFamily() const {
    const QString family = CurrentLanguage().FontName;
    return family.isEmpty() ? QStringLiteral("DejaVu Sans") : family;
}

void TMainForm::MakeTextBox() {
    if (!RichEdit_TextOut) {
        // The spots only mark the box; the pointer goes through them to it.
        for (int i = 0; i < int(TextDragSpots.size()); ++i) {
            QWidget* spot = new QWidget(Panel1);
            spot->setObjectName(QStringLiteral("DragSpot%1").arg(i + 1));
            spot->setAttribute(Qt::WA_TransparentForMouseEvents);
            spot->setAutoFillBackground(true);
            QPalette black = spot->palette();
            black.setColor(QPalette::Window, Qt::black);
            spot->setPalette(black);
            spot->resize(4, 4);
            spot->hide();
            TextDragSpots[i] = spot;
        }
        RichEdit_TextOut = new QPlainTextEdit(Panel1);
        RichEdit_TextOut->setObjectName(QStringLiteral("RichEdit_TextOut"));
        RichEdit_TextOut->setLineWrapMode(QPlainTextEdit::NoWrap);
        RichEdit_TextOut->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        RichEdit_TextOut->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        RichEdit_TextOut->setFrameShape(QFrame::NoFrame);
        RichEdit_TextOut->document()->setDocumentMargin(0);
        RichEdit_TextOut->viewport()->setMouseTracking(true);  // the cursor shows the hover zones
        RichEdit_TextOut->hide();
        connect(RichEdit_TextOut, &QPlainTextEdit::textChanged, this, &TMainForm::RichEdit_TextOutChange);
    }
    ApplyTextBoxLook();
}

// The box shows its text as it will be burnt in: the same pixel size and line
// spacing, the text colour, and the background colour unless transparent.
void TMainForm::ApplyTextBoxLook() {
    if (!RichEdit_TextOut) return;
    const bool transparent = ToolButton(QStringLiteral("ImgBar_TextBgTransparent"))->isChecked();
    const QString background = transparent ? QStringLiteral("transparent") : ToQColor(TextBgColor).name();
    RichEdit_TextOut->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; }")
                                        .arg(background, ToQColor(TextColor).name()));
    RichEdit_TextOut->setFont(TextFont(TextBoxFamily(), TextBoxPixelSize()));
}

// The eight spots follow the box and show while it shows.
void TMainForm::SetDragSpotPos() {
    if (!RichEdit_TextOut) return;
    const bool shown = !RichEdit_TextOut->isHidden();
    const auto places = DragSpotPlaces(RichEdit_TextOut->geometry());
    for (int i = 0; i < int(TextDragSpots.size()); ++i) {
        TextDragSpots[i]->move(places[i]);
        TextDragSpots[i]->setVisible(shown);
        if (shown) TextDragSpots[i]->raise();
    }
}

// The box is never made smaller than its text, which the burn-in draws whole.
QSize TMainForm::TextBoxMinimum() const {
    const QStringList lines = RichEdit_TextOut->toPlainText().split(QLatin1Char('\n'));
    return GrownTextBox({kMinTextBoxSide + 1, kMinTextBoxSide + 1}, lines, RichEdit_TextOut->font());
}

// The pointer on the box: its edges and corners resize it, its inside moves
// it, with the cursor telling which. A press still places the text cursor.
bool TMainForm::TextBoxMouseEvent(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    QWidget* area = RichEdit_TextOut->viewport();
    const QPoint onBox = mouse->position().toPoint();
    const QPoint onPanel = area->mapTo(Panel1, onBox);
    switch (event->type()) {
        case QEvent::MouseMove:
            if (TextDrag.edges == kNoEdge) {
                area->setCursor(TextBoxCursor(TextBoxHoverEdges(onBox, RichEdit_TextOut->size())));
                return !(mouse->buttons() & Qt::LeftButton);
            }
            RichEdit_TextOut->setGeometry(
                DraggedTextBox(TextDrag, onPanel, Image1->geometry(), Panel1->size(), TextBoxMinimum()));
            SetDragSpotPos();
            return true;  // no text is selected while the box is dragged
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton)
                TextDrag = {TextBoxHoverEdges(onBox, RichEdit_TextOut->size()), onPanel, RichEdit_TextOut->geometry()};
            return false;
        case QEvent::MouseButtonRelease:
            if (mouse->button() == Qt::LeftButton) TextDrag = TextBoxDrag();
            return false;
        default:
            return false;
    }
}

void TMainForm::ImgBar_TextColorClick() {
    RemoveMarquee();
    if (const auto colour = ColorDialogs::Pick(Answers, this, TextColor)) TextColor = *colour;
    ApplyTextBoxLook();
}

void TMainForm::ImgBar_TextBgColorClick() {
    RemoveMarquee();
    if (const auto colour = ColorDialogs::Pick(Answers, this, TextBgColor)) TextBgColor = *colour;
    ApplyTextBoxLook();
}

void TMainForm::ImgBar_TextBgTransparentClick() {
    ApplyTextBoxLook();
}

void TMainForm::ImgBar_ComboBox_TextSizeChange() {
    if (!RichEdit_TextOut) return;
    ApplyTextBoxLook();
    RichEdit_TextOutChange();
}

void TMainForm::RichEdit_TextOutChange() {
    const int pixels = TextBoxPixelSize();
    QTextBlockFormat format;
    format.setLineHeight(TextLineHeight(pixels), QTextBlockFormat::FixedHeight);
    QTextCursor cursor(RichEdit_TextOut->document());
    cursor.select(QTextCursor::Document);
    const QSignalBlocker quiet(RichEdit_TextOut);
    cursor.mergeBlockFormat(format);
    const QStringList lines = RichEdit_TextOut->toPlainText().split(QLatin1Char('\n'));
    RichEdit_TextOut->resize(GrownTextBox(RichEdit_TextOut->size(), lines, RichEdit_TextOut->font()));
    SetDragSpotPos();
}

// Burns the box's text into the picture being drawn on; false when the box
// holds no text.
bool TMainForm::BurnTextBox() {
    if (!RichEdit_TextOut || RichEdit_TextOut->toPlainText().isEmpty()) return false;
    const QRect box = RichEdit_TextOut->geometry().translated(-Image1->pos());
    TextBurn burn;
    burn.lines = RichEdit_TextOut->toPlainText().split(QLatin1Char('\n'));
    burn.family = TextBoxFamily();
    burn.pixelSize = TextBoxPixelSize();
    burn.text = ToQColor(TextColor);
    burn.background = ToQColor(TextBgColor);
    burn.transparent = ToolButton(QStringLiteral("ImgBar_TextBgTransparent"))->isChecked();
    if (!BurnText(EditView, box, burn)) return false;
    ShowEditChange(box);
    return true;
}

}  // namespace mivo
