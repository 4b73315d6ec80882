#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace session {

// The player's alert that a reminded server has opened.
struct ServerAlert {
    std::string serverId;
    std::string title;
    std::string text;
};

// Which alert each message on the desktop stands for, so that a click plays the server that
// message told of, however many opened in the same pass. Messages go to the desktop's
// notification service, each with an id of its own; where there is none, to balloons of the
// notification area, which show one at a time: the others wait their turn.
class ServerAlerts {
public:
    // The notification service took the alert as `notification`.
    void Notified(std::uint32_t notification, ServerAlert alert);
    // The player chose `action` on a notification: the server to play, when it is one of ours
    // and the action plays ("default" is a click on the message itself).
    std::optional<std::string> Invoked(std::uint32_t notification, std::string_view action) const;
    // The service closed it, whatever the reason.
    void Closed(std::uint32_t notification);
    // Our notifications still on the desktop, to take down at the launcher's end.
    std::vector<std::uint32_t> Open() const;

    // An alert for a balloon: true when it shows now, false when it waits for the one showing.
    bool QueueBalloon(ServerAlert alert);
    // The balloon showing, if any.
    const ServerAlert* ShownBalloon() const;
    // The balloon showing has gone (clicked or timed out): the next one to show, if any.
    std::optional<ServerAlert> NextBalloon();

    static constexpr std::string_view kPlayAction = "play";

private:
    std::map<std::uint32_t, ServerAlert> notifications_;
    std::deque<ServerAlert> balloons_;  // the front one is showing
};

}  // namespace session
