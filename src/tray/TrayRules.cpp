/*
 * Pure decisions for the tray, with no I/O. Tick turns one poll's facts and the flags kept in
 * TickMemory into what the icon shows, and updates those flags so each balloon appears once per
 * plug-in or capture. BuildMenu builds a MenuModel, a tree of MenuEntry with nested groups, from
 * MenuFacts, and Find looks a command up in that tree. The zoom-window functions map an arrow to
 * the pan code it writes, swapping directions on a mirrored or flipped picture, and check that
 * code's limit bit. The only state carried between calls is the TickMemory the caller passes back
 * in.
 */
#include "TrayRules.h"

#include <algorithm>

namespace camtray {

// ---- Tick --------------------------------------------------------------

TickResult Tick(const TickFacts& facts, TickMemory& memory, Lang lang) {
    TickResult out;
    // A missing display selection ends the program before anything else, so no icon is added and
    // the memory stays untouched.
    if (!facts.DisplaySelection) {
        out.Quit = true;
        return out;
    }
    // Presence is checked on every tick: a camera that went away re-arms the
    // plug-in balloon and shows as disconnected.
    const bool present = facts.InstanceIndexRead && facts.DevicePresent;
    // Capturing counts only while the camera is present, so an absent camera always closes the
    // windows and re-arms the capture balloon.
    const bool capturing = present && facts.Capturing;
    out.Connected = present;
    out.ToolTip = present ? facts.CameraName + Tr(lang, Text::ConnectedSuffix) : Tr(lang, Text::Disconnected);
    // AddIcon is true only until IconAdded is set here, so later ticks modify the icon unless the
    // caller clears IconAdded again.
    out.AddIcon = !memory.IconAdded;
    memory.IconAdded = true;

    // Clearing this while the camera is absent means that unplugging and replugging shows the
    // plugged-in balloon again.
    if (!present) memory.PlugInShown = false;
    // This holds on every tick without capture, not just on the change, so the caller is asked to
    // close windows repeatedly.
    if (!capturing) {
        memory.CaptureShown = false;
        out.CloseWindows = true;
    }
    if (!present) return out;

    const quint32 selection = *facts.DisplaySelection;
    // Selection 0 allows both balloon kinds, 1 only the capture balloon and 2 only the plug-in
    // balloon; any other value shows neither, but the icon and tooltip still update.
    const bool plugInBalloons = selection == 0 || selection == 2;
    const bool captureBalloons = selection == 0 || selection == 1;
    if (plugInBalloons && !memory.PlugInShown) {
        out.Balloons.push_back(Tr(lang, Text::PluggedIn));
        memory.PlugInShown = true;
    }
    // Example: the first present tick with capture and selection 0 pushes "plugged in" and then
    // "starts capture"; the next such tick pushes nothing.
    if (captureBalloons && capturing && !memory.CaptureShown) {
        out.Balloons.push_back(Tr(lang, Text::StartsCapture));
        memory.CaptureShown = true;
    }
    return out;
}

// ---- Menu --------------------------------------------------------------

const std::vector<StillSize>& StillSizes() {
    // Built once as a function-local static, so the pointers StillSizeOfCommand returns stay valid
    // for the whole run.
    static const std::vector<StillSize> sizes = {
        {32858, "3200x2400", 13}, {32857, "2560x2048", 12}, {32856, "2304x1728", 11}, {32854, "1600x1200", 10},
        {32818, "1280x1024", 9},  {32806, "1280x960 ", 8},  {32807, "1024x768", 7},   {32808, "800x600", 6},
        {32809, "640x480", 5},    {32810, "352x288", 4},    {32811, "320x240", 3},    {32812, "176x144", 2},
        {32813, "160x120", 1},
    };
    return sizes;
}

// Linear search; nullptr for any command not in the table, such as the submenu holders' negative
// commands.
const StillSize* StillSizeOfCommand(int command) {
    for (const StillSize& s : StillSizes())
        if (s.Command == command) return &s;
    return nullptr;
}

// Depth first: the entry itself, then each group in order; the first match wins.
const MenuEntry* MenuEntry::Find(int command) const {
    if (Command == command) return this;
    for (const auto& group : Groups)
        for (const MenuEntry& e : group)
            if (const MenuEntry* hit = e.Find(command)) return hit;
    return nullptr;
}

// Searches each top-level entry's tree in menu order.
const MenuEntry* MenuModel::Find(int command) const {
    for (const MenuEntry& e : Entries)
        if (const MenuEntry* hit = e.Find(command)) return hit;
    return nullptr;
}

namespace {

// A plain entry: enabled, unchecked, and with no groups.
MenuEntry Item(int command, QString text) {
    MenuEntry e;
    e.Command = command;
    e.Text = std::move(text);
    return e;
}

// The largest still size index offered at a delivered width; 13 offers all.
int LargestStillIndex(int width) {
    // Widths not listed here, including 0 when the width cannot be read, give 13.
    switch (width) {
    case 160: case 176: return 4;   // up to 352x288
    case 320: case 352: return 6;   // up to 800x600
    case 640: return 9;             // up to 1280x1024
    case 800: return 10;            // up to 1600x1200
    case 1024: return 11;           // up to 2304x1728
    default: return 13;
    }
}

// Keeps, in value order, only the effects listed in f.Effects, so a group may come out empty;
// effect 3 becomes command kFirstEffect + 3.
std::vector<MenuEntry> EffectGroup(int first, int last, Lang lang, const MenuFacts& f) {
    std::vector<MenuEntry> group;
    for (int e = first; e <= last; ++e) {
        if (std::find(f.Effects.begin(), f.Effects.end(), e) == f.Effects.end()) continue;
        group.push_back(Item(cmd::kFirstEffect + e, EffectName(lang, e)));
    }
    return group;
}

// The effects submenu while capturing: groups shrink with the width and the zoom mode.
MenuEntry EffectsMenu(const MenuFacts& f, Lang lang) {
    MenuEntry menu = Item(cmd::kSpecialEffectMenu, Tr(lang, Text::SpecialEffect));
    const bool wide = f.Width >= 800;
    // Effects 1 to 16 are always offered when not capturing; while capturing, only below 800 wide
    // and in zoom mode 0.
    const bool group1 = !f.Capturing || (!wide && f.ZoomMode == 0);
    menu.Groups.push_back(EffectGroup(0, 0, lang, f));
    if (group1) menu.Groups.push_back(EffectGroup(kGroup1First, kGroup1Last, lang, f));
    // While capturing at 800 or wider the second group ends just before the magnifier (17 to 25);
    // otherwise it runs from 17 to 26.
    menu.Groups.push_back(EffectGroup(kGroup2First, f.Capturing && wide ? kMagnifier - 1 : kGroup2Last, lang, f));
    // Dropping empty groups lets BuildMenu leave out the whole submenu when the camera has no
    // effects in range.
    std::erase_if(menu.Groups, [](const auto& g) { return g.empty(); });
    for (auto& group : menu.Groups)
        for (MenuEntry& e : group) e.Checked = f.Capturing && e.Command == cmd::kFirstEffect + f.Effect;
    return menu;
}

MenuEntry StillsMenu(const MenuFacts& f, Lang lang) {
    MenuEntry menu = Item(cmd::kSnapShotMenu, Tr(lang, Text::SnapShot));
    // Example: capturing at width 320 with AllStills 0 gives min(12, 6) = 6, offering 800x600 down
    // to 160x120; when not capturing, or with AllStills set, 12 is used.
    const int largest = !f.Capturing || f.AllStills != 0 ? 12 : std::min(12, LargestStillIndex(f.Width));
    std::vector<MenuEntry> sizes;
    for (const StillSize& s : StillSizes()) {
        if (s.Index > largest) continue;  // 3200x2400 is never offered
        MenuEntry e = Item(s.Command, QString::fromLatin1(s.Caption));
        e.Checked = f.Capturing && s.Index == f.StillSize;
        sizes.push_back(e);
    }
    // Always one group, even when it is empty.
    menu.Groups.push_back(sizes);
    return menu;
}

}  // namespace

// Entries are pushed in a fixed order: pages, effects, stills, zoom, face tracking and exit; exit
// is always last.
MenuModel BuildMenu(const MenuFacts& f, Lang lang) {
    MenuModel model;
    const MenuEntry exit = Item(cmd::kExit, Tr(lang, Text::Exit));
    // When no camera answers, the menu holds only Exit.
    if (f.Capabilities < 0) {  // no camera answers
        model.Entries.push_back(exit);
        return model;
    }
    MenuEntry pages = Item(cmd::kOpenPropertyPage, Tr(lang, Text::OpenPropertyPage));
    MenuEntry effects = EffectsMenu(f, lang);
    MenuEntry stills = StillsMenu(f, lang);
    MenuEntry zoom = Item(cmd::kZoom, Tr(lang, Text::Zoom));
    MenuEntry face = Item(cmd::kFaceTrackingMenu, Tr(lang, Text::FaceTracking));
    face.Groups.push_back({Item(cmd::kFaceTrackingEnable, Tr(lang, Text::Enable))});

    if (!f.Capturing) {
        // When not capturing, these entries stay visible if the capabilities allow them, but
        // greyed.
        for (MenuEntry* e : {&pages, &zoom, &effects, &stills, &face}) e->Enabled = false;
    } else {
        const bool narrow = f.Width <= 640;
        if (f.ZoomBlocked > 0) zoom.Enabled = face.Enabled = false;
        if (f.TwainOpen == 1 && f.DriverMode == 2) stills.Enabled = false;
        if (f.ZoomMode == 2 && narrow) {
            zoom.Enabled = false;
            // Groups[0][0] is the single Enable item pushed above.
            face.Groups[0][0].Checked = true;
        }
        if (f.ZoomMode == 1 && narrow) face.Enabled = false;
        // Applied last, so at 800 or wider zoom and face tracking are disabled whatever the zoom
        // mode.
        if (f.Width >= 800) zoom.Enabled = face.Enabled = false;
    }

    // Driver mode 2 hides zoom, face tracking and effects altogether rather than greying them.
    const bool zoomCapable = (f.Capabilities & prop::kCapZoom) != 0 && f.DriverMode != 2;
    if ((f.Capabilities & prop::kCapPropertyPages) != 0) model.Entries.push_back(pages);
    if ((f.Capabilities & prop::kCapEffects) != 0 && f.DriverMode != 2 && !effects.Groups.empty())
        model.Entries.push_back(effects);
    // Bit 2 of ButtonFunc hides the stills submenu.
    if ((f.ButtonFunc & 2) == 0 && f.HasStills) model.Entries.push_back(stills);
    if (zoomCapable) model.Entries.push_back(zoom);
    // Face tracking is only offered together with zoom.
    if (zoomCapable && f.FaceTracking != 0) model.Entries.push_back(face);
    model.Entries.push_back(exit);
    return model;
}

// ---- Zoom window -------------------------------------------------------

int ArrowCode(Arrow arrow) {
    switch (arrow) {
    case Arrow::Right: return prop::kPanRight;
    case Arrow::Left: return prop::kPanLeft;
    case Arrow::Up: return prop::kPanUp;
    case Arrow::Down: return prop::kPanDown;
    }
    return 0;
}

int PanCodeFor(Arrow arrow, int orientation) {
    // Example: at orientation 3 (mirrored and upside down), Right writes kPanLeft and Up writes
    // kPanDown.
    if ((orientation & 1) && (arrow == Arrow::Right || arrow == Arrow::Left))
        return ArrowCode(arrow == Arrow::Right ? Arrow::Left : Arrow::Right);
    if ((orientation & 2) && (arrow == Arrow::Up || arrow == Arrow::Down))
        return ArrowCode(arrow == Arrow::Up ? Arrow::Down : Arrow::Up);
    return ArrowCode(arrow);
}

bool ArrowEnabled(Arrow arrow, int orientation, int limits) {
    int bit = 0;
    // The limit is checked against the direction actually written, so on a mirrored picture the
    // Right arrow greys out at the left limit (bit 2).
    switch (PanCodeFor(arrow, orientation)) {
    case prop::kPanRight: bit = 1; break;
    case prop::kPanLeft: bit = 2; break;
    case prop::kPanUp: bit = 4; break;
    case prop::kPanDown: bit = 8; break;
    }
    return (limits & bit) == 0;
}

}  // namespace camtray
