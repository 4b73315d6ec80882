#pragma once

#include <optional>
#include <string>
#include <vector>

namespace session {

// What a server line's button does now.
enum ServerState {
    kServerNotLaidOut = 0,
    kServerOpen = 1,         // plays the server
    kServerNotReminded = 2,  // sets a reminder
    kServerReminded = 3,     // clears the reminder
};

// One server of the opening-servers feed, with the launcher's own state of it.
struct ServerEntry {
    std::string gamename;
    std::string site;
    std::string open_time;  // decimal Unix seconds, as received
    std::string name;
    std::string play_url;
    std::string quhao;
    std::string id;
    std::string fuwuqi;
    bool reminded = false;
    int state = kServerNotLaidOut;
};

class PortalClient;

// The servers of a "user.serverList" answer in feed order; false when the answer is no JSON
// object or a refusal. Odd parts never fail the read: a member that is not text reads as empty
// text, an element that is not an object is skipped, a "res" that is not an array holds none.
bool ParseServerFeed(const std::string& answer, std::vector<ServerEntry>& servers);

// Asks the portal for the list; nothing when no list came (then the stored reminders stay).
std::optional<std::vector<ServerEntry>> FetchServerList(PortalClient& portal,
                                                        const std::string& token);

}  // namespace session
