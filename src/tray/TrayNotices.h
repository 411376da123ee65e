#pragma once
// Telling the user what keeps camtray from working, where a desktop user
// sees it: a desktop notification (org.freedesktop.Notifications on the
// session bus), which needs no tray icon, and the same line on standard
// error for a terminal or the session's log. User-interface thread.
#include <QDBusConnection>
#include <QString>

namespace camtray {

inline constexpr char kNotificationService[] = "org.freedesktop.Notifications";
// How long a notice may wait for the notification server: the notice that
// camtray ends must have left before the process does.
inline constexpr int kNoticeTimeout_ms = 2000;

// Sends `text` as a notification titled "camtray" that stays until the user
// closes it (the server's choice). False when it could not be delivered (no
// session bus, no notification server); the line on stderr is written anyway.
bool ShowDesktopNotice(const QString& text, const QDBusConnection& bus = QDBusConnection::sessionBus());

}  // namespace camtray
