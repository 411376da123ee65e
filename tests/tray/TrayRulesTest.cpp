// camtray's pure rules: the menu for each camera state, the tick's icon and
// balloons, the zoom window's arrows.
#include "TrayRules.h"

#include <gtest/gtest.h>
#include <string>

using namespace camtray;

namespace {

// A compact picture of a menu: the top-level entries as letters (lower case
// when grayed), the number of effects per group, the sizes offered (largest
// first) and what is marked.
struct MenuSummary {
    // One letter per top-level entry in menu order: P property page, E effects, S snapshot, Z
    // zoom, F face tracking, X exit. The letter is lower case when grayed, and ? stands for any
    // other command.
    std::string Top;
    // Sizes of the effect submenu's groups joined by commas, e.g. 1,16,10.
    std::string EffectGroups;
    // Texts of the first and last snapshot items; sizes are listed largest first, so these are the
    // largest and smallest offered.
    std::string Largest;
    std::string Smallest;
    // The checked effect as an offset from cmd::kFirstEffect, or -1 when none is checked.
    int CheckedEffect = -1;
    std::string CheckedSize;
    bool FaceChecked = false;
};

MenuSummary Summarise(const MenuModel& m) {
    MenuSummary s;
    for (const MenuEntry& e : m.Entries) {
        char letter = '?';
        switch (e.Command) {
        case cmd::kOpenPropertyPage: letter = 'P'; break;
        case cmd::kSpecialEffectMenu: letter = 'E'; break;
        case cmd::kSnapShotMenu: letter = 'S'; break;
        case cmd::kZoom: letter = 'Z'; break;
        case cmd::kFaceTrackingMenu: letter = 'F'; break;
        case cmd::kExit: letter = 'X'; break;
        }
        s.Top += e.Enabled ? letter : char(std::tolower(letter));
        for (const auto& group : e.Groups) {
            // A comma goes before every group but the first: 1, then 1,16, then 1,16,10.
            if (e.Command == cmd::kSpecialEffectMenu)
                s.EffectGroups += (s.EffectGroups.empty() ? "" : ",") + std::to_string(group.size());
            for (const MenuEntry& item : group) {
                if (e.Command == cmd::kSnapShotMenu) {
                    if (s.Largest.empty()) s.Largest = item.Text.toStdString();
                    s.Smallest = item.Text.toStdString();
                    if (item.Checked) s.CheckedSize = item.Text.toStdString();
                }
                // Subtracting kFirstEffect turns the item's command back into its effect number,
                // e.g. kFirstEffect + 26 into 26.
                if (item.Checked && e.Command == cmd::kSpecialEffectMenu) s.CheckedEffect = item.Command - cmd::kFirstEffect;
                if (item.Checked && e.Command == cmd::kFaceTrackingMenu) s.FaceChecked = true;
            }
        }
    }
    return s;
}

// Effect numbers 0 to 26, 27 in all, which the full menu splits into groups of 1, 16 and 10.
std::vector<int> AllEffects() {
    std::vector<int> all;
    for (int e = 0; e <= 26; ++e) all.push_back(e);
    return all;
}

// A capturing camera that can do everything, at 640 wide, effect 5, size 5.
MenuFacts Capturing() {
    MenuFacts f;
    f.Capturing = true;
    // The cases below clear one bit at a time: without 1 the property page goes, without 2 the
    // effects, without 4 zoom and face tracking. Capabilities -1 leaves only Exit.
    f.Capabilities = 7;
    f.Width = 640;
    f.Effect = 5;
    f.StillSize = 5;
    f.FaceTracking = 1;
    f.Effects = AllEffects();
    return f;
}

struct MenuCase {
    const char* what;
    MenuFacts facts;
    std::string top, effectGroups, largest;
    // The defaults match Capturing: effect 5 marked and face tracking unchecked.
    int checkedEffect = 5;
    bool faceChecked = false;
};

// Each case is the capturing baseline with only its lambda's changes applied.
template <typename F>
MenuFacts With(F change) {
    MenuFacts f = Capturing();
    change(f);
    return f;
}

}  // namespace

TEST(TrayMenu, FollowsTheCameraState) {
    // Idle grays all but Exit and lifts the width limit on stills. Driver mode 2 drops effects,
    // zoom and face tracking, and an open scanner client also grays snapshot. Zooming or tracking
    // drops the group of 16, so effect 5 goes unmarked. Only effects the camera lists are counted,
    // and groups left empty vanish.
    const MenuCase cases[] = {
        {"capturing at 640", Capturing(), "PESZFX", "1,16,10", "1280x1024"},
        {"idle: grayed, nothing marked", With([](MenuFacts& f) { f.Capturing = false; }), "peszfX",
         "1,16,10", "2560x2048", -1},
        {"no camera", With([](MenuFacts& f) { f.Capabilities = -1; }), "X", "", ""},
        {"no camera while idle", With([](MenuFacts& f) { f.Capturing = false; f.Capabilities = -1; }), "X", "", ""},
        {"no property pages", With([](MenuFacts& f) { f.Capabilities = 6; }), "ESZFX", "1,16,10", "1280x1024"},
        {"no effects", With([](MenuFacts& f) { f.Capabilities = 5; }), "PSZFX", "", "1280x1024"},
        {"no zoom", With([](MenuFacts& f) { f.Capabilities = 3; }), "PESX", "1,16,10", "1280x1024"},
        {"no face tracking", With([](MenuFacts& f) { f.FaceTracking = 0; }), "PESZX", "1,16,10", "1280x1024"},
        {"driver mode 2", With([](MenuFacts& f) { f.DriverMode = 2; }), "PSX", "", "1280x1024"},
        {"driver mode 2 with a scanner client", With([](MenuFacts& f) { f.DriverMode = 2; f.TwainOpen = 1; }), "PsX", "",
         "1280x1024"},
        {"ButtonFunc bit 2", With([](MenuFacts& f) { f.ButtonFunc = 2; }), "PEZFX", "1,16,10", ""},
        {"ButtonFunc other bits", With([](MenuFacts& f) { f.ButtonFunc = 5; }), "PESZFX", "1,16,10", "1280x1024"},
        {"no stills on this camera", With([](MenuFacts& f) { f.HasStills = false; }), "PEZFX", "1,16,10", ""},
        {"zoom blocked", With([](MenuFacts& f) { f.ZoomBlocked = 1; }), "PESzfX", "1,16,10", "1280x1024"},
        {"zooming", With([](MenuFacts& f) { f.ZoomMode = 1; }), "PESZfX", "1,10", "1280x1024", -1},
        {"face tracking", With([](MenuFacts& f) { f.ZoomMode = 2; }), "PESzFX", "1,10", "1280x1024", -1, true},
        {"wide: no group 1, no magnifier", With([](MenuFacts& f) { f.Width = 800; }), "PESzfX", "1,9", "1600x1200", -1},
        {"wide while tracking", With([](MenuFacts& f) { f.Width = 1280; f.ZoomMode = 2; }), "PESzfX", "1,9", "2560x2048", -1},
        {"current effect marked", With([](MenuFacts& f) { f.Effect = 26; }), "PESZFX", "1,16,10", "1280x1024", 26},
        {"effects the camera has", With([](MenuFacts& f) { f.Effects = {0, 1, 3, 5}; }), "PESZFX", "1,3", "1280x1024"},
        {"only No Effect", With([](MenuFacts& f) { f.Effects = {0}; f.Width = 1024; f.Effect = 0; }), "PESzfX", "1", "2304x1728", 0},
        {"no effect offered", With([](MenuFacts& f) { f.Effects = {}; }), "PSZFX", "", "1280x1024"},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.what);
        const MenuSummary s = Summarise(BuildMenu(c.facts, Lang::English));
        EXPECT_EQ(s.Top, c.top);
        EXPECT_EQ(s.EffectGroups, c.effectGroups);
        EXPECT_EQ(s.Largest, c.largest);
        // The effect mark is compared only while capturing with effects enabled, since an idle
        // menu marks nothing; faceChecked is compared in every case.
        if (c.facts.Capturing && c.top.find('E') != std::string::npos) {
            EXPECT_EQ(s.CheckedEffect, c.checkedEffect);
        }
        EXPECT_EQ(s.FaceChecked, c.faceChecked);
    }
}

// While capturing with AllStills 0, the largest size follows the width: up to 176 gives 352x288,
// up to 352 gives 800x600, 640 gives 1280x1024, 800 gives 1600x1200, 1024 gives 2304x1728, and
// 1280 or more gives 2560x2048. Width 0 or any nonzero AllStills offers up to 2560x2048.
TEST(TrayMenu, StillSizesFollowTheDeliveredWidthUnlessAllAreOffered) {
    const struct {
        int width;
        int allStills;
        const char* largest;
    } cases[] = {
        {160, 0, "352x288"},    {176, 0, "352x288"},   {320, 0, "800x600"},   {352, 0, "800x600"},
        {640, 0, "1280x1024"},  {800, 0, "1600x1200"}, {1024, 0, "2304x1728"}, {1280, 0, "2560x2048"},
        {1600, 0, "2560x2048"}, {160, 1, "2560x2048"}, {640, 7, "2560x2048"},  {0, 0, "2560x2048"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        MenuFacts f = Capturing();
        f.Width = c.width;
        f.AllStills = c.allStills;
        // StillSize 1 marks the smallest size, 160x120, which every width offers.
        f.StillSize = 1;
        const MenuSummary s = Summarise(BuildMenu(f, Lang::English));
        EXPECT_EQ(s.Largest, c.largest);  // 3200x2400 never
        EXPECT_EQ(s.Smallest, "160x120");
        EXPECT_EQ(s.CheckedSize, "160x120");
    }
}

TEST(TrayMenu, TextsFollowTheLanguage) {
    MenuFacts f = Capturing();
    EXPECT_EQ(BuildMenu(f, Lang::English).Find(cmd::kZoom)->Text, "Zoom");
    EXPECT_EQ(BuildMenu(f, Lang::ChineseTraditional).Find(cmd::kZoom)->Text, QString::fromUtf8("縮放"));
    EXPECT_EQ(BuildMenu(f, Lang::ChineseSimplified).Find(cmd::kZoom)->Text, QString::fromUtf8("缩放"));
    EXPECT_EQ(BuildMenu(f, Lang::English).Find(cmd::kFirstEffect + 12)->Text, "Glass Title");
    // Taiwan and Hong Kong map to Traditional Chinese, mainland China to Simplified, and any other
    // locale to English.
    EXPECT_EQ(LangOf(QLocale(QLocale::Chinese, QLocale::Taiwan)), Lang::ChineseTraditional);
    EXPECT_EQ(LangOf(QLocale(QLocale::Chinese, QLocale::HongKong)), Lang::ChineseTraditional);
    EXPECT_EQ(LangOf(QLocale(QLocale::Chinese, QLocale::China)), Lang::ChineseSimplified);
    EXPECT_EQ(LangOf(QLocale(QLocale::German, QLocale::Germany)), Lang::English);
}

// ---- Tick --------------------------------------------------------------

namespace {

// One tick's inputs and the balloon kinds expected from it, in order.
struct Step {
    bool present;
    bool capturing;
    std::vector<std::string> balloons;  // "plug", "capture"
};

std::vector<std::string> Kinds(const std::vector<QString>& titles) {
    std::vector<std::string> kinds;
    // Any title other than the English plug-in one counts as a capture balloon, so this only works
    // with Lang::English.
    for (const QString& t : titles) kinds.push_back(t == "Web Camera is plugged in" ? "plug" : "capture");
    return kinds;
}

}  // namespace

// Selection 0 shows both balloons, 1 only the capture one, 2 only the plug-in one, and 3 or more
// none. A plug-in balloon follows each step from absent to present, the first tick included. A
// capture balloon follows each change to capturing, including a return from absent straight into
// capturing.
TEST(TrayTick, BalloonsOncePerPlugInAndPerCaptureBySelection) {
    const struct {
        quint32 selection;
        std::vector<Step> steps;
    } cases[] = {
        {0, {{false, false, {}}, {true, false, {"plug"}}, {true, false, {}}, {true, true, {"capture"}}, {true, true, {}},
             {true, false, {}}, {true, true, {"capture"}}, {false, false, {}}, {true, true, {"plug", "capture"}}}},
        {1, {{true, false, {}}, {true, true, {"capture"}}, {true, true, {}}, {false, false, {}}, {true, true, {"capture"}}}},
        {2, {{true, true, {"plug"}}, {true, true, {}}, {true, false, {}}, {true, true, {}}, {false, false, {}},
             {true, false, {"plug"}}}},
        {3, {{true, true, {}}, {false, false, {}}, {true, true, {}}}},
        {0xFFFFFFFF, {{true, true, {}}}},
    };
    for (const auto& c : cases) {
        // Memory is fresh for each case and carried between its steps, so only each case's first
        // tick adds the icon.
        TickMemory memory;
        int n = 0;
        for (const Step& step : c.steps) {
            // n++ here makes n equal 1 on the first step when AddIcon is checked below.
            SCOPED_TRACE(testing::Message() << "selection " << c.selection << ", step " << n++);
            // The first field says an instance count exists; the last is the device name the
            // tooltip shows as Cam:Connected.
            TickFacts facts{true, step.present, step.capturing, c.selection, QStringLiteral("Cam")};
            const TickResult r = Tick(facts, memory, Lang::English);
            EXPECT_FALSE(r.Quit);
            EXPECT_EQ(Kinds(r.Balloons), step.balloons);
            EXPECT_EQ(r.Connected, step.present);
            EXPECT_EQ(r.ToolTip, step.present ? "Cam:Connected" : "Disconnected");
            EXPECT_EQ(r.CloseWindows, !step.capturing);
            EXPECT_EQ(r.AddIcon, n == 1);
        }
    }
}

TEST(TrayTick, EndsWhenTheDisplaySelectionIsGoneAndShowsNoCameraWithoutTheDriver) {
    TickMemory memory;
    // A missing DisplaySelection ends the tray, whatever the camera is doing.
    EXPECT_TRUE(Tick(TickFacts{true, true, true, std::nullopt, "Cam"}, memory, Lang::English).Quit);
    // No instance count: absent even if a device of that name is there.
    const TickResult r = Tick(TickFacts{false, true, true, 0u, "Cam"}, memory, Lang::English);
    EXPECT_FALSE(r.Connected);
    EXPECT_TRUE(r.Balloons.empty());
}

// Orientations 1 and 3 swap left and right, while 2 and 3 swap up and down. Each code has its own
// limit bit (5 with 1, 1 with 2, 3 with 4, 7 with 8), and an arrow is off only when its bit is
// set.
TEST(TrayZoom, ArrowsSwapWithTheOrientationAndStopAtTheirLimits) {
    const struct {
        Arrow arrow;
        int orientation;
        int code;
        int blockingLimit;
    } cases[] = {
        {Arrow::Right, 0, 5, 1}, {Arrow::Left, 0, 1, 2}, {Arrow::Up, 0, 3, 4}, {Arrow::Down, 0, 7, 8},
        {Arrow::Right, 1, 1, 2}, {Arrow::Left, 1, 5, 1}, {Arrow::Up, 1, 3, 4}, {Arrow::Down, 1, 7, 8},
        {Arrow::Right, 2, 5, 1}, {Arrow::Up, 2, 7, 8},   {Arrow::Down, 2, 3, 4}, {Arrow::Left, 3, 5, 1},
        {Arrow::Down, 3, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.arrow) << " orientation " << c.orientation);
        EXPECT_EQ(PanCodeFor(c.arrow, c.orientation), c.code);
        // 15 with the arrow's bit cleared sets every other limit, and none of those may block it.
        EXPECT_TRUE(ArrowEnabled(c.arrow, c.orientation, 15 & ~c.blockingLimit));
        EXPECT_FALSE(ArrowEnabled(c.arrow, c.orientation, c.blockingLimit));
    }
    EXPECT_EQ(ZoomPosition(0), 86);
    EXPECT_EQ(ZoomLevelAt(0), 86);
}
