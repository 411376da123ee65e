#include "ColorDialogs.h"
#include "DialogAnswers.h"

#include <gtest/gtest.h>

#include <optional>

using namespace mivo;

namespace {
struct LayerColorCase {
    unsigned stored;
    std::optional<unsigned> answer;
    unsigned shown;
    std::optional<unsigned> result;
};
}  // namespace

// Pure white is the layers' transparent key: it is stored one below white and
// shown as white again; cancelling keeps nothing.
TEST(ColorDialogs, LayerColorsKeepWhiteVisible) {
    const LayerColorCase cases[] = {
        {0x0000FF, 0x00FF00, 0x0000FF, 0x00FF00},   // ordinary colour
        {0xFFFFFE, 0xFFFFFF, 0xFFFFFF, 0xFFFFFE},   // white shown and stored
        {0x123456, std::nullopt, 0x123456, std::nullopt},  // cancel
        {0xFFFFFF, 0xFFFFFE, 0xFFFFFF, 0xFFFFFE},  // near-white chosen stays
    };
    DialogAnswers answers;
    for (const auto& c : cases) {
        answers.Colors.Queue(c.answer);
        EXPECT_EQ(ColorDialogs::PickLayerColor(answers, nullptr, c.stored), c.result) << std::hex << c.stored;
        EXPECT_EQ(answers.LastColorPreset, c.shown);
    }
}

TEST(ColorDialogs, PlainPickReturnsTheColourAsChosen) {
    DialogAnswers answers;
    answers.Colors.Queue(0xFFFFFFu);
    EXPECT_EQ(ColorDialogs::Pick(answers, nullptr, 0), 0xFFFFFFu);
}
