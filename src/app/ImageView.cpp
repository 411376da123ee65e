/*
 * Shows the main window's picture in a window of its own, one picture pixel per logical pixel.
 * TImageViewMap paints only the exposed part of the shared picture, with a fast path for BGR
 * pictures. TImageViewForm builds a six-item menu whose slots call the main window's commands and
 * then show the main picture again. LayOut sizes the window from the picture and the screen room,
 * and PlaceBesideMain puts it beside the main window. Because the window frame is known only once
 * the window is shown, FormShow runs layout and placement both before and after show().
 */
#include "ImageView.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "MainForm.h"
#include "WindowLayout.h"

namespace mivo {

namespace {
// Height kept above the scroll box for the filter tool bar. LayOut subtracts it from the room and
// adds it back to the window height.
constexpr int kCoolBarHeight = 32;
// The filter tool bar must fit beside the picture.
constexpr int kMinimumWidth = 400;

// Name is both the action's object name and its key in MenuItems. Caption is the text shown until
// ImageViewForm_InfoSet replaces it.
struct ViewerItem {
    const char* Name;
    const char* Caption;
};
const ViewerItem kViewerMenu[] = {{"Open_Image", "Open"},     {"Save_Image", "Save"},
                                  {"Delete_Image", "Delete"}, {"Image_Process", "Image Process"},
                                  {"Print_Image", "Print"},   {"Exit_Image", "Exit"}};

// Falls back to the primary screen while the widget has no screen, and to 640 x 480 at the origin
// when there is no screen at all.
QRect AvailableAreaOf(const QWidget* w) {
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
}

// The frame around the client area, once the window system has told it.
QSize FrameExtra(const QWidget* w) {
    // For example, a frame of 820 x 640 around a client area of 800 x 600 gives 20 x 40.
    return w->frameGeometry().size() - w->geometry().size();
}
}  // namespace

// ---- TImageViewMap -----------------------------------------------------------------

TImageViewMap::TImageViewMap(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImageViewMap"));
    // The widget is fixed to the picture's size and every paint covers the exposed part of it, so
    // Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImageViewMap::SetPicture(const QImage& picture) {
    picture_ = picture;  // shared: no pixel is copied
    // A null picture gives a 0 x 0 widget, so the scroll box shows nothing and offers no scroll
    // bars.
    setFixedSize(picture_.isNull() ? QSize(0, 0) : picture_.size());
    update();
}

void TImageViewMap::paintEvent(QPaintEvent* event) {
    // Clipping to the picture keeps every pixel read below inside its buffer.
    const QRect exposed = event->rect() & picture_.rect();
    if (exposed.isEmpty()) return;
    QPainter painter(this);
    const int bytesPerPixel = picture_.depth() / 8;
    // Depths that are not whole bytes, such as 1-bit pictures, cannot be addressed by a byte
    // offset, so the painter draws them from the whole image with a source rectangle.
    if (picture_.depth() % 8 != 0 || bytesPerPixel == 0) {
        painter.drawImage(exposed, picture_, exposed);
        return;
    }
    // Only the exposed part is converted for the screen, never the whole
    // picture.
    const uchar* first = picture_.constBits() + qsizetype(exposed.y()) * picture_.bytesPerLine() +
                         qsizetype(exposed.x()) * bytesPerPixel;
    // Other byte formats are wrapped as a QImage over the exposed bytes, using the picture's own
    // line stride, so no pixels are copied.
    if (picture_.format() != QImage::Format_BGR888) {
        const QImage part(first, exposed.width(), exposed.height(), picture_.bytesPerLine(), picture_.format());
        painter.drawImage(exposed.topLeft(), part);
        return;
    }
    // The program's pictures are BGR: a plain loop turns them into the
    // screen's 32-bit pixels several times faster than the painter's
    // general conversion, into a buffer kept between paints.
    if (screenPixels_.width() < exposed.width() || screenPixels_.height() < exposed.height())
        screenPixels_ = QImage(exposed.size().expandedTo(screenPixels_.size()), QImage::Format_RGB32);
    // The buffer only grows. Exposures of 300 x 200 and then 500 x 100 leave a 500 x 200 buffer,
    // and each paint uses only its top-left part.
    const qsizetype sourceLine = picture_.bytesPerLine();
    for (int y = 0; y < exposed.height(); ++y) {
        // Rows step by the picture's bytesPerLine, which can be longer than width x 3 because of
        // line padding.
        const uchar* source = first + y * sourceLine;
        auto* target = reinterpret_cast<QRgb*>(screenPixels_.scanLine(y));
        // BGR888 stores blue, green, red. For the bytes 10, 20, 30 the result is 0xff1e140a,
        // opaque red 30, green 20, blue 10.
        for (int x = 0; x < exposed.width(); ++x, source += 3)
            target[x] = 0xff000000u | (uint(source[2]) << 16) | (uint(source[1]) << 8) | uint(source[0]);
    }
    // Only the freshly written exposed-size corner is drawn. The rest of the buffer may hold
    // pixels from a larger paint.
    painter.drawImage(exposed.topLeft(), screenPixels_, QRect(QPoint(0, 0), exposed.size()));
}

// ---- TImageViewForm ----------------------------------------------------------------

TImageViewForm::TImageViewForm(TMainForm* owner, const QString& workFile)
    : QMainWindow(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                             Qt::WindowCloseButtonHint),
      owner_(owner),
      workFile_(workFile) {
    setObjectName(QStringLiteral("ImageViewForm"));
    setWindowTitle(QStringLiteral("ImageView"));
    RemoveWorkFile();  // left by an earlier version that handed pictures over on disk

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // The connections below look the actions up by these names.
    for (const ViewerItem& row : kViewerMenu) {
        QAction* item = bar->addAction(QLatin1String(row.Caption));
        item->setObjectName(QLatin1String(row.Name));
        MenuItems.insert(QLatin1String(row.Name), item);
    }
    connect(MenuItem(QStringLiteral("Open_Image")), &QAction::triggered, this, &TImageViewForm::Open_ImageClick);
    connect(MenuItem(QStringLiteral("Save_Image")), &QAction::triggered, this, &TImageViewForm::Save_ImageClick);
    connect(MenuItem(QStringLiteral("Delete_Image")), &QAction::triggered, this, &TImageViewForm::Delete_ImageClick);
    connect(MenuItem(QStringLiteral("Image_Process")), &QAction::triggered, this, &TImageViewForm::Image_ProcessClick);
    connect(MenuItem(QStringLiteral("Print_Image")), &QAction::triggered, this, &TImageViewForm::Print_ImageClick);
    connect(MenuItem(QStringLiteral("Exit_Image")), &QAction::triggered, this, &TImageViewForm::Exit_ImageClick);

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CoolBar1 = new QWidget(client);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setFixedHeight(kCoolBarHeight);
    ScrollBox1 = new QScrollArea(client);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // A 2-pixel border: a picture of w x h needs a box of (w + 4) x (h + 4).
    ScrollBox1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ScrollBox1->setLineWidth(2);
    // Without resizing, the map keeps the picture's fixed size: a larger picture brings scroll
    // bars, and a smaller one sits centred.
    ScrollBox1->setAlignment(Qt::AlignCenter);
    ScrollBox1->setWidgetResizable(false);
    ImageViewMap = new TImageViewMap(ScrollBox1);
    ScrollBox1->setWidget(ImageViewMap);
    layout->addWidget(CoolBar1);
    layout->addWidget(ScrollBox1, 1);
    setCentralWidget(client);
    // The starting size fits a 640 x 480 picture: 640 + 4 border pixels = 644, and 480 + 4 + 32
    // for the cool bar = 516, plus the menu bar.
    resize(644, 516 + bar->sizeHint().height());
}

TImageViewForm::~TImageViewForm() {
    // The work file is removed when the viewer goes too, not only when it is built.
    RemoveWorkFile();
}

void TImageViewForm::RemoveWorkFile() const {
    // An empty name means there is no work file, and nothing is removed.
    if (!workFile_.isEmpty() && QFile::exists(workFile_)) QFile::remove(workFile_);
}

void TImageViewForm::FormShow() {
    // LayOut resizes the window, and a maximised or minimised window would not take that size, so
    // it is brought to normal state first.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) setWindowState(Qt::WindowNoState);
    ImageViewForm_InfoSet();
    PlaceBesideMain();  // first, so the layout sees the main window's screen
    LoadPicture();
    PlaceBesideMain();
    show();
    // The window system may have framed the window meanwhile.
    LayOut();
    PlaceBesideMain();
    // The viewer is raised and given the keyboard so it comes up in front of the main window.
    raise();
    activateWindow();
}

void TImageViewForm::Refresh() {
    // Only the minimised bit is cleared; any other state bits are kept.
    if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);
    LoadPicture();
    // A viewer that no screen shows any more comes back beside the main
    // window; one that grew is kept on its screen.
    const QPoint corner = frameGeometry().topLeft();
    // The frame's top-left corner decides the case. For example, a corner at (2000, 100) with a
    // single 1920-wide screen is on no screen, so the viewer returns beside the main window.
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(corner)) onScreen = true;
    if (!onScreen)
        PlaceBesideMain();
    else
        move(MovedInside(frameGeometry(), AvailableAreaOf(this)));
}

void TImageViewForm::LoadPicture() {
    // The picture is shared with the main window, so the viewer holds no pixels of its own.
    ImageViewMap->SetPicture(owner_->MainPicture());
    LayOut();
}

void TImageViewForm::LayOut() {
    // Before the viewer is shown it may have no screen of its own, so the main window's screen is
    // used.
    const QRect area = AvailableAreaOf(isVisible() ? static_cast<const QWidget*>(this) : owner_);
    const int menuHeight = menuBar()->sizeHint().height();
    // For example, with an available area of 1920 x 1040, a frame of 16 x 39 and a menu of 22, the
    // room is 1904 x 893.
    const QSize room = area.size() - FrameExtra(this) - QSize(0, menuHeight + kCoolBarHeight);
    const QSize picture = ImageViewMap->Picture().isNull() ? QSize(0, 0) : ImageViewMap->Picture().size();
    const QSize box = ImageViewScrollSize(picture, room, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // The width is at least 400 and at least the menu bar's width, so all six items fit, and then
    // it is capped at the room. The height is the box's height plus the menu and the cool bar.
    const int width = std::max({box.width(), kMinimumWidth, menuBar()->sizeHint().width()});
    resize(std::min(width, room.width()), menuHeight + kCoolBarHeight + box.height());
}

void TImageViewForm::PlaceBesideMain() {
    // 160 pixels right of and 110 below the main window's frame corner, then moved inside the main
    // window's screen area.
    const QPoint wanted = owner_->frameGeometry().topLeft() + QPoint(160, 110);
    move(MovedInside(QRect(wanted, frameGeometry().size()), AvailableAreaOf(owner_)));
}

void TImageViewForm::ImageViewForm_InfoSet() {
    const struct {
        const char* Item;
        QString Text;
    } texts[] = {{"Open_Image", owner_->MenuItem(QStringLiteral("OpenFile"))->text()},
                 {"Save_Image", owner_->MenuItem(QStringLiteral("SaveFile"))->text()},
                 {"Delete_Image", owner_->DelViewVideo_Btn->toolTip()},
                 {"Image_Process", owner_->ImageProcess_Btn->toolTip()},
                 {"Print_Image", owner_->MenuItem(QStringLiteral("PrintImage"))->text()},
                 {"Exit_Image", owner_->MenuItem(QStringLiteral("Exit"))->text()}};
    for (const auto& t : texts)
        if (!t.Text.isEmpty()) MenuItem(QLatin1String(t.Item))->setText(t.Text);
}

void TImageViewForm::SetMenuStates(bool picture, bool filterBarHidden, bool changed) {
    // Filtering can start only with a picture and the filter bar not yet out. Save depends only on
    // whether the picture changed.
    MenuItem(QStringLiteral("Image_Process"))->setEnabled(picture && filterBarHidden);
    MenuItem(QStringLiteral("Print_Image"))->setEnabled(picture);
    MenuItem(QStringLiteral("Delete_Image"))->setEnabled(picture);
    MenuItem(QStringLiteral("Save_Image"))->setEnabled(changed);
}

void TImageViewForm::Open_ImageClick() {
    owner_->OpenFileClick();
    // Refresh shows the picture just opened and re-sizes the viewer to it.
    Refresh();
}

void TImageViewForm::Save_ImageClick() {
    owner_->SaveImage_BtnClick();
}

void TImageViewForm::Delete_ImageClick() {
    owner_->DeleteImage();
    // Otherwise the viewer keeps showing the main picture it shares.
    if (owner_->PictureEmpty()) ImageViewMap->SetPicture(QImage());
}

void TImageViewForm::Image_ProcessClick() {
    owner_->ImageProcess_BtnClick();
    QToolBar* bar = owner_->ToolBar(QStringLiteral("ToolBar_ImageProcess"));
    // A hidden bar means the command did not start filtering, so the bar is left where it is.
    if (bar->isHidden()) return;
    // The main window's filter bar is moved into the cool bar, at its top-left corner.
    bar->setParent(CoolBar1);
    bar->move(0, 0);
    bar->show();
}

void TImageViewForm::Print_ImageClick() {
    owner_->PrinterImage_BtnClick();
}

void TImageViewForm::Exit_ImageClick() {
    // Closing goes through closeEvent, so the save question is asked here too.
    close();
}

void TImageViewForm::closeEvent(QCloseEvent* event) {
    // Asked while the picture is still on show; a wanted save that did not
    // happen keeps the viewer open.
    if (!owner_->WhetherSaveImageMessage()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace mivo
