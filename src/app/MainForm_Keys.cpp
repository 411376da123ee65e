// The two keys of the main window: Space takes a snapshot, V starts or stops
// a recording. Held down, a key acts once.
#include "MainForm.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace mivo {

bool TMainForm::FormKeyDown(QKeyEvent* key) {
    // While the editor's text box shows, keys are typed into it.
    if (RichEdit_TextOut && RichEdit_TextOut->isVisible()) return false;
    if (State.KeyHeld || key->isAutoRepeat()) return false;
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
    if (!State.KeyHeld || key->isAutoRepeat()) return false;
    State.KeyHeld = false;
    return true;
}

void TMainForm::ForgetHeldKeys() { State.KeyHeld = false; }

}  // namespace mivo
