/*
 * Decides by a lock file which process is the launcher, and uses a local socket beside it only to
 * pass on the wish to show the window. Claim either takes the lock and listens, or finds a live
 * owner, sends it "show" and waits for "ok". Where neither works out, the start goes on without a
 * lock.
 */
#include "app/SingleInstance.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

#include <cstdio>

#include "platform/PrivateFolder.h"

namespace {

// Limits each wait separately, so connecting, writing and reading may together take longer than
// 2000 ms.
constexpr int kExchangeTimeoutMs = 2000;
// readLine keeps the line end, so both constants carry it for the comparisons.
const QByteArray kShowRequest = "show\n";
const QByteArray kAcknowledgement = "ok\n";

void Report(const QString& message) {
    std::fprintf(stderr, "Orvix: %s\n", qUtf8Printable(message));
}

const QString kRunsAnyway = QStringLiteral("; this launcher runs without the one-launcher check");

}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_.nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                // A partial line such as "sho" stays buffered until its newline arrives.
                if (peer->canReadLine() && peer->readLine() == kShowRequest) {
                    peer->write(kAcknowledgement);
                    // Sends the answer before the slots of ShowRequested run, since the other
                    // process is waiting for it.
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

// Nobody else can take the lock or the socket name there.
QString SingleInstance::UserFolder() {
    return QFile::decodeName(platform::UserRuntimeFolder().c_str());
}

std::unique_ptr<QLockFile> SingleInstance::TakeLock() {
    // Held() turns false after this, though the lock itself lasts as long as the caller keeps the
    // returned object.
    server_.close();
    return std::move(lock_);
}

bool SingleInstance::Claim() {
    const QString folder = UserFolder();
    if (folder.isEmpty()) {
        Report(QStringLiteral("no private folder for the launcher lock") + kRunsAnyway);
        return true;
    }
    socketPath_ = folder + QLatin1Char('/') + name_;
    lock_ = std::make_unique<QLockFile>(socketPath_ + ".lock");
    lock_->setStaleLockTime(0);  // only a dead owner makes a lock stale
    if (lock_->tryLock(0)) {
        Listen();
        return true;
    }
    if (!HeldByRunningLauncher()) {
        Report(QStringLiteral("the launcher lock %1 cannot be taken").arg(lock_->fileName()) +
               kRunsAnyway);
        // Without the lock object Held() is false, and Listen is not called on this path.
        lock_.reset();
        return true;
    }
    // The result is not used: the held lock alone decides that this start ends.
    AskRunningInstanceToShow();
    return false;
}

// A lock file of this user that names a live process; anything else is no launcher to defer to.
bool SingleInstance::HeldByRunningLauncher() const {
    qint64 pid = 0;
    QString host;
    QString application;
    // LockFailedError means that another process has the lock; a missing permission, for one,
    // gives a different error and so no launcher to defer to.
    return lock_->error() == QLockFile::LockFailedError &&
           QFileInfo(lock_->fileName()).ownerId() == getuid() &&
           lock_->getLockInfo(&pid, &host, &application) && pid > 0;
}

void SingleInstance::Listen() {
    // A socket file left by a crashed launcher would make listen() fail.
    QLocalServer::removeServer(socketPath_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    // A failure here leaves the lock held, so later starts still end but cannot bring this window
    // up.
    if (!server_.listen(socketPath_)) {
        Report(QStringLiteral("a second start cannot reach this launcher: ") +
               server_.errorString());
    }
}

bool SingleInstance::AskRunningInstanceToShow() const {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(kExchangeTimeoutMs)) {
        return false;
    }
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(kExchangeTimeoutMs)) {
        return false;
    }
    // The answer may come in pieces, and each piece starts a new wait.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kExchangeTimeoutMs)) {
            return false;
        }
    }
    return socket.readLine() == kAcknowledgement;
}
