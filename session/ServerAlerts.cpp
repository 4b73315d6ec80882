/*
 * Ties the player's answers on the desktop back to the server alerts they belong to. Alerts that
 * the notification service took are kept by its id until Closed removes them. The others wait in
 * one queue per place, where the front one is showing: the caller shows an alert at once only when
 * Queue returns true, and calls Next when it has gone.
 */
#include "session/ServerAlerts.h"

#include <utility>

namespace session {

void ServerAlerts::Notified(std::uint32_t notification, ServerAlert alert) {
    notifications_[notification] = std::move(alert);
}

std::optional<std::string> ServerAlerts::Invoked(std::uint32_t notification,
                                                 std::string_view action) const {
    const auto found = notifications_.find(notification);
    // Choosing an action removes nothing: the id stays known until Closed.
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

bool ServerAlerts::Queue(AlertPlace place, ServerAlert alert) {
    std::deque<ServerAlert>& turns = turns_[static_cast<int>(place)];
    turns.push_back(std::move(alert));
    // A size of 1 means the place was free before this alert.
    return turns.size() == 1;
}

const ServerAlert* ServerAlerts::Shown(AlertPlace place) const {
    const std::deque<ServerAlert>& turns = turns_[static_cast<int>(place)];
    return turns.empty() ? nullptr : &turns.front();
}

std::optional<ServerAlert> ServerAlerts::Next(AlertPlace place) {
    std::deque<ServerAlert>& turns = turns_[static_cast<int>(place)];
    // With A and B queued, this drops A and returns a copy of B, which stays at the front as the
    // one showing.
    if (!turns.empty()) {
        turns.pop_front();
    }
    if (turns.empty()) {
        return std::nullopt;
    }
    return turns.front();
}

std::string MarkupEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace session
