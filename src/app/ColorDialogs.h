#pragma once
// The colour dialogs, in one place, with a test seam like FileDialogs: while
// answers are queued, a dialog returns the next one instead of waiting for a
// person. Colours are 0x00BBGGRR.
#include <deque>
#include <optional>

class QWidget;

namespace mivo {

class ColorDialogs {
public:
    // Preset with `initial`; the chosen colour as it is, or nothing when cancelled.
    static std::optional<unsigned> Pick(QWidget* parent, unsigned initial);
    // For colours drawn on a layer keyed by pure white: 0xFFFFFE is shown as
    // white, and white chosen comes back as 0xFFFFFE so that it stays visible.
    static std::optional<unsigned> PickLayerColor(QWidget* parent, unsigned stored);

    // A queued empty answer stands for Cancel.
    static void QueueAnswer(std::optional<unsigned> answer) { answers_.push_back(answer); }
    static void ResetSeam() { answers_.clear(); }
    // The colour the last dialog was preset with (tests check the preset).
    static unsigned LastPreset() { return lastPreset_; }

private:
    static std::deque<std::optional<unsigned>> answers_;
    static unsigned lastPreset_;
};

}  // namespace mivo
