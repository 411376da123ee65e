#pragma once
// One Mivo per profile: two copies would share the settings, the scale files
// and the camera. No widgets.
//
// The first copy holds a lock file in the profile's data folder and listens on
// a local socket whose name is derived from that folder, in the user's
// runtime folder (which only the user can reach; the peer's user is checked
// as well). A later copy finds the lock taken, asks the first through the
// socket to bring its window to the front, and ends. A lock left by a copy
// that crashed names a process that no longer runs and is taken over.
//
// Thread rule: user-interface thread; Claim blocks for at most a few seconds.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace mivo {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claimed {
        First,     // this copy runs; RaiseRequested comes when another starts
        Asked,     // another copy runs and was asked to come to the front
        Unreached, // another copy holds the lock but does not answer
    };

    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    Claimed Claim(QString* error = nullptr);

    // The lock file and the socket of a data folder.
    static QString LockPath(const QString& dataFolder);
    static QString SocketPath(const QString& dataFolder);

signals:
    // Another copy was started: the window should come to the front.
    void RaiseRequested();

private:
    bool Listen(QString* error);
    void Answer();

    QString dataFolder_;
    QLockFile lock_;
    QLocalServer server_;
};

}  // namespace mivo
