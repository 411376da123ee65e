#include "PrintDialogs.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace mivo {

std::deque<PrinterChoice> PrintDialogs::answers_;

bool PrintDialogs::TakeQueued(QPrinter& printer, bool& accepted) {
    if (answers_.empty()) return false;
    const PrinterChoice choice = answers_.front();
    answers_.pop_front();
    accepted = choice.Accepted;
    if (!accepted) return true;
    if (!choice.OutputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.OutputFile);
    }
    if (choice.Resolution_dpi > 0) printer.setResolution(choice.Resolution_dpi);
    if (choice.PageSize) printer.setPageSize(QPageSize(*choice.PageSize));
    if (choice.Orientation) printer.setPageOrientation(*choice.Orientation);
    if (choice.Margins_mm) printer.setPageMargins(*choice.Margins_mm, QPageLayout::Millimeter);
    return true;
}

bool PrintDialogs::Print(QWidget* parent, QPrinter& printer) {
    bool accepted = false;
    if (TakeQueued(printer, accepted)) return accepted;
    QPrintDialog dialog(&printer, parent);
    // One picture on one page: page ranges and "selection" mean nothing here.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    return dialog.exec() == QDialog::Accepted;
}

bool PrintDialogs::PageSetup(QWidget* parent, QPrinter& printer) {
    bool accepted = false;
    if (TakeQueued(printer, accepted)) return accepted;
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace mivo
