/*
 * Carries the channel on D-Bus. Claim takes the well-known name and exports the scriptable
 * Announce slot. A bus call to Announce records the caller's unique name as the peer and starts
 * watching it, and PageUpdate sends a signal addressed to that peer alone. When the peer leaves
 * the bus the watcher clears it, and later updates are dropped until someone announces again.
 */
#include "TrayBus.h"

#include "TrayChannel.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace camtray {

TrayBus::TrayBus(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {
    watcher_.setConnection(bus_);
    watcher_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    // The announced program went away: nobody to tell any more.
    connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString& name) {
        if (name == peer_) peer_.clear();
        watcher_.removeWatchedService(name);
    });
}

TrayBus::~TrayBus() {
    // Only an instance that took the name gives the name and the object back.
    if (!claimed_) return;
    bus_.unregisterObject(QString::fromLatin1(channel::kObjectPath));
    bus_.unregisterService(QString::fromLatin1(channel::kBusName));
}

bool TrayBus::Claim() {
    if (!bus_.isConnected()) return false;
    // The bus gives the name to one owner only, at once: no race between two starts.
    if (!bus_.registerService(QString::fromLatin1(channel::kBusName))) return false;
    // This is set as soon as the name is held, even if exporting the object then fails, so the
    // destructor still releases the name.
    claimed_ = true;
    return bus_.registerObject(QString::fromLatin1(channel::kObjectPath), QString::fromLatin1(channel::kInterface),
                               this, QDBusConnection::ExportScriptableSlots);
}

void TrayBus::Announce() {
    // message() only describes a call that came over the bus; a direct call has no caller to
    // record.
    if (!calledFromDBus()) return;
    // A new announcement replaces the earlier peer and stops watching it.
    if (!peer_.isEmpty()) watcher_.removeWatchedService(peer_);
    peer_ = message().service();
    watcher_.addWatchedService(peer_);
}

void TrayBus::PageUpdate(int code) {
    if (peer_.isEmpty()) return;
    QDBusMessage signal = QDBusMessage::createTargetedSignal(peer_, QString::fromLatin1(channel::kObjectPath),
                                                             QString::fromLatin1(channel::kInterface),
                                                             QString::fromLatin1(channel::kPageUpdate));
    signal << code;
    bus_.send(signal);
}

}  // namespace camtray
