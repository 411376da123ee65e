/*
 * Builds the About dialog and the splash logo window, each a background picture with
 * fixed-position labels laid over it. The About dialog takes its title and OK caption from the
 * current language's texts. When that language names a font family, the dialog also applies it to
 * its lines and buttons. It does this and re-centres itself on its owner's screen both when built
 * and each time it is shown. Its web button opens the address written on the button itself.
 */
#include "About.h"

#include "AppTexts.h"
#include "Pictures.h"
#include "WindowLayout.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace mivo {

namespace {
// Each line spans the dialog's full 300-pixel width at 17 pixels high, centred in pale green over
// the picture; top is its y offset inside the dialog.
QLabel* MakeLine(QWidget* parent, const char* name, const QString& text, int top, int pointSize) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(0, top, 300, 13 + 4);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #c0dcc0; background: transparent;"));
    return label;
}

// Centred on the screen of the main window (the dialog's owner).
void CentreOnScreen(QWidget* w) {
    // Without a parent the dialog's own screen is used.
    const QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : w;
    if (QScreen* screen = owner->screen()) w->move(CentredInside(screen->availableGeometry(), w->size()));
}
}  // namespace

TAboutMivoDlg::TAboutMivoDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutMivoDlg"));
    setFixedSize(300, 350);
    setStyleSheet(QStringLiteral("QDialog { background: silver; }"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 300, 350);
    Image1->setScaledContents(true);
    Image1->setPixmap(LoadPicture(QStringLiteral("Bitmap/ShowMap/AboutMap.bmp")));
    // The three info lines sit 24 pixels apart, at 224, 248 and 272.
    VersionInfo_Lab = MakeLine(this, "VersionInfo_Lab", QStringLiteral("Version 2.307.6ABs"), 224, 9);
    CorporationInfo_Lab =
        MakeLine(this, "CorporationInfo_Lab", QStringLiteral("Mivo Microscope Imaging Project"), 248, 9);
    CopyRightInfo_Lab = MakeLine(this, "CopyRightInfo_Lab",
                                 QStringLiteral("Copyright (C) 2026 the Mivo developers"), 272, 8);
    WebSiteBtn = new QPushButton(QStringLiteral("https://mivo.example.org"), this);
    WebSiteBtn->setObjectName(QStringLiteral("WebSiteBtn"));
    WebSiteBtn->setGeometry(24, 312, 185, 25);
    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(228, 312, 53, 25);
    OKBtn->setDefault(true);
    connect(WebSiteBtn, &QPushButton::clicked, this, &TAboutMivoDlg::WebSiteBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Setting the texts before centring matters little here, since the size is fixed at 300 x 350.
    AboutDlg_InfoSet();
    CentreOnScreen(this);
}

void TAboutMivoDlg::AboutDlg_InfoSet() {
    setWindowTitle(Texts().AboutDialogData[QStringLiteral("AboutTitle_Dlg")]);
    OKBtn->setText(Texts().DialogButtonData[QStringLiteral("OKBtn_Dlg")]);
    // The language's font, as the main window takes it; each line keeps its size.
    const QString family = CurrentLanguage().FontName;
    // An empty family keeps the default fonts, so only the texts are refreshed.
    if (family.isEmpty()) return;
    for (QWidget* w : std::initializer_list<QWidget*>{VersionInfo_Lab, CorporationInfo_Lab, CopyRightInfo_Lab,
                                                      WebSiteBtn, OKBtn}) {
        QFont font = w->font();
        font.setFamily(family);
        w->setFont(font);
    }
}

void TAboutMivoDlg::showEvent(QShowEvent* event) {
    AboutDlg_InfoSet();
    CentreOnScreen(this);  // the main window may have moved to another screen
    QDialog::showEvent(event);
}

void TAboutMivoDlg::WebSiteBtnClick() {
    // The caption is the address, so changing the button's text changes where it leads.
    const QString address = WebSiteBtn->text();
    // ShowError is checked because it may be unset, in which case a failed open goes unreported.
    if (!QDesktopServices::openUrl(QUrl(address)) && ShowError)
        ShowError(Texts().MessgeBoxData[QStringLiteral("NoWebBrowser_MsgBox")].arg(address));
}

TLogoForm::TLogoForm(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("LogoForm"));
    setFixedSize(300, 200);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 300, 200);
    Image1->setScaledContents(true);
    Image1->setPixmap(LoadPicture(QStringLiteral("Bitmap/ShowMap/InitialMap.bmp")));
    VersionInfo_Lab = new QLabel(QStringLiteral("Version 2.3"), this);
    VersionInfo_Lab->setObjectName(QStringLiteral("VersionInfo_Lab"));
    VersionInfo_Lab->setGeometry(184, 176, 115, 24);
    VersionInfo_Lab->setAlignment(Qt::AlignCenter);
    QFont font = VersionInfo_Lab->font();
    // Pixel size rather than point size, unlike the About lines, so the label keeps its 19 pixels
    // inside the fixed 24-pixel-high box.
    font.setPixelSize(19);
    VersionInfo_Lab->setFont(font);
    VersionInfo_Lab->setStyleSheet(QStringLiteral("color: red; background: transparent;"));
}

}  // namespace mivo
