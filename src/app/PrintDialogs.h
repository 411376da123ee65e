#pragma once
// The print and page set-up dialogs of the main window, in one place. While
// `answers` holds a printer answer, a dialog sets the printer up as the answer
// says and returns it instead of waiting for a person.
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <optional>

class QPrinter;
class QWidget;

namespace mivo {

struct DialogAnswers;

// A queued answer: Cancel, or OK with the settings the person would have
// chosen. Settings left empty stay as the printer has them.
struct PrinterChoice {
    bool Accepted = false;
    QString OutputFile;  // a PDF file; empty keeps the printer's destination
    int Resolution_dpi = 0;
    std::optional<QPageSize::PageSizeId> PageSize;
    std::optional<QPageLayout::Orientation> Orientation;
    std::optional<QMarginsF> Margins_mm;
};

class PrintDialogs {
public:
    // The print dialog on `printer`; true when the user chose to print.
    static bool Print(DialogAnswers& answers, QWidget* parent, QPrinter& printer);
    // The page set-up dialog on `printer`; its choices stay in the printer.
    static bool PageSetup(DialogAnswers& answers, QWidget* parent, QPrinter& printer);

private:
    // True when an answer was queued; `accepted` then holds it, applied.
    static bool TakeQueued(DialogAnswers& answers, QPrinter& printer, bool& accepted);
};

}  // namespace mivo
