/*
 * Reads the session's environment and asks for "xcb" only when QT_QPA_PLATFORM is unset, the
 * session is Wayland and DISPLAY is set.
 */
#include "PlatformChoice.h"

#include <QtGlobal>

namespace mivo {

QByteArray ChooseQtPlatform(const SessionEnvironment& env) {
    // A set QT_QPA_PLATFORM, even an empty one, is the user's choice and stands.
    if (env.QtPlatform) return {};
    const bool wayland = env.SessionType.toLower() == "wayland" || !env.WaylandDisplay.isEmpty();
    if (!wayland || env.X11Display.isEmpty()) return {};
    return QByteArrayLiteral("xcb");
}

SessionEnvironment ReadSessionEnvironment() {
    SessionEnvironment env;
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) env.QtPlatform = qgetenv("QT_QPA_PLATFORM");
    env.SessionType = qgetenv("XDG_SESSION_TYPE");
    env.WaylandDisplay = qgetenv("WAYLAND_DISPLAY");
    env.X11Display = qgetenv("DISPLAY");
    return env;
}

}  // namespace mivo
