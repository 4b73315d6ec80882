#include "ui/main/ReconnectTimer.h"

#include <QNetworkInformation>

ReconnectTimer::ReconnectTimer(QObject* parent) : QObject(parent) {
    next_.setSingleShot(true);
    connect(&next_, &QTimer::timeout, this, [this] {
        countdown_.stop();
        emit Due();
    });
    countdown_.setInterval(1000);
    connect(&countdown_, &QTimer::timeout, this, [this] { emit SecondsLeft(Seconds()); });
}

// The network's state matters only while an attempt is timed; its backend is loaded then, off
// the start's path.
void ReconnectTimer::WatchNetwork() {
    if (watching_) {
        return;
    }
    watching_ = true;
    // Not every system can tell; the timed attempts do without.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        connect(
            QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                if (reachability == QNetworkInformation::Reachability::Online && next_.isActive()) {
                    emit Due();
                }
            });
    }
}

void ReconnectTimer::Failed() {
    WatchNetwork();
    attempting_ = false;
    if (next_.isActive()) {
        return;
    }
    next_.start(schedule_.NextDelayMs());
    countdown_.start();
    emit SecondsLeft(Seconds());
}

bool ReconnectTimer::Begin() {
    if (attempting_) {
        return false;
    }
    attempting_ = true;
    next_.stop();
    countdown_.stop();
    return true;
}

void ReconnectTimer::Succeeded() {
    attempting_ = false;
    schedule_.Reset();
    next_.stop();
    countdown_.stop();
}
