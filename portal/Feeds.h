#pragma once

#include <json/json.h>

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>

namespace portal {

// The default content of the feeds. Addresses point at the portal's own origin
// ("http://127.0.0.1:<port>"), so every picture and page they name is served here.

// Servers opening today and tomorrow around the local time "now", in opening order: two already
// open today (when the day is far enough along), up to two later today at the next half hours,
// and three tomorrow.
Json::Value DefaultServers(const std::string& origin, std::time_t now);
Json::Value DefaultNotices(const std::string& origin);
Json::Value DefaultAds(const std::string& origin);
Json::Value DefaultPrivileges(const std::string& origin);
Json::Value DefaultConfig(const std::string& origin);

struct UpdateAnnouncement {
    std::string version;
    std::string filePath;
    // How the setup program at filePath is published, when it lies in the --files folder:
    std::string signedVersion;            // the version its manifest names; empty: version
    bool signature = true;                // "<file>.sig" is served (with --update-key)
    bool tamper = false;                  // one byte of the served file differs from the signed
    std::size_t extraBytes = 0;           // served after the signed bytes
    std::optional<std::size_t> cutAfter;  // the connection ends after this many bytes
};
UpdateAnnouncement DefaultUpdate(const std::string& origin);

// Whether the announced version is an update for a client running "running". Dotted decimal
// versions compare by number ("1.10" is newer than "1.9"); anything else counts as an update
// when the texts differ, letter case aside.
bool IsUpdateFor(const std::string& announced, const std::string& running);

// The games of a server feed, once each, in feed order.
Json::Value GamesOf(const Json::Value& servers);

// A member of an object as text; anything but a string reads as empty text.
std::string TextMember(const Json::Value& object, const char* name);

// A server of the feed by its "id"; null when the feed has none.
Json::Value FindServer(const Json::Value& servers, const std::string& id);

}  // namespace portal
