#include "session/ServerAlerts.h"

#include <utility>

namespace session {

void ServerAlerts::Notified(std::uint32_t notification, ServerAlert alert) {
    notifications_[notification] = std::move(alert);
}

std::optional<std::string> ServerAlerts::Invoked(std::uint32_t notification,
                                                 std::string_view action) const {
    const auto found = notifications_.find(notification);
    if (found == notifications_.end() || (action != "default" && action != kPlayAction)) {
        return std::nullopt;
    }
    return found->second.serverId;
}

void ServerAlerts::Closed(std::uint32_t notification) {
    notifications_.erase(notification);
}

std::vector<std::uint32_t> ServerAlerts::Open() const {
    std::vector<std::uint32_t> ids;
    for (const auto& [id, alert] : notifications_) {
        ids.push_back(id);
    }
    return ids;
}

bool ServerAlerts::QueueBalloon(ServerAlert alert) {
    balloons_.push_back(std::move(alert));
    return balloons_.size() == 1;
}

const ServerAlert* ServerAlerts::ShownBalloon() const {
    return balloons_.empty() ? nullptr : &balloons_.front();
}

std::optional<ServerAlert> ServerAlerts::NextBalloon() {
    if (!balloons_.empty()) {
        balloons_.pop_front();
    }
    if (balloons_.empty()) {
        return std::nullopt;
    }
    return balloons_.front();
}

}  // namespace session
