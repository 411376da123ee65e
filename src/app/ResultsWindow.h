#pragma once
// The results table window (Tools menu): one row per measurement shown,
// following undo, redo and clearing; selecting a row highlights its shape;
// Export writes the table as CSV, Copy puts the selected rows on the
// clipboard as tab-separated text. The rows come from the main window.
#include "MeasureResults.h"

#include <QWidget>

#include <vector>

class QPushButton;
class QTableWidget;

namespace mivo {

struct DialogAnswers;
struct LanguageFile;

// The table's texts from the language file (English where it has none).
ResultTexts ResultTextsOf(const LanguageFile& language);

class TResultsWindow : public QWidget {
    Q_OBJECT
public:
    // Its export dialog takes its answers from `answers` (the owner's).
    TResultsWindow(QWidget* parent, DialogAnswers& answers);

    // The rows in the unit shown, none selected.
    void SetRows(std::vector<ResultRow> rows, LengthUnit unit);
    const std::vector<ResultRow>& Rows() const { return rows_; }
    // The captions in the language in force.
    void ApplyTexts(const ResultTexts& texts, const QString& title, const QString& exportCaption,
                    const QString& copyCaption);

    // Writes the whole table to the file (whole or nothing); false with a
    // text naming the file when it could not be written.
    bool ExportCsv(const QString& path, QString* error) const;
    // The selected rows (all when none is selected) as tab-separated text,
    // numbers with the decimal separator of the user's locale.
    QString SelectedText() const;
    void CopySelected() const;

    QTableWidget* ResultsGrid = nullptr;
    QPushButton* ExportBtn = nullptr;
    QPushButton* CopyBtn = nullptr;
    // Where Export starts and what it tells on failure (set by the owner).
    QString ExportFolder;
    std::function<void(const QString&)> ShowError;

signals:
    // The selected row (0-based) or -1.
    void RowSelected(int row);

private:
    DialogAnswers& answers_;
    void ExportClick();
    void Fill();

    std::vector<ResultRow> rows_;
    LengthUnit unit_ = LengthUnit::Millimetre;
    ResultTexts texts_;
};

}  // namespace mivo
