#pragma once

#include <QObject>
#include <QTimer>

#include "session/RetrySchedule.h"

class NetworkWatch;

// When to try reaching the portal again after it could not be reached: after growing waits drawn
// at random, past any hold the portal asked for, or soon after the system reports the network
// back. The player's own retry does not come through here. One attempt at a time.
class ReconnectTimer : public QObject {
    Q_OBJECT
public:
    explicit ReconnectTimer(QObject* parent);

    // An attempt (or the first load) failed: the next one is timed, unless one is timed already.
    void Failed();
    // Starts an attempt; false while one is on its way.
    bool Begin();
    // The portal answered: nothing is timed, and the next outage starts with a short wait.
    void Succeeded();
    // The system's network news, watched once an attempt has been timed; null before.
    NetworkWatch* Network() const { return network_; }

signals:
    // Time for the next attempt.
    void Due();
    // Seconds until the next timed attempt.
    void SecondsLeft(int seconds);

private:
    int Seconds() const { return (next_.remainingTime() + 999) / 1000; }
    void WatchNetwork();

    session::RetrySchedule schedule_;
    QTimer next_;
    QTimer countdown_;
    NetworkWatch* network_ = nullptr;
    bool attempting_ = false;
    bool offline_ = false;  // for the log: an outage's first failure and its end
};
