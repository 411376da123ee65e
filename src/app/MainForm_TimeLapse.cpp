// Tools > Time-lapse: the dialog, the series on the connected camera, the
// panel that tells how far it is, and its end (video, messages).
#include "AppTexts.h"
#include "DiskSpaceWatch.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "TimeLapseDialog.h"
#include "VideoCameraDS.h"

#include <QAction>
#include <QDir>
#include <chrono>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace mivo {

namespace {
// How often the series looks at the clock: well under the shortest interval.
constexpr int kLapsePoll_ms = 100;
// How long "resumed" and "finished" stay on the panel.
constexpr qint64 kLapseNotice_ms = 5000;

// Looks the key up in the current language file.
QString Text(const char* key) { return CurrentLanguage().Text(QLatin1String(key)); }

// "m:ss" or "h:mm:ss".
QString Remaining(qint64 ms) {
    // Rounds up to whole seconds after clamping negatives to zero: 1 ms shows 0:01, 61000 ms gives
    // 61 s and "1:01", and 3600000 ms reaches the long form "1:00:00".
    const qint64 s = (std::max<qint64>(ms, 0) + 999) / 1000;
    if (s < 3600) return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3").arg(s / 3600).arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The series' clock: the steady clock in milliseconds, never going back.
qint64 LapseClock() {
    using namespace std::chrono;
    // A steady clock is not moved when the wall clock is changed, so intervals and the "resumed"
    // notice cannot jump.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
// Above the gallery's tabs, at the right: over the edge of the picture,
// clear of the gallery's buttons; at the window's foot when the gallery is
// hidden.
void PlacePanel(QWidget* window, QWidget* panel, QWidget* gallery) {
    // Sized to its current text first, so the width and height used below are up to date.
    panel->adjustSize();
    int bottom = window->height() - 8;
    // With the gallery shown, the bottom edge sits 4 pixels above the gallery's top in window
    // coordinates; otherwise 8 pixels above the window's foot. The right edge is always 8 pixels
    // in from the window's.
    if (gallery->isVisible()) bottom = gallery->mapTo(window, QPoint(0, 0)).y() - 4;
    panel->move(window->width() - panel->width() - 8, bottom - panel->height());
    panel->raise();
}
}  // namespace

// Built once, on the first StartTimeLapse. The timer drives PollTimeLapse every kLapsePoll_ms
// while a series runs; the stop button ends it through StopTimeLapse.
void TMainForm::BuildTimeLapsePanel() {
    LapsePanel = new QFrame(this);
    LapsePanel->setObjectName(QStringLiteral("TimeLapsePanel"));
    LapsePanel->setFrameShape(QFrame::StyledPanel);
    LapsePanel->setAutoFillBackground(true);
    LapseLabel = new QLabel(LapsePanel);
    LapseLabel->setObjectName(QStringLiteral("TimeLapseLabel"));
    LapseStopBtn = new QPushButton(LapsePanel);
    LapseStopBtn->setObjectName(QStringLiteral("TimeLapseStop"));
    auto* row = new QHBoxLayout(LapsePanel);
    row->setContentsMargins(8, 4, 4, 4);
    row->addWidget(LapseLabel);
    row->addWidget(LapseStopBtn);
    LapsePanel->hide();
    LapseTimer = new QTimer(this);
    LapseTimer->setInterval(kLapsePoll_ms);
    connect(LapseTimer, &QTimer::timeout, this, &TMainForm::PollTimeLapse);
    connect(LapseStopBtn, &QPushButton::clicked, this, &TMainForm::StopTimeLapse);
}

void TMainForm::TimeLapseClick() {
    if (TimeLapseActive()) return;
    if (!State.CameraConnected) {
        MessageBoxDlg->Show(Text("TimeLapseNoCamera_MsgBox"), Texts().MessgeBoxData[QStringLiteral("AttentionTitle_MsgBox")],
                            kMsgOkOnly, kIconAttention);
        return;
    }
    // The dialog starts from the last plan, which is remembered even if the start below fails.
    const auto plan = TTimeLapseDlg::Ask(Answers, this, LastLapsePlan, CurrentListPath[kListBmp], CurrentListPath[kListJpg]);
    if (!plan) return;
    LastLapsePlan = *plan;
    StartTimeLapse(*plan);
}

bool TMainForm::StartTimeLapse(TimeLapsePlan plan) {
    if (!LapsePanel) BuildTimeLapsePanel();
    // Folders and JPEG quality come from the current list paths and the camera component, whatever
    // the plan held.
    plan.PictureFolder = CurrentListPath[plan.Type == PictureType::Bmp ? kListBmp : kListJpg];
    plan.VideoFolder = CurrentListPath[kListAvi];
    plan.JpegQuality = VideoCameraDS1->JpegQuality;
    QDir().mkpath(plan.PictureFolder);
    if (plan.MakeVideo) QDir().mkpath(plan.VideoFolder);
    // A refusal goes to the LapseEnded callback when one is set, instead of a message box, and
    // makes StartTimeLapse return false.
    auto refuse = [&](const QString& why) {
        if (LapseEnded) LapseEnded(false, why);
        else MessageBoxDlg->Show(why, Texts().MessgeBoxData[QStringLiteral("ErrorTitle_MsgBox")], kMsgOkOnly, kIconError);
        return false;
    };
    if (TimeLapseActive()) return false;
    if (!State.CameraConnected) return refuse(Text("TimeLapseNoCamera_MsgBox"));
    // CheckTimeLapsePlan returns a language key, not text; it is translated here.
    if (const QString why = CheckTimeLapsePlan(plan); !why.isEmpty()) return refuse(CurrentLanguage().Text(why));
    Lapse = std::make_unique<TimeLapse>(LapseClock, [] { return QDateTime::currentDateTime(); },
                                        [this](const QString& folder) {
                                            // The recordings' free-space source, when one is set.
                                            const auto& source = VideoCameraDS1->Session().FreeSpaceSource;
                                            // When the session has a free-space source, it
                                            // replaces the disk query for the series as it does
                                            // for recordings.
                                            return source ? source(folder) : FreeDiskSpace_bytes(folder);
                                        });
    // Each picture records the scale in use, as a snapshot does.
    Lapse->RecordScale([this](const QSize& picture) { return ScaleInUse(picture); });
    // A plan the series will not start is told as a bad count.
    if (!Lapse->Start(plan)) return refuse(Text("TimeLapseBadCount_Txt"));
    // -1 means no "resumed" notice is pending; the reconnect try is armed again for this series.
    lapseResumedAt_ = -1;
    lapseReconnectTried_ = false;
    LapseStopBtn->setText(Text("TimeLapseStop_Btn"));
    LapseStopBtn->show();
    LapsePanel->show();
    LapseTimer->start();
    MenuItem(QStringLiteral("TimeLapse"))->setEnabled(false);
    // Polled at once so the first picture is taken without waiting for the timer.
    PollTimeLapse();  // the first picture at once
    return true;
}

// Each tick moves the series between running and paused as the camera comes and goes, lets it take
// a picture when one is due, then either finishes it or refreshes the panel.
void TMainForm::PollTimeLapse() {
    if (!Lapse || !Lapse->Active()) return;
    if (Lapse->Current() == TimeLapse::State::Running && !State.CameraConnected) {
        Lapse->CameraLost();
        lapseReconnectTried_ = false;
    }
    if (Lapse->Current() == TimeLapse::State::Paused) {
        // Plugged in again: connect it once (a failure is told as usual and
        // the series waits for the next plug).
        if (!State.DevicePresent) lapseReconnectTried_ = false;
        else if (!State.CameraConnected && !lapseReconnectTried_ && !State.Playing) {
            lapseReconnectTried_ = true;
            Connect_BtnClick();
        }
        // True either because the camera was connected already or because Connect_BtnClick just
        // succeeded; the time kept here starts the "resumed" notice.
        if (State.CameraConnected) {
            Lapse->CameraBack();
            lapseResumedAt_ = LapseClock();
        }
    }
    // The series calls this only when it needs a frame; a failed snapshot returns a null image.
    // Poll returns the written file, or empty when none was written.
    const QString file = Lapse->Poll([this] {
        QImage frame;
        if (!CameraSnapShot(frame)) return QImage();
        BurnScaleBar(frame);  // as on a snapshot, when the user asked for a bar
        return frame;
    });
    if (!file.isEmpty() && LapseFileWritten) LapseFileWritten(file);
    if (Lapse->Ended()) FinishTimeLapse();
    else ShowTimeLapseState();
}

void TMainForm::ShowTimeLapseState() {
    const QString taken = QString::number(Lapse->Taken()), total = QString::number(Lapse->Total());
    QString text;
    if (Lapse->Current() == TimeLapse::State::Paused) {
        text = Text("TimeLapsePaused_Txt").arg(taken, total);
    } else {
        // The "resumed" text shows for kLapseNotice_ms after CameraBack: resumed at t, it shows
        // until t + 5000 ms.
        const bool resumed = lapseResumedAt_ >= 0 && LapseClock() - lapseResumedAt_ < kLapseNotice_ms;
        // A picture already due shows 0:00, since Remaining clamps negatives.
        text = Text(resumed ? "TimeLapseResumed_Txt" : "TimeLapseStatus_Txt")
                   .arg(taken, total, Remaining(Lapse->NextDue_ms() - LapseClock()));
    }
    LapseLabel->setText(text);
    // Placed again on each poll, so the panel follows the window's size and the gallery being
    // shown or hidden.
    PlacePanel(this, LapsePanel, PageControl1);
}



void TMainForm::StopTimeLapse() {
    if (!TimeLapseActive()) return;
    Lapse->Stop();
    FinishTimeLapse();
}

// Builds one message from the end state (disk full or failed) and any video error, joined by a
// line break, then reports it through LapseEnded or a message box.
void TMainForm::FinishTimeLapse() {
    LapseTimer->stop();
    const TimeLapse::State how = Lapse->Current();
    const QString count = QString::number(Lapse->Taken());
    QString why;
    if (how == TimeLapse::State::DiskFull) why = Text("TimeLapseDiskFull_MsgBox").arg(count);
    if (how == TimeLapse::State::Failed) why = Text("TimeLapseFailed_MsgBox").arg(count, Lapse->Error());
    const QString video = Lapse->AssembleVideo();
    if (!video.isEmpty() && LapseFileWritten) LapseFileWritten(video);
    if (video.isEmpty() && !Lapse->VideoError().isEmpty()) {
        const QString videoWhy = Text("TimeLapseVideoFailed_MsgBox").arg(Lapse->VideoError());
        why = why.isEmpty() ? videoWhy : why + QLatin1Char('\n') + videoWhy;
    }
    MenuItem(QStringLiteral("TimeLapse"))->setEnabled(true);
    // Lists the gallery of the series' picture type, at its last file, only when the series wrote
    // any.
    if (!Lapse->Files().isEmpty()) {
        const bool bmp = Lapse->Plan().Type == PictureType::Bmp;
        ListGallery(bmp ? kListBmp : kListJpg, Lapse->Files().constLast());
    }
    LapseLabel->setText(Text("TimeLapseDone_Txt").arg(count));
    LapseStopBtn->hide();
    PlacePanel(this, LapsePanel, PageControl1);
    // The "done" text stays kLapseNotice_ms; it is not hidden if a new series has started
    // meanwhile. With LapsePanel as context, the timer is dropped if the panel is destroyed first.
    QTimer::singleShot(kLapseNotice_ms, LapsePanel, [this] {
        if (!TimeLapseActive()) LapsePanel->hide();
    });
    if (LapseEnded) {
        // The callback gets success only when there is no message at all.
        LapseEnded(why.isEmpty(), why);
        return;
    }
    if (!why.isEmpty()) {
        // A full disk is shown as an attention, any other failure as an error.
        const bool full = how == TimeLapse::State::DiskFull;
        MessageBoxDlg->Show(why, Texts().MessgeBoxData[full ? QStringLiteral("AttentionTitle_MsgBox") : QStringLiteral("ErrorTitle_MsgBox")],
                            kMsgOkOnly, full ? kIconAttention : kIconError);
    }
}

}  // namespace mivo
