#include "TrayNotices.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

namespace camtray {

bool ShowDesktopNotice(const QString& text, const QDBusConnection& bus) {
    std::fprintf(stderr, "camtray: %s\n", qPrintable(text));
    if (!bus.isConnected()) return false;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QString::fromLatin1(kNotificationService), QStringLiteral("/org/freedesktop/Notifications"),
        QString::fromLatin1(kNotificationService), QStringLiteral("Notify"));
    // app name, id replaced (none), icon, summary, body, actions, hints,
    // timeout (0: until closed, as for an error).
    notify << QStringLiteral("camtray") << 0u << QStringLiteral("dialog-warning") << QStringLiteral("camtray") << text
           << QStringList() << QVariantMap() << 0;
    const QDBusMessage reply = bus.call(notify, QDBus::Block, kNoticeTimeout_ms);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace camtray
