#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

namespace mivo {
namespace {

constexpr char kRaise[] = "raise\n";
constexpr char kRaised[] = "ok\n";
// The running copy answers from its event loop, which may still be busy
// starting (the splash, the first camera search).
constexpr int kAnswerWait_ms = 8000;

// The running copy may still be between taking the lock and listening.
constexpr int kConnectTries = 10;
constexpr int kConnectPause_ms = 300;

bool SameUser(const QLocalSocket& peer) {
    ucred cred{};
    socklen_t size = sizeof cred;
    return ::getsockopt(int(peer.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 &&
           cred.uid == ::getuid();
}

}  // namespace

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent), dataFolder_(dataFolder), lock_(LockPath(dataFolder)) {
    // Only a lock whose process has ended is stale, however old it is.
    lock_.setStaleLockTime(0);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_.nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            if (!SameUser(*peer)) {
                peer->abort();
                continue;
            }
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (!peer->canReadLine()) return;
                if (peer->readLine(64) == kRaise) {
                    peer->write(kRaised);
                    peer->flush();
                    emit RaiseRequested();
                }
                peer->disconnectFromServer();
            });
        }
    });
}

SingleInstance::~SingleInstance() {
    server_.close();
    lock_.unlock();
}

QString SingleInstance::LockPath(const QString& dataFolder) {
    return QDir::cleanPath(dataFolder + QStringLiteral("/Mivo.lock"));
}

QString SingleInstance::SocketPath(const QString& dataFolder) {
    const QByteArray key = QFile::encodeName(QDir(dataFolder).absolutePath());
    const QString name = QStringLiteral("mivo-%1.socket")
                             .arg(QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24)));
    // The runtime folder belongs to the user alone (mode 0700): nobody else
    // can reach the socket. Qt makes it when XDG_RUNTIME_DIR is not set.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/') + name;
}

SingleInstance::Claimed SingleInstance::Claim(QString* error) {
    QDir().mkpath(dataFolder_);
    if (lock_.tryLock(0)) {
        Listen(error);
        return Claimed::First;
    }
    if (lock_.error() != QLockFile::LockFailedError) {
        // The folder cannot hold a lock (read-only, full): run without one
        // rather than not at all.
        if (error) *error = QStringLiteral("Cannot lock \"%1\"").arg(QDir::toNativeSeparators(LockPath(dataFolder_)));
        return Claimed::First;
    }
    for (int attempt = 0; attempt < kConnectTries; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(SocketPath(dataFolder_));
        if (socket.waitForConnected(kAnswerWait_ms)) {
            socket.write(kRaise);
            if (socket.waitForBytesWritten(kAnswerWait_ms) && socket.waitForReadyRead(kAnswerWait_ms) &&
                socket.readLine(64) == kRaised)
                return Claimed::Asked;
            break;  // it listens but does not answer (busy or hung): asking again would not help
        }
        QThread::msleep(kConnectPause_ms);
    }
    if (error) *error = QStringLiteral("Mivo is already running.");
    return Claimed::Unreached;
}

bool SingleInstance::Listen(QString* error) {
    const QString path = SocketPath(dataFolder_);
    // A socket file left by a copy that crashed: the lock says it is ours now.
    QLocalServer::removeServer(path);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (server_.listen(path)) return true;
    // Without the socket a later copy cannot raise this one, but it still
    // finds the lock and does not run beside it.
    if (error) *error = server_.errorString();
    return false;
}

}  // namespace mivo
