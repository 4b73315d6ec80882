/*
 * Builds the portal's default feeds as JSON and offers the helpers that read feeds back. The
 * server feed depends on the clock: OpeningTimes picks the moments in rising order and ServerEntry
 * derives every field from the moment and its position, so nothing is stored between calls. The
 * other defaults are fixed texts with addresses under the given origin. IsUpdateFor compares
 * versions through ParseVersion, and GamesOf and FindServer read members through TextMember, so
 * they tolerate feeds with missing or oddly typed members.
 */
#include "portal/Feeds.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#ifndef ORVIX_PORTAL_PROJECT_VERSION
#define ORVIX_PORTAL_PROJECT_VERSION "1.0.0.0"
#endif

namespace portal {
namespace {

constexpr std::time_t kHalfHour = 30 * 60;

struct Game {
    const char* name;
    const char* site;
};
constexpr Game kGames[] = {{"神域传说", "shenyu"},
                           {"龙城霸业", "longcheng"},
                           {"仙剑奇缘", "xianjian"},
                           {"三国风云", "sanguo"},
                           {"征途天下", "zhengtu"}};

// Local time of day "hour:minute" on the day of "when" plus dayOffset days.
std::time_t AtLocal(std::time_t when, int dayOffset, int hour, int minute) {
    std::tm local{};
    localtime_r(&when, &local);
    // The day may run past the month's end; mktime normalises it, so January 31 plus 1 becomes
    // February 1.
    local.tm_mday += dayOffset;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = 0;
    // A negative value lets mktime work out whether daylight saving applies at the new time, which
    // may differ from that at "when".
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// A key for testing whether two times share a local day. The day of the year is at most 365, so
// the factor 1000 keeps years apart: December 31, 2024 gives 124365 and the next day 125000.
int DayOf(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local.tm_yday + 1000 * local.tm_year;
}

// The half hour that begins at or before "when", in local time.
std::time_t HalfHourFloor(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return AtLocal(when, 0, local.tm_hour, local.tm_min < 30 ? 0 : 30);
}

std::vector<std::time_t> OpeningTimes(std::time_t now) {
    std::vector<std::time_t> times;
    const std::time_t midnight = AtLocal(now, 0, 0, 0);
    // One second is taken off so that an opening exactly at "now" does not count as past: at
    // 10:00:00 this gives 9:30, at 10:10 it gives 10:00.
    const std::time_t opened = HalfHourFloor(now - 1);
    // Two hours before the last opening, then that opening itself. Shortly after midnight one or
    // both fall on yesterday and are dropped: at 0:10 only 0:00 remains.
    for (const std::time_t t : {opened - 4 * kHalfHour, opened}) {
        if (t >= midnight && t < now) {
            times.push_back(t);
        }
    }
    // Strictly later than "now": at 10:00 and at 10:10 alike this is 10:30, and the second one
    // follows an hour later at 11:30.
    const std::time_t next = HalfHourFloor(now) + kHalfHour;
    for (const std::time_t t : {next, next + 2 * kHalfHour}) {
        // Late in the evening these reach into tomorrow, which has its own fixed times below. At
        // 23:10 only 23:30 stays; at 23:40 neither does.
        if (DayOf(t) == DayOf(now)) {
            times.push_back(t);
        }
    }
    for (const auto& [hour, minute] : {std::pair{10, 0}, std::pair{14, 30}, std::pair{20, 0}}) {
        times.push_back(AtLocal(now, 1, hour, minute));
    }
    return times;
}

// The same opening time, index and origin give the same entry, so an id from an earlier answer is
// found again while its opening keeps its position in the list.
Json::Value ServerEntry(const std::string& origin, std::time_t openTime, std::size_t index) {
    const Game& game = kGames[index % std::size(kGames)];
    const long long slot = static_cast<long long>(openTime / kHalfHour);
    // The last digit is the position, the digits before it the half hour. Opening time 1700001000
    // is slot 944445, so index 2 gives id 9444452.
    const std::string id = std::to_string(slot % 1000000 * 10 + static_cast<long long>(index % 10));
    // Stays within 100 to 499. Slot 944445 leaves 45 after division by 400, so the number is 145.
    const std::string number = std::to_string(100 + slot % 400);
    Json::Value server(Json::objectValue);
    server["gamename"] = game.name;
    server["site"] = game.site;
    server["open_time"] = std::to_string(static_cast<long long>(openTime));
    server["name"] = "双线" + number + "服";
    server["play_url"] = origin + "/pages/play?server_id=" + id;
    server["quhao"] = number;
    server["id"] = id;
    server["fuwuqi"] = "S" + number;
    return server;
}

Json::Value Notice(const std::string& type, const std::string& title, const std::string& content,
                   const std::string& url) {
    Json::Value notice(Json::objectValue);
    notice["type"] = type;
    notice["alert_title"] = "系统公告";
    notice["title"] = title;
    notice["content"] = content;
    notice["source_url"] = url;
    notice["jump_url"] = url;
    return notice;
}

// Splits at the dots and fails on any part that is empty or not all digits, so "", "1..2", "1.2."
// and "v1" give nothing.
std::optional<std::vector<unsigned long>> ParseVersion(const std::string& text) {
    std::vector<unsigned long> parts;
    std::size_t start = 0;
    while (true) {
        // With no further dot, find returns npos; the min turns that into the end of the text,
        // which also ends the loop below.
        const std::size_t dot = std::min(text.find('.', start), text.size());
        const std::string part = text.substr(start, dot - start);
        // Nine digits at most keep the value under 10^9, which fits even a 32-bit unsigned long,
        // so stoul cannot throw.
        if (part.empty() || part.size() > 9 ||
            !std::all_of(part.begin(), part.end(),
                         [](unsigned char c) { return std::isdigit(c); })) {
            return std::nullopt;
        }
        parts.push_back(std::stoul(part));
        if (dot == text.size()) {
            return parts;
        }
        start = dot + 1;
    }
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes must be compared first, since std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

Json::Value DefaultServers(const std::string& origin, std::time_t now) {
    Json::Value servers(Json::arrayValue);
    std::size_t index = 0;
    for (const std::time_t openTime : OpeningTimes(now)) {
        servers.append(ServerEntry(origin, openTime, index++));
    }
    return servers;
}

Json::Value DefaultNotices(const std::string& origin) {
    Json::Value notices(Json::arrayValue);
    notices.append(Notice("3", "新服开启", "神域传说 双线新服今晚八点开启，登录即送新手礼包！",
                          origin + "/pages/news?id=1"));
    return notices;
}

Json::Value DefaultAds(const std::string& origin) {
    Json::Value ads(Json::arrayValue);
    const char* titles[] = {"神域传说 全新资料片", "龙城霸业 周年庆典"};
    // The bound must match the number of titles. Advert 1 leads to news 2 and advert 2 to news 3,
    // as the default notice uses news 1.
    for (int i = 1; i <= 2; ++i) {
        const std::string picture = origin + "/img/ad_" + std::to_string(i);
        Json::Value ad(Json::objectValue);
        ad["id"] = std::to_string(i);
        ad["img_url"] = picture + ".png";
        ad["img_url2"] = picture + "_small.png";
        ad["over_img_url"] = picture + "_over.png";
        ad["title"] = titles[i - 1];
        ad["jump_url"] = origin + "/pages/news?id=" + std::to_string(i + 1);
        ads.append(ad);
    }
    return ads;
}

Json::Value DefaultPrivileges(const std::string& origin) {
    const char* titles[] = {"会员特权", "每日礼包", "充值返利", "专属客服", "等级加速", "生日福利"};
    Json::Value privileges(Json::arrayValue);
    // The bound must match the number of titles, as each is read by i - 1.
    for (int i = 1; i <= 6; ++i) {
        const std::string picture = origin + "/img/priv_" + std::to_string(i);
        Json::Value entry(Json::objectValue);
        entry["type"] = std::to_string(i);
        entry["img"] = picture + ".png";
        entry["hover_img"] = picture + "_hover.png";
        entry["url"] = origin + "/pages/privilege?type=" + std::to_string(i);
        entry["title"] = titles[i - 1];
        entry["width"] = "476";
        entry["height"] = "297";
        privileges.append(entry);
    }
    return privileges;
}

Json::Value DefaultConfig(const std::string& origin) {
    Json::Value config(Json::objectValue);
    // Each name serves both as the config key and as the page's path. The game-server page reads
    // "privile_help" and "pay_url" from this object.
    for (const char* page : {"find_pwd", "change_pwd", "change_face_log", "privile_help"}) {
        config[page] = origin + "/pages/" + page;
    }
    config["exchange_url"] = origin + "/pages/exchange";
    config["pay_url"] = origin + "/pages/pay";
    config["bbs_url"] = origin + "/bbs/";
    return config;
}

UpdateAnnouncement DefaultUpdate(const std::string& origin) {
    const std::string version = ORVIX_PORTAL_PROJECT_VERSION;
    // The values are given by position, so they must follow the field order of UpdateAnnouncement:
    // signature on, no tampering, no extra bytes, no cut.
    return {version, origin + "/downloads/OrvixSetup_" + version, {}, true, false, 0, {}};
}

bool IsUpdateFor(const std::string& announced, const std::string& running) {
    auto newer = ParseVersion(announced);
    auto current = ParseVersion(running);
    // One unreadable version is enough to fall back to comparing texts, so a client that sends no
    // version is offered the update.
    if (!newer || !current) {
        return !SameIgnoringCase(announced, running);
    }
    const std::size_t length = std::max(newer->size(), current->size());
    // Vectors compare part by part and a longer one wins when the rest is equal. Padding with
    // zeros makes "1.2" and "1.2.0" equal, so neither updates the other.
    newer->resize(length, 0);
    current->resize(length, 0);
    return *newer > *current;
}

Json::Value GamesOf(const Json::Value& servers) {
    Json::Value games(Json::arrayValue);
    std::vector<std::string> seen;
    for (const auto& server : servers) {
        const std::string name = TextMember(server, "gamename");
        if (name.empty() || std::find(seen.begin(), seen.end(), name) != seen.end()) {
            continue;
        }
        seen.push_back(name);
        Json::Value game(Json::objectValue);
        // Counted after the push, so ids start at 1 and follow the order of first appearance; a
        // different feed order gives a game a different id.
        game["gameid"] = std::to_string(seen.size());
        game["gamename"] = name;
        game["site"] = TextMember(server, "site");
        games.append(game);
    }
    return games;
}

std::string TextMember(const Json::Value& object, const char* name) {
    if (!object.isObject()) {
        return {};
    }
    // On a const value a missing member reads as null without being added, and so ends up as empty
    // text.
    const Json::Value& value = object[name];
    return value.isString() ? value.asString() : std::string();
}

Json::Value FindServer(const Json::Value& servers, const std::string& id) {
    for (const auto& server : servers) {
        // An entry without a text id reads as "", so an empty id must be ruled out or it would
        // match such an entry. With duplicate ids the first entry wins.
        if (TextMember(server, "id") == id && !id.empty()) {
            return server;
        }
    }
    return Json::Value();
}

}  // namespace portal
