#pragma once
// The file dialogs of the main window, in one place, with a test seam: while
// answers are queued, a dialog returns the next one instead of waiting for a
// person.
#include <QString>
#include <deque>
#include <functional>

class QWidget;

namespace mivo {

struct FileChoice {
    QString Path;  // empty when cancelled
    int Type = 1;  // picture dialogs: 1 BMP, 2 JPEG (the chosen filter)
};

class FileDialogs {
public:
    // Save a picture: filters BMP and JPEG, starting with `type`; asks before
    // overwriting. `typeChanged` is told when the user switches the filter.
    static FileChoice SavePicture(QWidget* parent, const QString& folder, const QString& defaultName, int type,
                                  const std::function<void(int)>& typeChanged);
    static FileChoice OpenPicture(QWidget* parent, const QString& folder, int type);
    static FileChoice SaveVideo(QWidget* parent, const QString& folder, const QString& defaultName);
    static FileChoice OpenVideo(QWidget* parent, const QString& folder);
    // Save the results table: a CSV file.
    static FileChoice SaveCsv(QWidget* parent, const QString& folder, const QString& defaultName);

    static void QueueAnswer(const FileChoice& answer) { answers_.push_back(answer); }
    static void ResetSeam() { answers_.clear(); }

private:
    static bool TakeQueued(FileChoice& choice);
    static std::deque<FileChoice> answers_;
};

}  // namespace mivo
