#include "ColorDialogs.h"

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
    for (const auto& c : cases) {
        ColorDialogs::QueueAnswer(c.answer);
        EXPECT_EQ(ColorDialogs::PickLayerColor(nullptr, c.stored), c.result) << std::hex << c.stored;
        EXPECT_EQ(ColorDialogs::LastPreset(), c.shown);
    }
    ColorDialogs::ResetSeam();
}

TEST(ColorDialogs, PlainPickReturnsTheColourAsChosen) {
    ColorDialogs::QueueAnswer(0xFFFFFFu);
    EXPECT_EQ(ColorDialogs::Pick(nullptr, 0), 0xFFFFFFu);
    ColorDialogs::ResetSeam();
}
