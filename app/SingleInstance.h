#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <memory>

// One launcher per user. The first start holds a lock file and listens on a local socket, both in
// one folder private to the user; a second start finds the lock held, asks the first through the
// socket to show its window, waits for the acknowledgement and ends. A lock left by a crashed
// launcher is taken over. Only a running launcher ends a start: when the lock cannot be taken for
// any other reason, that is reported and this launcher runs.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The name keys the lock and the socket; the default is per user.
    explicit SingleInstance(QString name = DefaultName(), QObject* parent = nullptr);

    // False only when another launcher of this user runs (it was asked to show itself, whether
    // or not it answered); true when this process goes on as the launcher.
    bool Claim();
    // True while this launcher holds the lock: no other launcher of this user runs.
    bool Held() const { return lock_ != nullptr; }
    // Stops listening and hands the lock over, to be released when the program has done all it
    // does; null when none is held.
    std::unique_ptr<QLockFile> TakeLock();

    static QString DefaultName();
    // The user's private runtime folder (platform/PrivateFolder.h); empty when there is none.
    static QString UserFolder();

signals:
    void ShowRequested();

private:
    void Listen();
    bool AskRunningInstanceToShow() const;
    bool HeldByRunningLauncher() const;

    QString name_;
    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};
