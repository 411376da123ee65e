/*
 * Runs the Qt print and page set-up dialogs on the caller's QPrinter. Before either dialog opens,
 * a queued PrinterChoice is taken from the answers and applied in its place. Both entry points
 * share TakeQueued, so a queued answer is used up by whichever dialog comes first.
 */
#include "PrintDialogs.h"
#include "DialogAnswers.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace mivo {

bool PrintDialogs::TakeQueued(DialogAnswers& answers, QPrinter& printer, bool& accepted) {
    const auto answer = answers.Printers.Take();
    if (!answer) return false;
    const PrinterChoice& choice = *answer;
    accepted = choice.Accepted;
    // A queued Cancel leaves the printer unchanged.
    if (!accepted) return true;
    if (!choice.OutputFile.isEmpty()) {
        // A file name turns the output into a PDF file at that path.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.OutputFile);
    }
    // A resolution of zero or less keeps the printer's own, and each optional setting is applied
    // only when it holds a value.
    if (choice.Resolution_dpi > 0) printer.setResolution(choice.Resolution_dpi);
    if (choice.PageSize) printer.setPageSize(QPageSize(*choice.PageSize));
    if (choice.Orientation) printer.setPageOrientation(*choice.Orientation);
    if (choice.Margins_mm) printer.setPageMargins(*choice.Margins_mm, QPageLayout::Millimeter);
    return true;
}

bool PrintDialogs::Print(DialogAnswers& answers, QWidget* parent, QPrinter& printer) {
    bool accepted = false;
    if (TakeQueued(answers, printer, accepted)) return accepted;
    QPrintDialog dialog(&printer, parent);
    // One picture on one page: page ranges and "selection" mean nothing here.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    return dialog.exec() == QDialog::Accepted;
}

bool PrintDialogs::PageSetup(DialogAnswers& answers, QWidget* parent, QPrinter& printer) {
    bool accepted = false;
    if (TakeQueued(answers, printer, accepted)) return accepted;
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace mivo
