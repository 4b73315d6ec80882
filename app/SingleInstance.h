#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <memory>

// One launcher per user. The first start holds a lock file and listens on a local socket; a
// second start finds the lock held, asks the first through the socket to show its window, waits
// for the acknowledgement and ends. A lock left by a crashed launcher is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The name keys the lock and the socket; the default is per user.
    explicit SingleInstance(QString name = DefaultName(), QObject* parent = nullptr);

    // True when this process is now the launcher; false when another one runs (it was asked to
    // show itself, whether or not it answered).
    bool Claim();

    static QString DefaultName();

signals:
    void ShowRequested();

private:
    void Listen();
    bool AskRunningInstanceToShow() const;

    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};
