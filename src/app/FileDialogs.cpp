/*
 * Gathers the main window's file dialogs. Each first takes a queued FileChoice from answers and
 * otherwise runs a Qt file dialog. Picture dialogs report 1 for BMP and 2 for JPEG from the filter
 * chosen, video and CSV dialogs report 0, and a cancel gives an empty Path.
 */
#include "FileDialogs.h"
#include "DialogAnswers.h"

#include <QFileDialog>

namespace mivo {

namespace {
// The chosen type is found by comparing the selected filter with these texts, so each one must
// stay the same text that is given to the dialog.
const QString kBmpFilter = QStringLiteral("Bitmaps (*.bmp)");
const QString kJpgFilter = QStringLiteral("JPEG Image File (*.jpg)");
const QString kAviFilter = QStringLiteral("Audio Video Interleave  (*.avi)");

// With an empty default name the dialog opens at the folder itself.
QString Joined(const QString& folder, const QString& name) {
    return name.isEmpty() ? folder : folder + QLatin1Char('/') + name;
}
}  // namespace

FileChoice FileDialogs::SavePicture(DialogAnswers& answers, QWidget* parent, const QString& folder,
                                    const QString& defaultName, int type,
                                    const std::function<void(int)>& typeChanged) {
    if (auto answer = answers.Files.Take()) return *answer;
    // The directory argument carries folder and file name together, so the default name is already
    // filled in.
    QFileDialog dialog(parent, QString(), Joined(folder, defaultName), kBmpFilter + QStringLiteral(";;") + kJpgFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Any type other than 2 starts on the BMP filter.
    dialog.selectNameFilter(type == 2 ? kJpgFilter : kBmpFilter);
    dialog.setDefaultSuffix(type == 2 ? QStringLiteral("jpg") : QStringLiteral("bmp"));
    // Keeps the default suffix in step with the filter: typing "shot" under the JPEG filter saves
    // "shot.jpg".
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const int chosen = filter == kJpgFilter ? 2 : 1;
        dialog.setDefaultSuffix(chosen == 2 ? QStringLiteral("jpg") : QStringLiteral("bmp"));
        if (typeChanged) typeChanged(chosen);
    });
    // A cancel returns the default FileChoice: empty Path, Type 1.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return {dialog.selectedFiles().first(), dialog.selectedNameFilter() == kJpgFilter ? 2 : 1};
}

FileChoice FileDialogs::OpenPicture(DialogAnswers& answers, QWidget* parent, const QString& folder, int type) {
    if (auto answer = answers.Files.Take()) return *answer;
    QString filter = type == 2 ? kJpgFilter : kBmpFilter;
    // filter goes in as the preselected filter and comes back as the one chosen.
    const QString path = QFileDialog::getOpenFileName(parent, QString(), folder,
                                                      kBmpFilter + QStringLiteral(";;") + kJpgFilter, &filter);
    if (path.isEmpty()) return {};
    return {path, filter == kJpgFilter ? 2 : 1};
}

FileChoice FileDialogs::SaveVideo(DialogAnswers& answers, QWidget* parent, const QString& folder,
                                  const QString& defaultName) {
    if (auto answer = answers.Files.Take()) return *answer;
    QFileDialog dialog(parent, QString(), Joined(folder, defaultName), kAviFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("avi"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // Type 0: the video and CSV dialogs have no picture type (a cancel still gives Type 1).
    return {dialog.selectedFiles().first(), 0};
}

FileChoice FileDialogs::SaveCsv(DialogAnswers& answers, QWidget* parent, const QString& folder,
                                const QString& defaultName) {
    if (auto answer = answers.Files.Take()) return *answer;
    QFileDialog dialog(parent, QString(), Joined(folder, defaultName), QStringLiteral("CSV (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return {dialog.selectedFiles().first(), 0};
}

FileChoice FileDialogs::OpenVideo(DialogAnswers& answers, QWidget* parent, const QString& folder) {
    if (auto answer = answers.Files.Take()) return *answer;
    // getOpenFileName returns an empty text on cancel, so Path is empty with Type 0.
    return {QFileDialog::getOpenFileName(parent, QString(), folder, kAviFilter), 0};
}

}  // namespace mivo
