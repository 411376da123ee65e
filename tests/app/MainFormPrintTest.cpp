// Printing the main picture, to PDF files through the print dialog's seam:
// the same painting code a printer gets, since Qt sends printers PDF. Each
// PDF is checked with poppler's tools: pdfinfo for the page, pdftoppm at
// 96 dpi to find the picture on the page, pdfimages for how it is stored.
#include "MainFormFixture.h"
#include "AppTexts.h"
#include "PrintDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace mivo::test {
namespace {

// Opaque ARGB values for pure red, green and blue.
constexpr QRgb kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff;
// The A4 paper size in millimetres, portrait.
constexpr double kA4Width_mm = 210, kA4Height_mm = 297;

// Red top-left quarter, green bottom-right corner, blue elsewhere: the
// picture stands out from the white page, and a turned or mirrored print
// shows in the corners.
QImage CornerPicture(int width, int height) {
    QImage image(width, height, QImage::Format_BGR888);
    image.fill(QColor::fromRgb(kBlue));
    // For a 640 x 480 picture, red covers x < 320 and y < 240, and green covers x >= 560 and y >=
    // 420. The two regions never overlap.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (x < width / 2 && y < height / 2) image.setPixel(x, y, kRed);
            if (x >= width - width / 8 && y >= height - height / 8) image.setPixel(x, y, kGreen);
        }
    return image;
}

// Runs a tool and returns its standard output. It returns an empty string if the tool does not
// finish within 60 s or exits with an error.
QString RunTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The page's size in points, from pdfinfo.
QSizeF PageSize_pt(const QString& pdf) {
    // Reads the "Page size: W x H pts" line that pdfinfo prints. The result is an empty size when
    // no such line is found.
    const auto match = QRegularExpression(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"))
                           .match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

QImage Rendered96(const QString& pdf) {
    const QString prefix = pdf + QStringLiteral(".page");
    // With -singlefile, pdftoppm writes the page as prefix.png, with no page number in the name.
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, prefix});
    // The result is a null image if the tool wrote no file.
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Everything on the page that is not white.
QRect InkBounds(const QImage& page) {
    QRect bounds;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y);
            // A pixel counts as ink if any of its channels is below 200, so anti-aliased
            // near-white edges are ignored. The bounds stay empty for an all-white page.
            if (qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200) bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

// Qt stores the picture as JPEG: colours are close, not exact.
bool Near(QRgb a, QRgb b) {
    // A tolerance of 40 on each channel allows for JPEG's colour shifts.
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
           std::abs(qBlue(a) - qBlue(b)) < 40;
}

// Converts millimetres to pixels at 96 dpi. For example, 10 mm gives 10 / 25.4 × 96 = 37.8, which
// rounds to 38.
int Px96(double mm) { return qRound(mm / 25.4 * 96); }

class MainFormPrint : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        // Each test writes its PDFs into this temporary folder, which is removed afterwards.
        ASSERT_TRUE(dir.isValid());
    }
    QString Pdf(const QString& name) const { return dir.filePath(name + QStringLiteral(".pdf")); }
    // An accepted print dialog that prints to the given file, on A4, with the given resolution,
    // orientation and four equal margins.
    static PrinterChoice ToPdf(const QString& file, int dpi, QPageLayout::Orientation orientation, double margin_mm) {
        PrinterChoice choice;
        choice.Accepted = true;
        choice.OutputFile = file;
        choice.Resolution_dpi = dpi;
        choice.PageSize = QPageSize::A4;
        choice.Orientation = orientation;
        choice.Margins_mm = QMarginsF(margin_mm, margin_mm, margin_mm, margin_mm);
        return choice;
    }

    QTemporaryDir dir;
};

TEST_F(MainFormPrint, PrintsThePictureAtItsScreenSizeAtTheMarginOnThePageChosen) {
    const struct {
        int dpi;
        QPageLayout::Orientation orientation;
        double margin_mm;
        QSize picture;
    } cases[] = {
        {300, QPageLayout::Portrait, 0, {640, 480}},    {300, QPageLayout::Landscape, 10, {640, 480}},
        {600, QPageLayout::Portrait, 10, {640, 480}},   {600, QPageLayout::Landscape, 0, {640, 480}},
        {1200, QPageLayout::Portrait, 0, {640, 480}},   {1200, QPageLayout::Landscape, 10, {640, 480}},
        {600, QPageLayout::Portrait, 10, {480, 640}},   {600, QPageLayout::Landscape, 10, {480, 640}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const bool landscape = c.orientation == QPageLayout::Landscape;
        SCOPED_TRACE(QStringLiteral("%1 dpi, %2, margin %3 mm, %4 x %5")
                         .arg(c.dpi)
                         .arg(QLatin1String(landscape ? "landscape" : "portrait"))
                         .arg(c.margin_mm)
                         .arg(c.picture.width())
                         .arg(c.picture.height())
                         .toStdString());
        ShowPicture(CornerPicture(c.picture.width(), c.picture.height()));
        // Each case writes its own numbered file: 1.pdf, 2.pdf, and so on.
        const QString pdf = Pdf(QString::number(++n));
        MainForm->Answers.Printers.Queue(ToPdf(pdf, c.dpi, c.orientation, c.margin_mm));
        ASSERT_TRUE(MainForm->PrintMainPicture());
        EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());

        const QSizeF page = PageSize_pt(pdf);
        // Landscape swaps the sides, so portrait A4 is 595.3 x 841.9 pt and landscape is 841.9 x
        // 595.3 pt.
        const QSizeF a4 = landscape ? QSizeF(kA4Height_mm, kA4Width_mm) : QSizeF(kA4Width_mm, kA4Height_mm);
        EXPECT_NEAR(page.width(), a4.width() / 25.4 * 72, 1);
        EXPECT_NEAR(page.height(), a4.height() / 25.4 * 72, 1);
        // pdfimages -list names the stored image's encoding.
        EXPECT_TRUE(RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).contains(QLatin1String("jpeg")));

        const QImage rendered = Rendered96(pdf);
        ASSERT_FALSE(rendered.isNull());
        const QRect ink = InkBounds(rendered);
        const int margin = Px96(c.margin_mm);
        EXPECT_NEAR(ink.left(), margin, 1);
        EXPECT_NEAR(ink.top(), margin, 1);
        // At screen size, the printed picture renders at 96 dpi with the same pixel size, whatever
        // the printer's dpi.
        EXPECT_NEAR(ink.width(), c.picture.width(), 1);
        EXPECT_NEAR(ink.height(), c.picture.height(), 1);
        // Samples 8 pixels in from the corners to stay clear of edge blur. The top-right corner
        // must be blue, since red covers only the left half.
        EXPECT_TRUE(Near(rendered.pixel(ink.topLeft() + QPoint(8, 8)), kRed));
        EXPECT_TRUE(Near(rendered.pixel(ink.bottomRight() - QPoint(8, 8)), kGreen));
        EXPECT_TRUE(Near(rendered.pixel(ink.right() - 8, ink.top() + 8), kBlue));
    }
}

TEST_F(MainFormPrint, APictureLargerThanThePageIsShrunkToThePrintableArea) {
    // 12 MP at 96 dpi would be 41.7 × 31.3 in; an A4 page would get a corner.
    ShowPicture(CornerPicture(4000, 3000));
    const QString pdf = Pdf(QStringLiteral("large"));
    MainForm->Answers.Printers.Queue(ToPdf(pdf, 300, QPageLayout::Portrait, 10));
    ASSERT_TRUE(MainForm->PrintMainPicture());

    const QImage rendered = Rendered96(pdf);
    const QRect ink = InkBounds(rendered);
    // With 10 mm on each side, the printable width is 190 mm, which is 718 px at 96 dpi.
    const int printableWidth = Px96(kA4Width_mm - 20);
    EXPECT_NEAR(ink.left(), Px96(10), 1);
    EXPECT_NEAR(ink.top(), Px96(10), 1);
    EXPECT_NEAR(ink.width(), printableWidth, 1);
    // The picture keeps its 4:3 shape, so it is about 538 px tall. The tolerance is 2 because of
    // rounding.
    EXPECT_NEAR(ink.height(), printableWidth * 3 / 4, 2);
    EXPECT_TRUE(Near(rendered.pixel(ink.topLeft() + QPoint(8, 8)), kRed));
    EXPECT_TRUE(Near(rendered.pixel(ink.bottomRight() - QPoint(8, 8)), kGreen));
}

TEST_F(MainFormPrint, PrinterSettingHoldsForEveryLaterPrint) {
    ShowPicture(CornerPicture(640, 480));
    // Printer setup sets only the landscape orientation.
    PrinterChoice setup;
    setup.Accepted = true;
    setup.Orientation = QPageLayout::Landscape;
    MainForm->Answers.Printers.Queue(setup);
    MainForm->MenuItem(QStringLiteral("PrintSet"))->trigger();

    for (const QString& name : {QStringLiteral("first"), QStringLiteral("second")}) {
        // Each print changes nothing but the output file, so landscape must carry over from the
        // setup.
        PrinterChoice print;  // the dialog's OK, keeping what is set
        print.Accepted = true;
        print.OutputFile = Pdf(name);
        MainForm->Answers.Printers.Queue(print);
        MainForm->MenuItem(QStringLiteral("PrintImage"))->trigger();
        const QSizeF page = PageSize_pt(Pdf(name));
        EXPECT_GT(page.width(), page.height()) << name.toStdString();
    }
}

TEST_F(MainFormPrint, CancelPrintsNothingFromTheMenuOrTheButton) {
    ShowPicture(CornerPicture(64, 48));
    const QString pdf = Pdf(QStringLiteral("cancelled"));
    // Sets an output file on the session printer, so a print made despite the cancel would appear
    // as this file.
    MainForm->SessionPrinter().setOutputFileName(pdf);
    // A default choice stands for the dialog's Cancel.
    MainForm->Answers.Printers.Queue({});
    MainForm->MenuItem(QStringLiteral("PrintImage"))->trigger();
    MainForm->Answers.Printers.Queue({});
    MainForm->PrinterImage_Btn->click();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());
}

TEST_F(MainFormPrint, AFileThatCannotBeWrittenIsShownAsAnErrorNamingIt) {
    ShowPicture(CornerPicture(64, 48));
    // The parent folder does not exist, so the PDF cannot be written.
    const QString pdf = dir.filePath(QStringLiteral("no such folder/picture.pdf"));
    MainForm->Answers.Printers.Queue(ToPdf(pdf, 600, QPageLayout::Portrait, 10));
    MainForm->Answers.Messages.Queue(kMsgOk);
    EXPECT_FALSE(MainForm->PrintMainPicture());
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_TRUE(MainForm->Answers.MessagesShown[0].Text.contains(pdf));
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Icon, kIconError);
}

TEST_F(MainFormPrint, ThePrintErrorIsInTheInterfaceLanguage) {
    ShowPicture(CornerPicture(64, 48));
    const QString pdf = dir.filePath(QStringLiteral("no such folder/picture.pdf"));
    for (const char* language : {"German", "Japanese"}) {
        SCOPED_TRACE(language);
        // Switches the interface language, so the error text must follow it.
        MainForm->UpdateInterface(QLatin1String(language));
        MainForm->Answers.MessagesShown.clear();
        MainForm->Answers.Printers.Queue(ToPdf(pdf, 600, QPageLayout::Portrait, 10));
        MainForm->Answers.Messages.Queue(kMsgOk);
        EXPECT_FALSE(MainForm->PrintMainPicture());
        ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
        // The expected text is the current language's message with the file path filled in.
        const QString expected = Texts().MessgeBoxData[QStringLiteral("PrintToFileFailed_MsgBox")].arg(pdf);
        // Confirms that the expected text really is a translation and not the English text.
        EXPECT_FALSE(expected.startsWith(QLatin1String("The picture")));
        EXPECT_EQ(MainForm->Answers.MessagesShown[0].Text, expected);
    }
    // Sets the language back to English for later tests.
    MainForm->UpdateInterface(QStringLiteral("English"));
}

}  // namespace
}  // namespace mivo::test
