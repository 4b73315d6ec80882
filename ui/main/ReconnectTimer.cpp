#include "ui/main/ReconnectTimer.h"

#include <algorithm>

#include "platform/Log.h"
#include "ui/main/NetworkWatch.h"

namespace {

// An attempt opens with the configuration and the automatic sign-in: while the portal holds
// either, no timed attempt goes out.
std::chrono::milliseconds Held() {
    return session::StartExchangesHeld();
}

}  // namespace

ReconnectTimer::ReconnectTimer(QObject* parent) : QObject(parent) {
    next_.setSingleShot(true);
    connect(&next_, &QTimer::timeout, this, [this] {
        countdown_.stop();
        emit Due();
    });
    countdown_.setInterval(1000);
    connect(&countdown_, &QTimer::timeout, this, [this] { emit SecondsLeft(Seconds()); });
}

// The network's state matters only while an attempt is timed; it is watched from then on, off
// the start's path. When the network comes back the attempt comes soon, though not at once: the
// network of many players comes back at the same moment. Not every system can tell; the timed
// attempts do without.
void ReconnectTimer::WatchNetwork() {
    if (network_ != nullptr) {
        return;
    }
    network_ = new NetworkWatch(this);
    connect(network_, &NetworkWatch::Online, this, [this] {
        if (next_.isActive()) {
            platform::LogInfo("network", "the system reports the network back");
            next_.start(std::min(next_.remainingTime(), schedule_.SoonDelayMs(Held())));
            emit SecondsLeft(Seconds());
        }
    });
}

void ReconnectTimer::Failed() {
    WatchNetwork();
    attempting_ = false;
    if (next_.isActive()) {
        return;
    }
    next_.start(schedule_.NextDelayMs(Held()));
    platform::LogWarning("network", std::string(offline_ ? "still" : "now") +
                                        " offline: the portal is out of reach; next attempt in " +
                                        std::to_string(Seconds()) + " s");
    offline_ = true;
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
    if (offline_) {
        platform::LogInfo("network", "back online: the portal is reached again");
        offline_ = false;
    }
    attempting_ = false;
    schedule_.Reset();
    next_.stop();
    countdown_.stop();
}
