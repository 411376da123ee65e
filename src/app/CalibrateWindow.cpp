/*
 * Runs a calibration in its own dialog with a private camera component. Calibrate copies the
 * caller's scale, pen and label settings into the component's measurement, then runs the dialog,
 * either modally or shown and driven by a driver held in the answers. The first show of each
 * showing connects the camera, matches the main picture's format and starts line drawing. Each
 * change of the drawn line or the typed length recomputes the spans, and the last usable spans
 * become the result. done and closeEvent both end the session through FormClose, which disconnects
 * the camera and clears the calibrating flags.
 */
#include "CalibrateWindow.h"

#include "AppTexts.h"
#include "Centring.h"
#include "DialogAnswers.h"
#include "MeasureRecords.h"
#include "MessageBox.h"
#include "Pictures.h"
#include "RadioGroup.h"
#include "VideoCameraDS.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

namespace mivo {

namespace {
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

// Names and places a newly made widget and hands it back, so each control is built in one line.
template <typename W>
W* Named(W* widget, const char* name, const QRect& place) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(place);
    return widget;
}

// Looks up this dialog's text by key in the program's text tables.
QString Text(const char* key) { return Texts().CalibrateDialogData[QLatin1String(key)]; }
}  // namespace

TCalibrateWindow::TCalibrateWindow(DialogAnswers& answers, TMessageBoxDlg& messages, QWidget* parent)
    : QDialog(parent, Qt::Tool), answers_(answers), messages_(messages) {
    setObjectName(QStringLiteral("CalibrateWindow"));
    setFixedSize(639, 561);
    VideoCameraDS1 = new TVideoCameraDS(this);
    VideoCameraDS1->setObjectName(QStringLiteral("VideoCameraDS1"));
    VideoCameraDS1->setGeometry(0, 0, kPictureWidth, kPictureHeight);
    VideoCameraDS1->Initial();
    VideoCameraDS1->SetHandle(this);
    BuildControls();
    CalibrateDlg_InfoSet();
}

TCalibrateWindow::~TCalibrateWindow() {
    // Ends an unfinished session when the window is destroyed mid-calibration, so the component's
    // device is disconnected.
    if (calibrating_) FormClose();
}

void TCalibrateWindow::BuildControls() {
    CoverPanel = Named(new QWidget(this), "CoverPanel", QRect(0, 0, kPictureWidth, kPictureHeight));
    CoverPanel->setAutoFillBackground(true);
    CoverPanel->setStyleSheet(QStringLiteral("background: #f4f0e8;"));
    CoverImage = Named(new QLabel(CoverPanel), "CoverImage", QRect(0, 0, kPictureWidth, kPictureHeight));
    CoverImage->setAlignment(Qt::AlignCenter);
    CoverImage->setPixmap(LoadPicture(QStringLiteral("Bitmap/ShowMap/LeftWindowMap.bmp")));
    Lab_Lenght = Named(new QLabel(this), "Lab_Lenght", QRect(8, 490, 160, 22));
    CSpinEdit_RealLength = Named(new QSpinBox(this), "CSpinEdit_RealLength", QRect(170, 490, 70, 22));
    CSpinEdit_RealLength->setRange(0, 9999);  // typed values above are set back to 9999
    // The spin box counts hundredths of a millimetre, so 100 starts the length at 1.00 mm,
    // matching ST_Length's first text.
    CSpinEdit_RealLength->setValue(100);
    ST_Length = Named(new QLabel(QStringLiteral("1.00 mm"), this), "ST_Length", QRect(246, 490, 80, 22));
    Lab_MoveDistance = Named(new QLabel(this), "Lab_MoveDistance", QRect(336, 490, 160, 22));
    ST_Distance = Named(new QLabel(QStringLiteral("0.00"), this), "ST_Distance", QRect(498, 490, 80, 22));
    RG_FixedAxis = new TRadioGroup(QStringLiteral("RG_FixedAxis"), 3, 3, this);
    RG_FixedAxis->setGeometry(8, 516, 330, 40);
    RG_FixedAxis->SetItemIndex(0);
    CB_DisplayRuler = Named(new QCheckBox(this), "CB_DisplayRuler", QRect(346, 528, 130, 22));
    Btn_QuitDlg = Named(new QPushButton(this), "Btn_QuitDlg", QRect(486, 524, 144, 28));
    // Each change of the typed length recomputes the spans at once.
    connect(CSpinEdit_RealLength, &QSpinBox::valueChanged, this, [this] { CSpinEdit_RealLengthChange(); });
    connect(CB_DisplayRuler, &QCheckBox::clicked, this, [this] { CB_DisplayRulerClick(); });
    connect(RG_FixedAxis, &TRadioGroup::Clicked, this, [this] { RG_FixedAxisClick(); });
    // The component signals when the user moves the calibration line, and the spans follow it.
    connect(VideoCameraDS1, &TVideoCameraDS::CalibrationLineMoved, this, [this] { CalibrationLineChanged(); });
    connect(Btn_QuitDlg, &QPushButton::clicked, this, [this] { Btn_QuitDlgClick(); });
}

void TCalibrateWindow::CalibrateDlg_InfoSet() {
    setWindowTitle(Text("CalibrationTittle_Dlg_CW"));
    Lab_Lenght->setText(Text("Lab_Lenght_CW"));
    Lab_MoveDistance->setText(Text("Lab_MoveDistance_CW"));
    CB_DisplayRuler->setText(Text("CB_DisplayScale_CW"));
    Btn_QuitDlg->setText(Text("Btn_QuitDlg_CW"));
    RG_FixedAxis->SetTexts(Text("RG_FixedAxisTittle_CW"),
                           {Text("RG_NoneAxis_CW"), Text("RG_HorizontalAxis_CW"), Text("RG_VerticalAxis_CW")});
}

MeasureContext& TCalibrateWindow::Measure() { return VideoCameraDS1->Measure(); }

std::optional<Spans> TCalibrateWindow::Calibrate(int device, int flipMode, const MeasureContext& from,
                                                 const std::optional<VideoFormat>& format) {
    MeasureContext& m = Measure();
    // Only the scale, pen, label settings and ruler flag are copied; the click count starts at 0
    // for a fresh line.
    m.scale = from.scale;
    m.draw = from.draw;
    m.info = from.info;
    m.hideRuler = from.hideRuler;
    m.clickCount = 0;
    device_ = device;
    flipMode_ = flipMode;
    format_ = format;
    // Cleared so that a window closed without a usable line returns nothing rather than a previous
    // session's spans.
    result_.reset();
    // Centred on the owner's screen, or on the window's own screen when it has no owner.
    if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen())
        move(CentredIn(screen->geometry(), size()));
    // With a driver, the window is shown non-modally and the driver acts on it. If the driver
    // leaves it open, Quit is clicked so the session still ends through done.
    if (answers_.Calibration) {
        show();
        answers_.Calibration(*this);
        if (isVisible()) Btn_QuitDlgClick();
    } else {
        // Blocks until done; meanwhile CalibrationLineChanged fills result_.
        exec();
    }
    return result_;
}

void TCalibrateWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once per showing: under a window manager the window is activated again
    // each time a message box over it closes.
    if (activatedThisShowing_) return;
    activatedThisShowing_ = true;
    FormActivate();
}

void TCalibrateWindow::FormActivate() {
    VideoCameraDS1->SearchDevice();
    VideoCameraDS1->SetDeviceIndex(device_);
    // A graph already running counts as connected; otherwise DeviceConnect is tried.
    const bool connected = VideoCameraDS1->Session().GraphConnected || VideoCameraDS1->DeviceConnect();
    CoverPanel->setVisible(!connected);
    if (!connected) {
        messages_.Show(Texts().MessgeBoxData[QStringLiteral("ConnectFailed_MsgBox")],
                       Texts().MessgeBoxData[QStringLiteral("ErrorTitle_MsgBox")], kMsgOkOnly, kIconError);
        // Without a camera nothing starts, and calibrating_ stays false.
        return;
    }
    // Calibrated at the main picture's format, whose field of view may
    // differ from that of the window's first format.
    const auto current = VideoCameraDS1->CurrentVideoFormat();
    if (format_ && current && !(*format_ == *current)) VideoCameraDS1->ApplyVideoFormat(*format_);
    FitPictureShape();
    MeasureContext& m = Measure();
    // Set once per session, so a later activation does not wipe a line already measured.
    if (!calibrating_) {
        calibrating_ = true;
        m.scale.Calibrating = true;
        m.draw.CalibrationPixels = 0;
    }
    ShowRulerToggle();
    VideoCameraDS1->OverlapMode = false;
    // Hundredths become millimetres: 250 in the spin box gives a 2.50 mm length.
    m.draw.CalibrationLength = CSpinEdit_RealLength->value() * 0.01;
    m.draw.NoStyle = false;
    m.draw.ShapeType = kShapeLine;
    m.hideRuler = !CB_DisplayRuler->isChecked();
    m.draw.HideRulerCopy = m.hideRuler;
    VideoCameraDS1->StartDrawScale(2);
    // The title is set afresh before the scale set's name is appended, so repeated activations do
    // not stack names.
    CalibrateDlg_InfoSet();
    setWindowTitle(windowTitle() + QStringLiteral(" [") + m.scale.ScaleName + QLatin1Char(']'));
    VideoCameraDS1->SetCursor(Qt::CrossCursor);
    // Each activation starts with item 0 of the axis group, matching the component's
    // CalibrationAxis of 0.
    RG_FixedAxis->SetItemIndex(0);
    VideoCameraDS1->CalibrationAxis = 0;
    VideoCameraDS1->SetFlipMode(flipMode_);
}

// The picture keeps its shape: a 16:9 format is shown 640 x 360, not
// stretched to 4:3 (the rulers and the line follow the picture).
void TCalibrateWindow::FitPictureShape() {
    const QSize picture = Measure().Picture();
    if (picture.isEmpty()) return;
    // A 1280 x 720 picture scales to 640 x 360 and is placed at (0, 60), centred in the 640 x 480
    // area. An empty picture size leaves the geometry unchanged.
    const QSize shown = picture.scaled(kPictureWidth, kPictureHeight, Qt::KeepAspectRatio);
    VideoCameraDS1->setGeometry((kPictureWidth - shown.width()) / 2, (kPictureHeight - shown.height()) / 2,
                                shown.width(), shown.height());
}

void TCalibrateWindow::FormClose() {
    // The cover goes back up, so the next showing hides the picture area until the camera
    // connects.
    CoverPanel->show();
    if (calibrating_) {
        calibrating_ = false;
        Measure().scale.Calibrating = false;
        Measure().draw.CalibrationPixels = 0;
    }
    VideoCameraDS1->ClearData();
    VideoCameraDS1->SetCursor(Qt::ArrowCursor);
    VideoCameraDS1->DeviceDisConnect();
    RG_FixedAxis->SetItemIndex(0);
    VideoCameraDS1->CalibrationAxis = 0;
    activatedThisShowing_ = false;
}

// Every way the window closes (Quit, the title bar, Escape, the owner)
// ends in done() or a close event; calibrating stops once.
void TCalibrateWindow::done(int result) {
    // The graph check also releases a camera that is connected while no session runs.
    if (calibrating_ || VideoCameraDS1->Session().GraphConnected) FormClose();
    // Reset even when FormClose did not run, so the next show activates again.
    activatedThisShowing_ = false;
    QDialog::done(result);
}

void TCalibrateWindow::closeEvent(QCloseEvent* event) {
    if (calibrating_ || VideoCameraDS1->Session().GraphConnected) FormClose();
    QDialog::closeEvent(event);
}

// Closed as accepted in every case; what counts is result_, which Calibrate returns, not the
// dialog code.
void TCalibrateWindow::Btn_QuitDlgClick() { done(QDialog::Accepted); }

void TCalibrateWindow::CSpinEdit_RealLengthChange() {
    const int value = CSpinEdit_RealLength->value();
    // The new length in millimetres feeds the span computation for the same line; the line is then
    // redrawn so its label shows the new length.
    Measure().draw.CalibrationLength = value * 0.01;
    ST_Length->setText(QString::asprintf("%0.2f", value * 0.01) + QStringLiteral(" mm"));
    CalibrationLineChanged();
    RedrawLine();
}

void TCalibrateWindow::CB_DisplayRulerClick() {
    MeasureContext& m = Measure();
    m.hideRuler = !CB_DisplayRuler->isChecked();
    m.draw.HideRulerCopy = m.hideRuler;
    RedrawLine();
}

// The index follows the radio texts' order: 0 none, 1 horizontal, 2 vertical.
void TCalibrateWindow::RG_FixedAxisClick() { VideoCameraDS1->CalibrationAxis = RG_FixedAxis->ItemIndex(); }

// The rulers with the new spans and the line with its new label; the line
// stays on the live picture, whose overlay carries both.
void TCalibrateWindow::RedrawLine() {
    // Nothing is redrawn outside a session.
    if (calibrating_) VideoCameraDS1->DrawUndoRedo();
}

void TCalibrateWindow::CalibrationLineChanged() {
    MeasureContext& m = Measure();
    // The spans come from the line's pixel length, the typed length, the picture size and the
    // width of the on-screen drawing surface, which can differ from the picture's width.
    const Spans spans = SpansFromCalibration(m.draw.CalibrationPixels, m.draw.CalibrationLength, m.Picture(),
                                             VideoCameraDS1->DrawingSurfaceSize().width());
    // A line of no length, a length of 0 or spans a set cannot hold give
    // nothing: the last usable result stays. The window's rulers show the
    // calibration at full precision.
    if (spans.horizontal > 0) {
        result_ = spans;
        // Only the window's own scale set takes the calibration, so its rulers show it live; the
        // caller's set is untouched.
        SetCalibration(m.scale, spans.pixelsPerMM, spans.picture);
    }
    UpdateDisplay();
}

void TCalibrateWindow::UpdateDisplay() {
    // The line's length in pixels, with two decimals.
    ST_Distance->setText(QString::asprintf("%0.2f", Measure().draw.CalibrationPixels));
    ShowRulerToggle();
}

void TCalibrateWindow::ShowRulerToggle() {
    const RulerScaleControl& s = Measure().scale;
    // The ruler toggle is enabled only when the scale has a ruler position and both spans are
    // nonzero.
    CB_DisplayRuler->setEnabled((s.HorizontalPosition != 0 || s.VerticalPosition != 0) && s.HorizontalMM != 0 &&
                                s.VerticalMM != 0);
}

}  // namespace mivo
