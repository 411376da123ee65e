// The About box: its picture and lines, texts and font from the language
// file, the link opened through the desktop (a handler here, not a browser).
#include "About.h"
#include "AppTexts.h"
#include "MainFormFixture.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace mivo::test {
namespace {

// QDesktopServices calls a handler's slot by its method name. Open must therefore be a real slot,
// which is why the class has Q_OBJECT and the file includes its moc output.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

using About = MainFormFixture;

TEST_F(About, ShowsPictureVersionAndTheLanguagesTexts) {
    TAboutMivoDlg* about = MainForm->AboutMivoDlg;
    EXPECT_FALSE(about->Image1->pixmap().isNull());
    EXPECT_EQ(about->VersionInfo_Lab->text(), QStringLiteral("Version 2.307.6ABs"));
    EXPECT_EQ(about->windowTitle(), Texts().AboutDialogData["AboutTitle_Dlg"]);
    EXPECT_FALSE(about->windowTitle().isEmpty());
    EXPECT_EQ(about->OKBtn->text(), Texts().DialogButtonData["OKBtn_Dlg"]);

    // Another language: its texts and its font, each line keeping its size.
    MainForm->UpdateInterface(QStringLiteral("Japanese"));
    // The dialog does not update itself on the language change; re-reading its texts is triggered
    // here.
    about->AboutDlg_InfoSet();
    EXPECT_EQ(about->windowTitle(), Texts().AboutDialogData["AboutTitle_Dlg"]);
    const QString family = CurrentLanguage().FontName;
    ASSERT_FALSE(family.isEmpty());
    // A point size of -1 checks only the font family. For example, WebSiteBtn and OKBtn are
    // checked for the family but not for a size.
    const struct {
        QWidget* w;
        int pointSize;
    } lines[] = {{about->VersionInfo_Lab, 9}, {about->CorporationInfo_Lab, 9}, {about->CopyRightInfo_Lab, 8},
                 {about->WebSiteBtn, -1},     {about->OKBtn, -1}};
    for (const auto& line : lines) {
        EXPECT_EQ(line.w->font().family(), family) << line.w->objectName().toStdString();
        if (line.pointSize > 0) EXPECT_EQ(line.w->font().pointSize(), line.pointSize);
    }
}

TEST_F(About, TheMenuShowsItModallyAndOkClosesIt) {
    bool shown = false;
    // The zero-delay timer fires inside the modal loop that trigger enters. It records the
    // dialog's state and clicks OK; without that click the test would never return.
    QTimer::singleShot(0, MainForm->AboutMivoDlg, [&] {
        shown = MainForm->AboutMivoDlg->isVisible() && MainForm->AboutMivoDlg->isModal();
        MainForm->AboutMivoDlg->OKBtn->click();
    });
    MainForm->MenuItem(QStringLiteral("About"))->trigger();  // returns once closed
    EXPECT_TRUE(shown);
    EXPECT_FALSE(MainForm->AboutMivoDlg->isVisible());
}

TEST_F(About, TheWebAddressOpensThroughTheDesktop) {
    UrlCatcher catcher;
    const QUrl address(MainForm->AboutMivoDlg->WebSiteBtn->text());
    QDesktopServices::setUrlHandler(address.scheme(), &catcher, "Open");
    MainForm->AboutMivoDlg->WebSiteBtn->click();
    // Removed right after the click, because the handler points at catcher, a local object.
    QDesktopServices::unsetUrlHandler(address.scheme());
    EXPECT_EQ(catcher.opened, QList<QUrl>{address});
    EXPECT_TRUE(address.isValid());
    // The handler received the address, so no error box appears.
    EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());
}

TEST_F(About, AnAddressNothingCanOpenIsShownAsAnErrorNamingIt) {
    // The test platform has no browser and no handler is set.
    MainForm->Answers.Messages.Queue(kMsgOk);
    MainForm->AboutMivoDlg->WebSiteBtn->click();
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_TRUE(MainForm->Answers.MessagesShown[0].Text.contains(MainForm->AboutMivoDlg->WebSiteBtn->text()));
}

}  // namespace
}  // namespace mivo::test

#include "AboutTest.moc"
