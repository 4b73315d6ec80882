#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace session {

// The notices are polled at start and then about every hour (session/PollSchedule.h).
inline constexpr int kNoticePollPeriodMs = 3600000;

// One element of the reminder feed ("stat.remind"), kept for the time of one display.
struct Notice {
    int type = 0;
    std::string alert_title;
    std::string title;
    std::string content;
    std::string source_url;
    std::string jump_url;
};

// One element of the ads feed ("stat.getAds"); the launcher shows none of them.
struct Ad {
    int id = 0;
    std::string img_url;
    std::string img_url2;
    std::string over_img_url;
    std::string title;
    std::string jump_url;
};

class PortalClient;

// The notices of a feed answer, in feed order. An answer that is not JSON, a "res" that is not an
// array, elements that are not objects and elements with a member that is an array or an object
// give nothing for that answer or element; nothing here throws.
std::vector<Notice> ReadNotices(const std::string& answer);
std::vector<Ad> ReadAds(const std::string& answer);

// Asks the portal for the ads feed and reads it; nothing when the exchange brings nothing back.
// Blocks on the network: workers only.
std::vector<Ad> FetchAds(PortalClient& client);

// Types 1 and 2 are the portal's own business; the launcher shows every other type.
bool IsShownNotice(const Notice& notice);

// What the toast can show of a feed answer: its first readable notice of a shown type, the toast
// taking no more of a poll. Its title and body are cut to what the toast lays out, so a feed of
// any size costs the window nothing.
std::optional<Notice> FirstShownNotice(const std::string& answer);
// Asks the portal and picks as FirstShownNotice does. Blocks on the network: workers only.
std::optional<Notice> FetchShownNotice(PortalClient& client);
// How long the portal still holds the notice feed (Retry-After); zero when it does not.
std::chrono::milliseconds NoticeFeedHeld();

// The text's first `maxChars` UTF-8 characters, with an ellipsis after them when more followed.
std::string BoundText(std::string text, std::size_t maxChars);

}  // namespace session
