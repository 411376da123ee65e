#pragma once
// camtray's end of the message channel (see TrayChannel.h) on a D-Bus
// connection: it owns the well-known name, takes announcements and sends
// PageUpdate to the announced caller alone. The name goes with the process,
// however it ends. Runs on the user-interface thread.
#include "TrayController.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusServiceWatcher>
#include <QObject>

namespace camtray {

class TrayBus : public QObject, protected QDBusContext, public PeerChannel {
    Q_OBJECT
public:
    explicit TrayBus(const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~TrayBus() override;

    // Takes the name and offers the object; false when another camtray owns
    // the name (or there is no bus).
    bool Claim();
    bool Connected() const { return bus_.isConnected(); }
    QString Peer() const { return peer_; }
    void PageUpdate(int code) override;

public slots:
    // Called over the bus: the caller becomes the announced peer.
    Q_SCRIPTABLE void Announce();

private:
    QDBusConnection bus_;
    QDBusServiceWatcher watcher_;
    QString peer_;
    bool claimed_ = false;
};

}  // namespace camtray
