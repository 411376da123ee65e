/*
 * Builds the time-lapse dialog, which edits a TimeLapsePlan: the capture interval, either a
 * picture count or a duration, JPEG or BMP, and an optional video with its rate. The constructor
 * lays out the widgets, fills them from the starting plan and connects every control's change
 * signal to Refresh. Refresh rebuilds the plan through Plan(), runs CheckTimeLapsePlan on it and
 * disables Start while that returns a reason. Ask returns a queued answer from DialogAnswers when
 * there is one, else runs the dialog modally. Times are kept in milliseconds in the plan and shown
 * in seconds, minutes or hours.
 */
#include "TimeLapseDialog.h"

#include "AppTexts.h"
#include "DialogAnswers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace mivo {


namespace {
// Looks the key up in the current language's text table.
QString Text(const char* key) { return CurrentLanguage().Text(QLatin1String(key)); }

// Milliseconds per unit, indexed like the items UnitBox adds (seconds, minutes, hours); ShowTime
// and ReadTime depend on that order matching.
constexpr qint64 kUnit_ms[] = {1000, 60 * 1000, 3600 * 1000};

QComboBox* UnitBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->addItems({Text("TimeLapseSeconds_Txt"), Text("TimeLapseMinutes_Txt"), Text("TimeLapseHours_Txt")});
    return box;
}
// A time in the largest unit that shows it whole.
void ShowTime(QDoubleSpinBox* value, QComboBox* unit, qint64 ms) {
    // Starts at hours and steps down while the unit does not divide the time exactly; seconds are
    // taken whatever is left. Example: 7200000 ms gives 2 hours, 90000 ms gives 90 seconds, and
    // 1500 ms gives 1.5 seconds.
    int u = 2;
    while (u > 0 && ms % kUnit_ms[u] != 0) --u;
    unit->setCurrentIndex(u);
    value->setValue(double(ms) / kUnit_ms[u]);
}
qint64 ReadTime(const QDoubleSpinBox* value, const QComboBox* unit) {
    // Rounds to the nearest millisecond: 1.5 minutes gives 90000.
    return std::llround(value->value() * kUnit_ms[unit->currentIndex()]);
}
}  // namespace

TTimeLapseDlg::TTimeLapseDlg(QWidget* parent, const TimeLapsePlan& start, const QString& bmpFolder,
                             const QString& jpgFolder)
    : QDialog(parent), bmpFolder_(bmpFolder), jpgFolder_(jpgFolder) {
    setObjectName(QStringLiteral("TimeLapseDlg"));
    setWindowTitle(Text("TimeLapseTitle_Dlg"));
    auto* form = new QFormLayout;

    Interval = new QDoubleSpinBox(this);
    Interval->setDecimals(1);
    // The range bounds the number in whichever unit is chosen, not the milliseconds;
    // CheckTimeLapsePlan judges the resulting plan.
    Interval->setRange(0.5, 86400);
    IntervalUnit = UnitBox(this);
    auto* intervalRow = new QHBoxLayout;
    intervalRow->addWidget(Interval);
    intervalRow->addWidget(IntervalUnit);
    form->addRow(Text("TimeLapseInterval_Lab"), intervalRow);

    ByCount = new QRadioButton(Text("TimeLapseCount_RB"), this);
    Count = new QSpinBox(this);
    Count->setRange(1, kMaxLapsePictures);
    form->addRow(ByCount, Count);
    ByDuration = new QRadioButton(Text("TimeLapseDuration_RB"), this);
    Duration = new QDoubleSpinBox(this);
    Duration->setDecimals(1);
    Duration->setRange(0.5, 100000);
    DurationUnit = UnitBox(this);
    auto* durationRow = new QHBoxLayout;
    durationRow->addWidget(Duration);
    durationRow->addWidget(DurationUnit);
    form->addRow(ByDuration, durationRow);

    Kind = new QComboBox(this);
    // Index 1 maps to Bmp and any other index to Jpg, both here and in Plan().
    Kind->addItems({QStringLiteral("JPEG (*.jpg)"), QStringLiteral("BMP (*.bmp)")});
    form->addRow(Text("TimeLapseFormat_Lab"), Kind);
    MakeVideo = new QCheckBox(Text("TimeLapseVideo_CB"), this);
    VideoRate = new QDoubleSpinBox(this);
    VideoRate->setDecimals(1);
    VideoRate->setRange(kMinLapseVideoRate, kMaxLapseVideoRate);
    form->addRow(MakeVideo, VideoRate);

    Folder = new QLabel(this);
    Folder->setWordWrap(true);
    Problem = new QLabel(this);
    Problem->setWordWrap(true);
    Problem->setStyleSheet(QStringLiteral("color: #b00000"));
    StartBtn = new QPushButton(Text("TimeLapseStart_Btn"), this);
    StartBtn->setDefault(true);
    CancelBtn = new QPushButton(Texts().DialogButtonData[QStringLiteral("CancelBtn_Dlg")], this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(StartBtn);
    buttons->addWidget(CancelBtn);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addWidget(Folder);
    all->addWidget(Problem);
    all->addLayout(buttons);

    ShowTime(Interval, IntervalUnit, start.Interval_ms);
    // A positive count selects count mode; otherwise duration mode. The unused field still gets a
    // value (10 pictures, one hour), so switching modes shows a usable number.
    ByCount->setChecked(start.Count > 0);
    ByDuration->setChecked(start.Count <= 0);
    Count->setValue(start.Count > 0 ? start.Count : 10);
    ShowTime(Duration, DurationUnit, start.Duration_ms > 0 ? start.Duration_ms : 3600 * 1000);
    Kind->setCurrentIndex(start.Type == PictureType::Bmp ? 1 : 0);
    MakeVideo->setChecked(start.MakeVideo);
    VideoRate->setValue(start.VideoRate);

    // Each of these edits re-runs Refresh, so the Start button and the problem text follow every
    // change.
    for (QObject* changes : {static_cast<QObject*>(Interval), static_cast<QObject*>(Duration),
                             static_cast<QObject*>(VideoRate)})
        connect(static_cast<QDoubleSpinBox*>(changes), &QDoubleSpinBox::valueChanged, this, &TTimeLapseDlg::Refresh);
    for (QComboBox* box : {IntervalUnit, DurationUnit, Kind})
        connect(box, &QComboBox::currentIndexChanged, this, &TTimeLapseDlg::Refresh);
    connect(Count, &QSpinBox::valueChanged, this, &TTimeLapseDlg::Refresh);
    // Only ByCount is connected: the two radio buttons share a parent and are auto-exclusive, so
    // checking ByDuration also toggles ByCount.
    connect(ByCount, &QRadioButton::toggled, this, &TTimeLapseDlg::Refresh);
    connect(MakeVideo, &QCheckBox::toggled, this, &TTimeLapseDlg::Refresh);
    connect(StartBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The values above were set before the connections existed, so this call sets the enabled
    // states and the problem text before the dialog is first shown.
    Refresh();
}

// Exactly one of Count and Duration_ms is non-zero: 0 marks the mode not chosen. The count's
// minimum is 1, and the smallest duration, 0.5 seconds, rounds to 500 ms. VideoFolder is not set
// here.
TimeLapsePlan TTimeLapseDlg::Plan() const {
    TimeLapsePlan plan;
    plan.Interval_ms = ReadTime(Interval, IntervalUnit);
    plan.Count = ByCount->isChecked() ? Count->value() : 0;
    plan.Duration_ms = ByCount->isChecked() ? 0 : ReadTime(Duration, DurationUnit);
    plan.Type = Kind->currentIndex() == 1 ? PictureType::Bmp : PictureType::Jpg;
    plan.PictureFolder = plan.Type == PictureType::Bmp ? bmpFolder_ : jpgFolder_;
    plan.MakeVideo = MakeVideo->isChecked();
    plan.VideoRate = VideoRate->value();
    return plan;
}

void TTimeLapseDlg::Refresh() {
    Count->setEnabled(ByCount->isChecked());
    Duration->setEnabled(!ByCount->isChecked());
    DurationUnit->setEnabled(!ByCount->isChecked());
    VideoRate->setEnabled(MakeVideo->isChecked());
    TimeLapsePlan plan = Plan();
    plan.VideoFolder = plan.PictureFolder;  // the caller's video folder is checked when it starts
    Folder->setText(Text("TimeLapseFolder_Lab").arg(QDir::toNativeSeparators(plan.PictureFolder)));
    const QString why = CheckTimeLapsePlan(plan);
    // The check returns a language key, which is translated for display; an empty key hides the
    // label and enables Start.
    Problem->setText(why.isEmpty() ? QString() : CurrentLanguage().Text(why));
    Problem->setVisible(!why.isEmpty());
    StartBtn->setEnabled(why.isEmpty());
}

std::optional<TimeLapsePlan> TTimeLapseDlg::Ask(DialogAnswers& answers, QWidget* parent, const TimeLapsePlan& start,
                                                const QString& bmpFolder, const QString& jpgFolder) {
    // A queued answer is returned without building the dialog, so a test needs no person to click.
    if (auto answer = answers.TimeLapses.Take()) return *answer;
    TTimeLapseDlg dialog(parent, start, bmpFolder, jpgFolder);
    // Any result other than Accepted, including closing the window, gives no plan.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Plan();
}

}  // namespace mivo
