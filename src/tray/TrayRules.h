#pragma once
// camtray's decisions as pure functions: what a tick shows, which menu the
// icon offers in a given camera state, and the zoom window's arrows.
#include "DriverProperties.h"
#include "TrayTexts.h"

#include <QString>
#include <optional>
#include <vector>

namespace camtray {

// ---- Tick --------------------------------------------------------------

struct TickFacts {
    bool InstanceIndexRead = false;  // the driver knows a camera at all
    bool DevicePresent = false;
    bool Capturing = false;
    std::optional<quint32> DisplaySelection;
    QString CameraName;
};

// What camtray remembers between ticks.
struct TickMemory {
    bool IconAdded = false;
    bool PlugInShown = false;
    bool CaptureShown = false;
};

struct TickResult {
    bool Quit = false;  // the display selection is gone: remove the icon and end
    bool Connected = false;
    bool AddIcon = false;  // first time (or after the tray came back), else modify
    QString ToolTip;
    std::vector<QString> Balloons;  // titles, in order
    bool CloseWindows = false;      // not capturing: close the zoom and property windows
};

inline constexpr int kBalloonTimeout_ms = 1000;
inline constexpr int kTick_ms = 500;

TickResult Tick(const TickFacts& facts, TickMemory& memory, Lang lang);

// ---- Menu --------------------------------------------------------------

namespace cmd {
inline constexpr int kOpenPropertyPage = 32773;
inline constexpr int kExit = 32772;
inline constexpr int kZoom = 32817;
inline constexpr int kFaceTrackingEnable = 32821;
inline constexpr int kFirstEffect = 32824;  // + effect value, to 32850
inline constexpr int kLastEffect = 32850;
// Submenu holders have no command of their own.
inline constexpr int kSpecialEffectMenu = -2;
inline constexpr int kSnapShotMenu = -4;
inline constexpr int kFaceTrackingMenu = -8;
}  // namespace cmd

struct StillSize {
    int Command;
    const char* Caption;
    int Index;  // written to the still size property
};
// In menu order, largest first.
const std::vector<StillSize>& StillSizes();
const StillSize* StillSizeOfCommand(int command);

// Effect groups as the submenu shows them.
inline constexpr int kGroup1First = 1, kGroup1Last = 16, kGroup2First = 17, kGroup2Last = 26;
inline constexpr int kMagnifier = 26;

struct MenuFacts {
    bool Capturing = false;
    int Capabilities = -1;  // A 12: negative when no camera answers
    int DriverMode = 0;     // A 7
    int Effect = 0;         // A 8
    int Width = 0;          // A 10
    int ZoomMode = 0;       // B 11
    int ZoomBlocked = 0;    // A 25
    int TwainOpen = 0;
    int AllStills = 0;      // A 19
    int StillSize = 0;      // A 2
    int FaceTracking = 0;   // B 13
    quint32 ButtonFunc = 0;
    std::vector<int> Effects;  // the effects the camera has
    bool HasStills = true;
};

struct MenuEntry {
    int Command = 0;
    QString Text;
    bool Enabled = true;
    bool Checked = false;
    // A submenu: groups of entries, shown with separators between them.
    std::vector<std::vector<MenuEntry>> Groups;

    const MenuEntry* Find(int command) const;
};

// The top-level entries, shown with separators between them.
struct MenuModel {
    std::vector<MenuEntry> Entries;
    const MenuEntry* Find(int command) const;
};

MenuModel BuildMenu(const MenuFacts& facts, Lang lang);

// ---- Zoom window -------------------------------------------------------

enum class Arrow { Right, Left, Up, Down };

// The direction code the window's own arrow stands for (5, 1, 3, 7).
int ArrowCode(Arrow arrow);
// The code written for an arrow: right and left exchange when the picture is
// mirrored (orientation bit 1), up and down when upside down (bit 2).
int PanCodeFor(Arrow arrow, int orientation);
// Whether the arrow can move: the limit bit of the direction it writes is
// clear (1 right, 2 left, 4 up, 8 down).
bool ArrowEnabled(Arrow arrow, int orientation, int limits);

// Track bar position (0 at the top, "Zoom In") and zoom level.
inline int ZoomPosition(int level) { return 86 - level; }
inline int ZoomLevelAt(int position) { return 86 - position; }

}  // namespace camtray
