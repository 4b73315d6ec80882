#pragma once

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

// The servers of a "user.serverList" answer in feed order; nothing when the answer is no JSON
// object. Odd members never fail the read: a member that is not text reads as empty text, an
// element that is not an object gives an entry of empty texts.
bool ParseServerFeed(const std::string& answer, std::vector<ServerEntry>& servers);

}  // namespace session
