// The measurement tool bar: freezing the live picture or loading one to
// measure on, the pen, overlap mode, undo and redo, and saving or copying the
// measured picture.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "AppTexts.h"
#include "CaptureNames.h"
#include "ColorDialogs.h"
#include "FileDialogs.h"
#include "Gallery.h"
#include "MainForm.h"
#include "MeasureRecords.h"
#include "MessageBox.h"
#include "PictureFiles.h"
#include "RulerPainter.h"
#include "ShapeStyles.h"
#include "VideoCameraDS.h"

namespace mivo {

MeasureContext& TMainForm::Measure() { return VideoCameraDS1->Measure(); }
const MeasureContext& TMainForm::Measure() const { return VideoCameraDS1->Measure(); }

namespace {

// A white cell with a red line of the entry's style and width across it.
QPixmap PenSample(int entry, const QSize& size) {
    QPixmap sample(size);
    sample.fill(Qt::white);
    QPainter p(&sample);
    const PenChoice choice = PenOfEntry(entry);
    QPen pen(ToQColor(kRed), choice.width);
    SetPenStyle(pen, choice.style);
    p.setPen(pen);
    p.drawLine(2, size.height() / 2, size.width() - 3, size.height() / 2);
    return sample;
}

class PenStyleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->drawPixmap(option.rect.topLeft(), PenSample(index.row(), option.rect.size()));
        if (option.state & QStyle::State_Selected) {
            painter->setPen(option.palette.highlight().color());
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {40, 14}; }
};

}  // namespace

void TMainForm::ConnectMeasureToolBar() {
    auto button = [this](const char* name) { return ToolButton(QLatin1String(name)); };
    connect(button("DrawRulerTB_LockFrame"), &QToolButton::clicked, this, &TMainForm::DrawRulerTB_LockFrameClick);
    connect(button("DrawRulerTB_LoadImage"), &QToolButton::clicked, this, &TMainForm::DrawRulerTB_LoadImageClick);
    connect(button("DrawRulerTB_SaveImage"), &QToolButton::clicked, this, &TMainForm::Save_ImageFileWithScale);
    connect(button("DrawRulerTB_CopyImage"), &QToolButton::clicked, this, &TMainForm::DrawRulerTB_CopyImageClick);
    connect(button("DrawRulerTB_Overlap"), &QToolButton::clicked, this, &TMainForm::DrawRulerTB_OverlapClick);
    connect(button("DrawRulerTB_Undo"), &QToolButton::clicked, this, &TMainForm::DrawRulerTB_UndoClick);
    connect(button("DrawRulerTB_Redo"), &QToolButton::clicked, this, &TMainForm::DrawRulerTB_RedoClick);
    connect(button("DrawRulerTB_SetColor"), &QToolButton::clicked, this, &TMainForm::DrawRulerTB_SetColorClick);

    auto* pens = qobject_cast<QComboBox*>(ToolControls.value(QStringLiteral("DrawRulerTB_PenStyle")));
    if (pens) {
        pens->setItemDelegate(new PenStyleDelegate(pens));
        const QSize sample(28, 10);
        pens->setIconSize(sample);
        for (const char* entry : kPenEntries)
            pens->addItem(QIcon(PenSample(pens->count(), sample)), QString(), QLatin1String(entry));
        pens->setCurrentIndex(-1);
        connect(pens, &QComboBox::activated, this, &TMainForm::DrawRulerTB_PenStyleChange);
    }
    // Measuring with the mouse belongs to the measurement tool bar.
    VideoCameraDS1->MeasuringActive = [this] {
        return ToolBar(QStringLiteral("DrawRuler_ToolBar"))->isVisibleTo(this);
    };
    ConnectResults();
}

bool TMainForm::MeasureFrozen() const {
    return Measure().draw.PictureLocked[0];
}

// ---- Freezing ---------------------------------------------------------------

void TMainForm::ReleaseMeasurePicture() {
    Measure().hideRuler = false;
    if (VideoCameraDS1->Frozen) VideoCameraDS1->FilterGraph_Play();  // clears the measurement too
    Measure().draw.PictureLocked[0] = Measure().draw.PictureLocked[1] = false;
    RequestActionUpdate();
}

// One of the two picture buttons changed: up releases the picture, down
// takes the other one up first. Returns the button while it is down.
QToolButton* TMainForm::MeasurePictureButton(const char* name, const char* other) {
    QToolButton* button = ToolButton(QLatin1String(name));
    if (!button->isChecked()) {
        ReleaseMeasurePicture();
        return nullptr;
    }
    QToolButton* up = ToolButton(QLatin1String(other));
    if (up->isChecked()) {
        up->setChecked(false);
        ReleaseMeasurePicture();
    }
    return button;
}

void TMainForm::DrawRulerTB_LockFrameClick() {
    QToolButton* lock = MeasurePictureButton("DrawRulerTB_LockFrame", "DrawRulerTB_LoadImage");
    if (!lock) return;
    RunPendingMessages();
    if (!VideoCameraDS1->FilterGraph_Pause(false, QString())) {
        // No frame to freeze: the live picture goes on.
        lock->setChecked(false);
        ShowMessage(QStringLiteral("CannotSnapShot_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"), kMsgOkOnly,
                    kIconAttention);
        RequestActionUpdate();
        return;
    }
    Measure().draw.PictureLocked[0] = Measure().draw.PictureLocked[1] = true;
    RunPendingMessages();
    RequestActionUpdate();
}

void TMainForm::DrawRulerTB_LoadImageClick() {
    QToolButton* load = MeasurePictureButton("DrawRulerTB_LoadImage", "DrawRulerTB_LockFrame");
    if (!load) return;
    // OpenPictureDialog1: the gallery tab decides the filter and the folder.
    const int tab = PageControl1->currentIndex();
    const int type = tab == kListBmp ? 1 : 2;
    const QString folder = Folders.DefaultListPath[tab == kListJpg ? kListJpg : kListBmp];
    if (tab != kListBmp && tab != kListJpg) Gallery->ActivateTab(kListJpg);
    const QString file = FileDialogs::OpenPicture(Answers, this, folder, type).Path;
    if (file.isEmpty()) {
        load->setChecked(false);
        return;
    }
    // A file that does not decode is named in the error and nothing freezes.
    QImage check;
    QString error;
    const bool bmp = file.toUpper().endsWith(QLatin1String(".BMP"));
    if (!(bmp ? LoadBmpFile(file, &check, &error) : LoadJpgFile(file, &check, &error)) ||
        !VideoCameraDS1->FilterGraph_Pause(true, file)) {
        load->setChecked(false);
        ShowErrorText(error.isEmpty() ? file : error);
        RequestActionUpdate();
        return;
    }
    Measure().draw.PictureLocked[0] = Measure().draw.PictureLocked[1] = true;
    RequestActionUpdate();
}

// ---- Tools ------------------------------------------------------------------

void TMainForm::DrawRulerTB_OverlapClick() {
    VideoCameraDS1->OverlapMode = ToolButton(QStringLiteral("DrawRulerTB_Overlap"))->isChecked();
    VideoCameraDS1->ClearData();
    RequestActionUpdate();
}

void TMainForm::DrawRulerTB_UndoClick() {
    VideoCameraDS1->UndoList();
    RequestActionUpdate();
}

void TMainForm::DrawRulerTB_RedoClick() {
    VideoCameraDS1->RedoList();
    RequestActionUpdate();
}

void TMainForm::DrawRulerTB_PenStyleChange(int entry) {
    if (entry < 0 || entry >= int(std::size(kPenEntries))) return;
    const PenChoice choice = PenOfEntry(entry);
    Measure().draw.PenWidth = choice.width;
    Measure().draw.PenStyle = choice.style;
    VideoCameraDS1->DataSaveToTemp();
}

void TMainForm::DrawRulerTB_SetColorClick() {
    // LineColDlg_Center: white shows as white and stays visible on the layer.
    const auto color = ColorDialogs::PickLayerColor(Answers, this, Measure().draw.PenColor);
    if (!color) return;
    Measure().draw.PenColor = *color;
    VideoCameraDS1->DataSaveToTemp();
}

// ---- Output -----------------------------------------------------------------

// The measured picture, about to replace the main one. A failed grab changes
// nothing (and says so); the picture shown now is offered for saving before it
// is replaced. Null when either stops it.
QImage TMainForm::MeasuredPictureToKeep() {
    const QImage measured = VideoCameraDS1->SaveDrawImage();
    if (measured.isNull()) {
        ShowMessage(QStringLiteral("CannotSnapShot_MsgBox"), QStringLiteral("AttentionTitle_MsgBox"), kMsgOkOnly,
                    kIconAttention);
        return {};
    }
    if (!WhetherSaveImageMessage()) return {};
    KeepMainPictureScale(ScaleInUse(measured.size()), measured.size());
    return measured;
}

void TMainForm::Save_ImageFileWithScale() {
    const QImage measured = MeasuredPictureToKeep();
    if (measured.isNull()) return;
    // Written: the picture is linked to its file. Not written: it stays as
    // unsaved work, linked to nothing.
    PictureState.TakeSnapshot(measured);
    ShowMainPicture();
    Image1->setToolTip(QString());
    ImaProToolBtn_Reset();
    MeasureSave = ScaleSpans{Measure().scale.VerticalLength, Measure().scale.HorizontalLength};
    Save_ImageFile(MainPicture());
    MeasureSave.reset();
    RequestActionUpdate();
}

void TMainForm::DrawRulerTB_CopyImageClick() {
    const QImage measured = MeasuredPictureToKeep();
    if (measured.isNull()) return;
    QGuiApplication::clipboard()->setImage(measured);
    PictureState.TakeSnapshot(measured);
    CaptureImageCom();
}

}  // namespace mivo
