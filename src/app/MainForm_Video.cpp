// Recording and playing videos: the Record button and V key, the player's
// tool bar and the orientation buttons of the live picture and the player.
#include "AppTexts.h"
#include "CaptureNames.h"
#include "FileDialogs.h"
#include "Gallery.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "VideoCameraDS.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace mivo {

// The Record button toggles: a click while recording only stops, otherwise a file is chosen and
// recording starts through RecordTo.
void TMainForm::RecordVideo_BtnClick() {
    if (State.Recording) {
        StopRecording();
        return;
    }
    const QDateTime stamp = QDateTime::currentDateTime();
    QString file;
    if (MenuItem(QStringLiteral("AutoSave"))->isChecked()) {
        // With AutoSave checked the name comes from the video list folder and the time stamp, with
        // no dialog; FileExistsOnDisk is handed over as the check against files already on disk.
        file = AutomaticRecordingFile(CurrentListPath[kListAvi], stamp, FileExistsOnDisk);
    } else {
        file = FileDialogs::SaveVideo(Answers, this, CurrentListPath[kListAvi], RecordingBaseName(stamp)).Path;
        // An empty path means the dialog was left without a file, and nothing is recorded.
        if (file.isEmpty()) return;
    }
    // On failure RecordTo has changed nothing, so the button, state and gallery stay as before and
    // only the message remains to decide.
    if (!RecordTo(file)) {
        if (VideoCameraDS1->Session().RecordingCancelled) return;  // the user chose not to
        ShowMessage(QStringLiteral("CannotRecordVideo_MsgBox"), QStringLiteral("ErrorTitle_MsgBox"), kMsgOkOnly,
                    kIconError);
    }
}

bool TMainForm::RecordTo(const QString& file) {
    // The form's state, button picture and tool tip change only once capture has started; the
    // gallery is listed with the new file passed in.
    if (!VideoCameraDS1->VideoCaptureAvi(file)) return false;
    ListGallery(kListAvi, file);
    State.Recording = true;
    SetButtonPicture(RecordVideo_Btn, QStringLiteral("stopvideo.bmp"));
    RecordVideo_Btn->setToolTip(Texts().ButtonHintData[QStringLiteral("RecordStopVideo_Btn")]);
    RequestActionUpdate();
    return true;
}

void TMainForm::StopRecording() {
    // Capture stops first, then RecordingStopped resets the button, the state and the gallery, the
    // same steps a reported failure takes.
    VideoCameraDS1->VideoCaptureAviStop();
    RecordingStopped();
}

void TMainForm::RecordingStopped() {
    SetButtonPicture(RecordVideo_Btn, QStringLiteral("videorecord.bmp"));
    RecordVideo_Btn->setToolTip(Texts().ButtonHintData[QStringLiteral("RecordVideo_Btn")]);
    State.Recording = false;
    ListGallery(kListAvi);
    RequestActionUpdate();
}

void TMainForm::RecordingFailed(const QString& /*reason*/) {
    // A failure reported while nothing is being recorded leaves the form as it is, so the reset
    // never runs twice.
    if (!State.Recording) return;
    // What became of the file follows as a RecordingMessage (a lost camera
    // is told by the preview's own message).
    RecordingStopped();
}

void TMainForm::RecordingMessage(const QString& textKey, const QString& fileName, const QString& detail) {
    if (quitting_) return;  // ending on a signal: nobody answers
    // %1 the file, %2 the detail, in one pass: a file name holding "%2"
    // stays as it is.
    const QString pattern = Texts().MessgeBoxData[textKey];
    const QString values[2] = {QDir::toNativeSeparators(fileName), detail};
    QString text;
    // Each %1 or %2 is replaced by its value and the scan steps past the marker, so substituted
    // text is never scanned again: the pattern "Cannot write %1: %2" with the file a%2.avi and the
    // detail "disk full" gives "Cannot write a%2.avi: disk full". A % followed by anything else,
    // or at the end, is copied as it stands.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const bool marker = pattern[i] == QLatin1Char('%') && i + 1 < pattern.size() &&
                            (pattern[i + 1] == QLatin1Char('1') || pattern[i + 1] == QLatin1Char('2'));
        if (!marker) {
            text += pattern[i];
            continue;
        }
        text += values[pattern[i + 1] == QLatin1Char('1') ? 0 : 1];
        ++i;
    }
    // An empty result, as from a key without text, falls back to the file followed by the detail.
    if (text.isEmpty()) text = values[0] + QLatin1Char(' ') + detail;
    // Only the nearly-full warning gets the attention title and icon; every other key is shown as
    // an error.
    const bool full = textKey == QLatin1String("DiskNearlyFull_MsgBox");
    MessageBoxDlg->Show(text, Texts().MessgeBoxData[full ? QStringLiteral("AttentionTitle_MsgBox")
                                                         : QStringLiteral("ErrorTitle_MsgBox")],
                        kMsgOkOnly, full ? kIconAttention : kIconError);
    // The gallery is listed again so it matches what is now on disk.
    ListGallery(kListAvi);
}

// --- player tool bar ---

void TMainForm::ConnectVideoHandlers() {
    connect(VideoCameraDS1, &TVideoCameraDS::RecordingFailed, this, &TMainForm::RecordingFailed);
    connect(VideoCameraDS1, &TVideoCameraDS::PlayerExitRequested, this, &TMainForm::ExitMediaPlayer);
    connect(VideoCameraDS1, &TVideoCameraDS::GraphStateChanged, this, &TMainForm::RequestActionUpdate);
    // The transport handlers check their button's enabled state themselves, so a click reaching
    // them while disabled does nothing.
    connect(ToolButton(QStringLiteral("MediaPlay_Btn")), &QToolButton::clicked, this, &TMainForm::MediaPlay_BtnClick);
    connect(ToolButton(QStringLiteral("MediaPause_Btn")), &QToolButton::clicked, this,
            &TMainForm::MediaPause_BtnClick);
    connect(ToolButton(QStringLiteral("MediaStop_Btn")), &QToolButton::clicked, this, &TMainForm::MediaStop_BtnClick);
    connect(ToolButton(QStringLiteral("MediaRewind_Btn")), &QToolButton::clicked, this,
            [this] { VideoCameraDS1->ReVideoPlay(); });
    // The player's and the live picture's orientation buttons use different
    // modes for their two left buttons.
    const struct {
        const char* button;
        int mode;
    } flips[] = {{"MediaRightOthers_Btn", 3}, {"MediaRightSelf_Btn", 2}, {"MediaLeftOthers_Btn", 0},
                 {"MediaLeftSelf_Btn", 1},    {"VideoCtrlTB_RightOthers", 3}, {"VideoCtrlTB_RightSelf", 2},
                 {"VideoCtrlTB_LeftOthers", 1}, {"VideoCtrlTB_LeftSelf", 0}};
    for (const auto& f : flips) {
        // Mode and live are copied into the lambda because the table entry is out of scope once
        // the loop ends.
        const int mode = f.mode;
        // Buttons of the live picture are told by their name's prefix; only they store
        // FlipSetting.
        const bool live = QLatin1String(f.button).startsWith(QLatin1String("VideoCtrlTB_"));
        connect(ToolButton(QLatin1String(f.button)), &QToolButton::clicked, this, [this, mode, live] {
            VideoCameraDS1->SetFlipMode(mode);
            if (live) FlipSetting = mode;  // the calibration window starts turned the same way
        });
    }
    // The four floating buttons click the live tool bar's buttons, table entries 4 to 7, so
    // FloatFlipButtons must be ordered RightOthers, RightSelf, LeftOthers, LeftSelf, and they
    // share the FlipSetting update.
    for (int i = 0; i < 4; ++i)
        connect(FloatFlipButtons[i], &QPushButton::clicked, ToolButton(QLatin1String(flips[4 + i].button)),
                &QToolButton::click);
    connect(MenuItem(QStringLiteral("VideoCompress")), &QAction::triggered, this,
            [this] { VideoCameraDS1->VideoCompressDlg(); });
    connect(VideoCameraDS1, &TVideoCameraDS::RecordingMessage, this, &TMainForm::RecordingMessage);
    ConnectPropertyHandlers();
}

// Which of Play, Pause and Stop are offered after each transport step.
void TMainForm::SetPlayerButtons(bool play, bool pause, bool stop) {
    ToolButton(QStringLiteral("MediaPlay_Btn"))->setEnabled(play);
    ToolButton(QStringLiteral("MediaPause_Btn"))->setEnabled(pause);
    ToolButton(QStringLiteral("MediaStop_Btn"))->setEnabled(stop);
}

void TMainForm::MediaPlay_BtnClick() {
    // The buttons change only when the player accepts the step: playing offers Pause and Stop.
    if (ToolButton(QStringLiteral("MediaPlay_Btn"))->isEnabled() && VideoCameraDS1->VideoPlay())
        SetPlayerButtons(false, true, true);
}

void TMainForm::MediaPause_BtnClick() {
    // A pause offers Play and Stop again.
    if (ToolButton(QStringLiteral("MediaPause_Btn"))->isEnabled() && VideoCameraDS1->VideoPause())
        SetPlayerButtons(true, false, true);
}

void TMainForm::MediaStop_BtnClick() {
    // A stop offers only Play and releases the Rewind button's checked state.
    if (!ToolButton(QStringLiteral("MediaStop_Btn"))->isEnabled() || !VideoCameraDS1->VideoStop()) return;
    SetPlayerButtons(true, false, false);
    ToolButton(QStringLiteral("MediaRewind_Btn"))->setChecked(false);
}

}  // namespace mivo
