#pragma once
// Which Qt platform the program asks for before the application starts.
#include <QByteArray>
#include <optional>

namespace mivo {

// What the environment says about the session.
struct SessionEnvironment {
    std::optional<QByteArray> QtPlatform;  // QT_QPA_PLATFORM, when set at all
    QByteArray SessionType;                // XDG_SESSION_TYPE
    QByteArray WaylandDisplay;             // WAYLAND_DISPLAY
    QByteArray X11Display;                 // DISPLAY (XWayland's, in a Wayland session)
};

// The windows are placed by the pixel (centred, kept on their screen, the
// viewer beside the main window) and one size stays on top; a Wayland
// session ignores all of that. So when the user chose no platform and the
// session is Wayland with XWayland at hand, "xcb" is asked for; otherwise
// nothing (empty), and Qt chooses.
QByteArray ChooseQtPlatform(const SessionEnvironment& env);

// The environment of this process.
SessionEnvironment ReadSessionEnvironment();

}  // namespace mivo
