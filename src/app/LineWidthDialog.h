#pragma once
// The line style dialog of the editor's drawing tools: eight sample lines,
// a radio button beside each, OK and Cancel. It keeps its checked row between
// uses. Test seam as in ColorDialogs: a queued answer (a row, or nothing for
// Cancel) is taken instead of waiting for a person.
#include <QDialog>
#include <array>
#include <deque>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace mivo {

class TLineWidthDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLineWidthDlg(QWidget* parent);
    // The row of kLineStyleRows chosen, or nothing when cancelled.
    static std::optional<int> Choose(QWidget* parent);

    static void QueueAnswer(std::optional<int> row) { answers_.push_back(row); }
    static void ResetSeam() { answers_.clear(); }

    QLabel* Samples;
    std::array<QRadioButton*, 8> RadioButtons{};
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    static std::deque<std::optional<int>> answers_;
    static int checked_;  // kept between uses
};

}  // namespace mivo
