#pragma once
// The colour dialogs, in one place. While `answers` holds a colour, a dialog
// returns it instead of waiting for a person (and notes its preset in
// answers.LastColorPreset). Colours are 0x00BBGGRR.
#include <optional>

class QWidget;

namespace mivo {

struct DialogAnswers;

class ColorDialogs {
public:
    // Preset with `initial`; the chosen colour as it is, or nothing when cancelled.
    static std::optional<unsigned> Pick(DialogAnswers& answers, QWidget* parent, unsigned initial);
    // For colours drawn on a layer keyed by pure white: 0xFFFFFE is shown as
    // white, and white chosen comes back as 0xFFFFFE so that it stays visible.
    static std::optional<unsigned> PickLayerColor(DialogAnswers& answers, QWidget* parent, unsigned stored);
};

}  // namespace mivo
