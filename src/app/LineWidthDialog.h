#pragma once
// The line style dialog of the editor's drawing tools: eight sample lines,
// a radio button beside each, OK and Cancel. Its owner keeps the checked row
// between uses. As in ColorDialogs, an answer held in `answers` (a row, or
// nothing for Cancel) is taken instead of waiting for a person.
#include <QDialog>
#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace mivo {

struct DialogAnswers;

class TLineWidthDlg : public QDialog {
    Q_OBJECT
public:
    // Shown with `checkedRow` checked.
    TLineWidthDlg(QWidget* parent, int checkedRow);
    // The row of kLineStyleRows chosen, or nothing when cancelled; a row
    // chosen becomes `checkedRow` (kStartLineRow at first).
    static std::optional<int> Choose(DialogAnswers& answers, QWidget* parent, int& checkedRow);

    QLabel* Samples;
    std::array<QRadioButton*, 8> RadioButtons{};
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

}  // namespace mivo
