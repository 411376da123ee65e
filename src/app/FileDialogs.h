#pragma once
// The file dialogs of the main window, in one place. While `answers` holds a
// file answer, a dialog returns it instead of waiting for a person.
#include <QString>
#include <functional>

class QWidget;

namespace mivo {

struct DialogAnswers;

struct FileChoice {
    QString Path;  // empty when cancelled
    int Type = 1;  // picture dialogs: 1 BMP, 2 JPEG (the chosen filter)
};

class FileDialogs {
public:
    // Save a picture: filters BMP and JPEG, starting with `type`; asks before
    // overwriting. `typeChanged` is told when the user switches the filter.
    static FileChoice SavePicture(DialogAnswers& answers, QWidget* parent, const QString& folder,
                                  const QString& defaultName, int type, const std::function<void(int)>& typeChanged);
    static FileChoice OpenPicture(DialogAnswers& answers, QWidget* parent, const QString& folder, int type);
    static FileChoice SaveVideo(DialogAnswers& answers, QWidget* parent, const QString& folder,
                                const QString& defaultName);
    static FileChoice OpenVideo(DialogAnswers& answers, QWidget* parent, const QString& folder);
    // Save the results table: a CSV file.
    static FileChoice SaveCsv(DialogAnswers& answers, QWidget* parent, const QString& folder,
                              const QString& defaultName);
};

}  // namespace mivo
