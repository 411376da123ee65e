// The two keys of the main window: Space takes a snapshot, V starts or stops
// a recording. Held down, a key acts once: neither the repeats Qt marks nor
// the release-press pairs an X server sends for a held key act, and none of
// them reaches the button that has the focus.
#include "HeldKeys.h"
#include "MainForm.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace mivo {

bool TMainForm::FormKeyDown(QKeyEvent* key) {
    // While the editor's text box shows, keys are typed into it.
    if (RichEdit_TextOut && RichEdit_TextOut->isVisible()) return false;
    // A held Space or V repeats into nothing, not into the focused button.
    const bool ours = key->key() == Qt::Key_Space || key->key() == Qt::Key_V;
    if (key->isAutoRepeat()) return ours;
    if (IsRepeatPair(LastKeyRelease, key->key(), key->timestamp())) {
        State.KeyHeld = true;  // still held: its release follows
        return true;
    }
    if (State.KeyHeld) return false;
    // Held from here on: a question or dialog the key opens clears it again,
    // since the release then lands in that window.
    State.KeyHeld = true;
    if (key->key() == Qt::Key_Space) {
        CaptureImage_BtnClick();  // asks to save a changed picture first
    } else if (key->key() == Qt::Key_V && key->modifiers() == Qt::NoModifier) {
        RecordVideo_BtnClick();
    }
    return true;  // swallowed
}

bool TMainForm::FormKeyUp(QKeyEvent* key) {
    if (RichEdit_TextOut && RichEdit_TextOut->isVisible()) return false;
    if (key->isAutoRepeat()) return State.KeyHeld && (key->key() == Qt::Key_Space || key->key() == Qt::Key_V);
    // Remembered also when the press went to a question: the key may still
    // be held when the question is answered.
    LastKeyRelease = {key->key(), key->timestamp()};
    if (!State.KeyHeld) return false;
    State.KeyHeld = false;
    return true;
}

void TMainForm::ForgetHeldKeys() { State.KeyHeld = false; }

}  // namespace mivo
