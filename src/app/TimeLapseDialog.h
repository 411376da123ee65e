#pragma once
// The time-lapse dialog (Tools menu): the interval, a number of pictures or
// a duration, JPEG or BMP, and whether an AVI is assembled at the end and at
// what rate. It starts from the last plan and returns the new one.
// Test seam as in the other dialogs: a queued answer (a plan, or nothing for
// Cancel) is taken instead of waiting for a person.
#include "TimeLapse.h"

#include <QDialog>

#include <deque>
#include <optional>

namespace mivo {
struct DialogAnswers;
}
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace mivo {

class TTimeLapseDlg : public QDialog {
    Q_OBJECT
public:
    // `folders` gives the picture folder of each kind (the list folders).
    TTimeLapseDlg(QWidget* parent, const TimeLapsePlan& start, const QString& bmpFolder, const QString& jpgFolder);
    // The plan the user started, or nothing when cancelled. The folders are
    // filled in by the caller's choice of kind.
    static std::optional<TimeLapsePlan> Ask(DialogAnswers& answers, QWidget* parent, const TimeLapsePlan& start, const QString& bmpFolder,
                                            const QString& jpgFolder);
    TimeLapsePlan Plan() const;

    QDoubleSpinBox* Interval;
    QComboBox* IntervalUnit;
    QRadioButton* ByCount;
    QSpinBox* Count;
    QRadioButton* ByDuration;
    QDoubleSpinBox* Duration;
    QComboBox* DurationUnit;
    QComboBox* Kind;
    QCheckBox* MakeVideo;
    QDoubleSpinBox* VideoRate;
    QLabel* Folder;
    QLabel* Problem;
    QPushButton* StartBtn;
    QPushButton* CancelBtn;

private:
    void Refresh();
    QString bmpFolder_, jpgFolder_;
};

}  // namespace mivo
