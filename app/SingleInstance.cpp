#include "app/SingleInstance.h"

#include <unistd.h>

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

constexpr int kExchangeTimeoutMs = 2000;
const QByteArray kShowRequest = "show\n";
const QByteArray kAcknowledgement = "ok\n";

QString RuntimeFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_.nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->canReadLine() && peer->readLine() == kShowRequest) {
                    peer->write(kAcknowledgement);
                    peer->flush();
                    emit ShowRequested();
                }
            });
        }
    });
}

QString SingleInstance::DefaultName() {
    return QStringLiteral("orvix-launcher-%1").arg(getuid());
}

bool SingleInstance::Claim() {
    lock_ = std::make_unique<QLockFile>(RuntimeFolder() + QLatin1Char('/') + name_ + ".lock");
    lock_->setStaleLockTime(0);  // only a dead owner makes a lock stale
    if (lock_->tryLock(0)) {
        Listen();
        return true;
    }
    AskRunningInstanceToShow();
    return false;
}

void SingleInstance::Listen() {
    // A socket file left by a crashed launcher would make listen() fail.
    QLocalServer::removeServer(name_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(name_);
}

bool SingleInstance::AskRunningInstanceToShow() const {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kExchangeTimeoutMs)) {
        return false;
    }
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(kExchangeTimeoutMs)) {
        return false;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kExchangeTimeoutMs)) {
            return false;
        }
    }
    return socket.readLine() == kAcknowledgement;
}
