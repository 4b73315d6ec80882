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

// Where an alert goes that the desktop's notification service did not take: balloons of a
// notification area that shows them, else the launcher's own corner window. Each shows one alert
// at a time.
enum class AlertPlace { Balloon, Corner };

// The alert's text for a message body, which notification services may read as markup: "&", "<"
// and ">" escaped, so a server's name shows as it is written and never as a link or a picture.
std::string MarkupEscaped(std::string_view text);

// Which alert each message on the desktop stands for, so that a click plays the server that
// message told of, however many opened in the same pass. Messages go to the desktop's
// notification service, each with an id of its own; where there is none, to one of the places
// that show one alert at a time: the others wait their turn.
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

    // An alert for the place: true when it shows now, false when it waits for the one showing.
    bool Queue(AlertPlace place, ServerAlert alert);
    // The alert showing in the place, if any.
    const ServerAlert* Shown(AlertPlace place) const;
    // The alert showing there has gone (clicked, closed or timed out): the next one, if any.
    std::optional<ServerAlert> Next(AlertPlace place);

    static constexpr std::string_view kPlayAction = "play";

private:
    std::map<std::uint32_t, ServerAlert> notifications_;
    std::deque<ServerAlert> turns_[2];  // per place; the front one is showing
};

}  // namespace session
