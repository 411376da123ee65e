// Printing the main picture: the printer set-up and the print itself. One
// printer object lives for the session, so the set-up's choices hold for
// every print that follows.
#include "AppTexts.h"
#include "MainForm.h"
#include "PrintDialogs.h"
#include "PrintLayout.h"

#include <QPainter>
#include <QPrinter>

namespace mivo {

void TMainForm::PrinterDeleter::operator()(QPrinter* printer) const { delete printer; }

QPrinter& TMainForm::SessionPrinter() {
    if (!Printer) Printer.reset(new QPrinter(QPrinter::HighResolution));
    return *Printer;
}

void TMainForm::PrintSetClick() { PrintDialogs::PageSetup(Answers, this, SessionPrinter()); }

void TMainForm::PrintImageClick() { PrintMainPicture(); }

void TMainForm::PrinterImage_BtnClick() { PrintMainPicture(); }

bool TMainForm::PrintMainPicture() {
    if (PictureEmpty()) return false;
    QPrinter& printer = SessionPrinter();
    printer.setFullPage(false);  // the origin is the printable area's top-left
    if (!PrintDialogs::Print(Answers, this, printer)) return false;

    // The dialog may have changed every setting: read the page only now.
    const QImage picture = MainPicture();
    const QSize size = PrintedPictureSize(picture.size(), printer.logicalDpiX(), printer.logicalDpiY(),
                                          QSize(printer.width(), printer.height()));
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    const QString target = toFile ? printer.outputFileName() : printer.printerName();
    QPainter painter;
    bool printed = !size.isEmpty() && painter.begin(&printer);
    if (printed) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), size), picture);
        printed = painter.end();
    }
    if (!printed) {
        const QString key = toFile ? QStringLiteral("PrintToFileFailed_MsgBox") : QStringLiteral("PrintFailed_MsgBox");
        ShowErrorText(Texts().MessgeBoxData[key].arg(target));
    }
    return printed;
}

}  // namespace mivo
