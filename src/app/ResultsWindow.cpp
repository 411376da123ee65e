/*
 * Shows measurement rows in a read-only table and turns them into CSV for a file or tab-separated
 * text for the clipboard. SetRows and ApplyTexts store the rows, unit and texts, and each calls
 * Fill, which rebuilds the whole table from those stored values. Selecting exactly one row emits
 * RowSelected with its index; any other selection emits -1. Export asks for a path through the
 * file dialogs, using the owner's DialogAnswers, and writes the file through AtomicFile.
 */
#include "ResultsWindow.h"

#include "AppTexts.h"
#include "AtomicFile.h"
#include "DialogAnswers.h"
#include "FileDialogs.h"
#include "FileErrors.h"
#include "TextRecords.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

namespace mivo {

namespace {

// Language keys of the columns and shapes, in table order.
const char* const kColumnKeys[kColumnCount] = {
    "ResultsCol_Number",  "ResultsCol_Shape",         "ResultsCol_Length",   "ResultsCol_Perimeter",
    "ResultsCol_Area",    "ResultsCol_Diameter",      "ResultsCol_MinorDiameter", "ResultsCol_Angle",
    "ResultsCol_ScaleName", "ResultsCol_MmPerPixelX", "ResultsCol_MmPerPixelY", "ResultsCol_Picture",
    "ResultsCol_Time"};

}  // namespace

ResultTexts ResultTextsOf(const LanguageFile& language) {
    ResultTexts texts;
    // A key the language file leaves empty keeps the default text already in ResultTexts.
    auto take = [&](QString& into, const QString& key) {
        const QString text = language.Text(key);
        if (!text.isEmpty()) into = text;
    };
    for (int c = 0; c < kColumnCount; ++c) take(texts.headers[c], QLatin1String(kColumnKeys[c]));
    // Shapes start at index 1, so index 0 gets no language key and keeps its default.
    for (int s = 1; s < texts.shapes.size(); ++s) take(texts.shapes[s], QStringLiteral("ResultsShape_%1").arg(s));
    take(texts.live, QStringLiteral("ResultsLive"));
    return texts;
}

TResultsWindow::TResultsWindow(QWidget* parent, DialogAnswers& answers)
    : QWidget(parent, Qt::Tool), answers_(answers) {
    setObjectName(QStringLiteral("ResultsWindow"));
    resize(900, 300);
    ResultsGrid = new QTableWidget(0, kColumnCount, this);
    ResultsGrid->setObjectName(QStringLiteral("ResultsGrid"));
    ResultsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ResultsGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ResultsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultsGrid->verticalHeader()->hide();
    ExportBtn = new QPushButton(QStringLiteral("Export CSV..."), this);
    ExportBtn->setObjectName(QStringLiteral("ExportBtn"));
    CopyBtn = new QPushButton(QStringLiteral("Copy"), this);
    CopyBtn->setObjectName(QStringLiteral("CopyBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CopyBtn);
    buttons->addWidget(ExportBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ResultsGrid);
    layout->addLayout(buttons);
    connect(ExportBtn, &QPushButton::clicked, this, &TResultsWindow::ExportClick);
    connect(CopyBtn, &QPushButton::clicked, this, &TResultsWindow::CopySelected);
    connect(ResultsGrid, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetSelectionRange> ranges = ResultsGrid->selectedRanges();
        // Only a single range spanning one row gives that row; ctrl-clicking rows 2 and 5 makes
        // two ranges and sends -1.
        emit RowSelected(ranges.size() == 1 && ranges[0].rowCount() == 1 ? ranges[0].topRow() : -1);
    });
    Fill();
}

void TResultsWindow::ApplyTexts(const ResultTexts& texts, const QString& title, const QString& exportCaption,
                                const QString& copyCaption) {
    texts_ = texts;
    setWindowTitle(title);
    ExportBtn->setText(exportCaption);
    CopyBtn->setText(copyCaption);
    Fill();
}

void TResultsWindow::SetRows(std::vector<ResultRow> rows, LengthUnit unit) {
    rows_ = std::move(rows);
    unit_ = unit;
    Fill();
}

void TResultsWindow::Fill() {
    // New rows start unselected: the owner drops the highlight with them.
    const QSignalBlocker quiet(ResultsGrid);
    // With the grid's signals blocked, clearing and refilling emit no itemSelectionChanged, so no
    // RowSelected goes out during the rebuild.
    ResultsGrid->clearSelection();
    QStringList headers;
    for (int c = 0; c < kColumnCount; ++c) headers << HeaderText(c, texts_, unit_);
    ResultsGrid->setHorizontalHeaderLabels(headers);
    ResultsGrid->setRowCount(int(rows_.size()));
    // Only the first character of the locale's decimal point is used, for example ',' in many
    // European locales.
    const QChar point = QLocale().decimalPoint().front();
    for (int r = 0; r < int(rows_.size()); ++r) {
        for (int c = 0; c < kColumnCount; ++c) {
            auto* item = new QTableWidgetItem(CellText(rows_[r], c, texts_, unit_, point));
            // Text columns stay left-aligned; numeric columns are right-aligned.
            if (c != kColShape && c != kColScaleName && c != kColPicture && c != kColTime)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            ResultsGrid->setItem(r, c, item);
        }
    }
    ResultsGrid->resizeColumnsToContents();
}

bool TResultsWindow::ExportCsv(const QString& path, QString* error) const {
    const QByteArray csv = ResultsCsv(rows_, texts_, unit_);
    AtomicFile file(path);
    // Each step runs only when the one before it succeeded; ErrorString then gives the reason for
    // the message.
    if (file.Open() && file.Write(csv.constData(), csv.size()) && file.Commit()) return true;
    if (error)
        *error = CurrentLanguage()
                     .Text(QStringLiteral("ResultsNotWritten_MsgBox"))
                     .arg(QLatin1Char('"') + file_errors::Shown(path) + QLatin1Char('"'), file.ErrorString());
    return false;
}

QString TResultsWindow::SelectedText() const {
    std::vector<ResultRow> chosen;
    std::set<int> selected;
    // A set holds the selected rows, so overlapping ranges count each row once and rows come out
    // in table order.
    for (const QTableWidgetSelectionRange& r : ResultsGrid->selectedRanges())
        for (int row = r.topRow(); row <= r.bottomRow(); ++row) selected.insert(row);
    for (int row = 0; row < int(rows_.size()); ++row)
        if (selected.empty() || selected.count(row)) chosen.push_back(rows_[row]);
    return ResultsTsv(chosen, texts_, unit_, QLocale().decimalPoint().front());
}

void TResultsWindow::CopySelected() const { QGuiApplication::clipboard()->setText(SelectedText()); }

void TResultsWindow::ExportClick() {
    // The suggested name carries the current time to the second, so successive exports get
    // different names.
    const QString name = QStringLiteral("Results_") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
                         QStringLiteral(".csv");
    const FileChoice choice = FileDialogs::SaveCsv(answers_, this, ExportFolder, name);
    // An empty path ends the export without a message.
    if (choice.Path.isEmpty()) return;
    QString error;
    // A failed export is reported only when the owner has set ShowError.
    if (!ExportCsv(choice.Path, &error) && ShowError) ShowError(error);
}

}  // namespace mivo
