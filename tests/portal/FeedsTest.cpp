#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>

#include "portal/Feeds.h"
#include "portal/Scenario.h"

namespace portal {
namespace {

std::time_t TodayAt(int hour, int minute) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::tm Local(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

TEST(PortalDefaultServers, OpenTodayAndTomorrowAroundTheLocalTime) {
    for (const auto& [hour, minute] : {std::pair{0, 10}, std::pair{9, 45}, std::pair{12, 0},
                                       std::pair{23, 20}, std::pair{23, 59}}) {
        const std::time_t now = TodayAt(hour, minute) + 7;
        const int today = Local(now).tm_yday;
        const Json::Value servers = DefaultServers("http://o", now);
        int openToday = 0, laterToday = 0, tomorrow = 0;
        long long previous = 0;
        std::set<std::string> ids;
        for (const auto& server : servers) {
            for (const char* member :
                 {"gamename", "site", "open_time", "name", "play_url", "quhao", "id", "fuwuqi"}) {
                ASSERT_TRUE(server[member].isString()) << member;
            }
            const long long openTime = std::stoll(server["open_time"].asString());
            const std::tm local = Local(static_cast<std::time_t>(openTime));
            EXPECT_TRUE(local.tm_min == 0 || local.tm_min == 30);
            EXPECT_EQ(local.tm_sec, 0);
            EXPECT_GT(openTime, previous) << "in opening order";
            previous = openTime;
            ids.insert(server["id"].asString());
            if (local.tm_yday == today) {
                ++(openTime < now ? openToday : laterToday);
            } else {
                EXPECT_EQ(local.tm_yday, Local(now + 86400).tm_yday);
                ++tomorrow;
            }
        }
        const std::string at = std::to_string(hour) + ":" + std::to_string(minute);
        EXPECT_GE(openToday, 1) << at;
        EXPECT_EQ(laterToday > 0, hour < 23 || minute < 30) << at;
        EXPECT_EQ(tomorrow, 3) << at;
        EXPECT_EQ(ids.size(), servers.size()) << at;
    }
}

TEST(PortalIsUpdateFor, ComparesNumbersAndOtherwiseTexts) {
    EXPECT_TRUE(IsUpdateFor("1.0.0.10", "1.0.0.9"));
    EXPECT_FALSE(IsUpdateFor("1.0.0.9", "1.0.0.10"));
    EXPECT_FALSE(IsUpdateFor("1.0", "1.0.0.0"));
    EXPECT_TRUE(IsUpdateFor("1.0.0.1", "1.0"));
    EXPECT_TRUE(IsUpdateFor("1.0.0.0", ""));
    EXPECT_TRUE(IsUpdateFor("../evil", "1.0.0.0"));
    EXPECT_FALSE(IsUpdateFor("1.0.0.0-Beta", "1.0.0.0-beta"));
}

TEST(PortalParseScenario, TurnsMinutesIntoOpeningTimes) {
    const auto patch = ParseScenario(
        R"({"servers": [{"id": "7", "open_in_minutes": -90}, {"id": "8"}, 5]})", 1000000);
    ASSERT_EQ(patch.error, "");
    const Json::Value& servers = *patch.changes.servers;
    EXPECT_EQ(servers[0]["open_time"].asString(), "994600");
    EXPECT_FALSE(servers[0].isMember("open_in_minutes"));
    EXPECT_FALSE(servers[1].isMember("open_time"));
    EXPECT_EQ(servers[2].asInt(), 5);  // passed on as given, for tests of odd feeds
}

TEST(PortalParseScenario, PlacesServersAtChosenLocalTimes) {
    struct Zone {
        Zone() { setenv("TZ", "Asia/Shanghai", 1), tzset(); }
        ~Zone() { unsetenv("TZ"), tzset(); }
    } zone;
    // 1000000 is 1970-01-12 21:46:40 in Shanghai; the next day's 10:00 is 1970-01-13 02:00 UTC.
    const auto patch = ParseScenario(
        R"({"servers": [{"id": "a", "open_at": {"day": 1, "time": "10:00"}},
                        {"id": "b", "open_at": {"day": 0, "time": "21:46:41"}}]})",
        1000000);
    ASSERT_EQ(patch.error, "");
    EXPECT_EQ((*patch.changes.servers)[0]["open_time"].asString(), "1044000");
    EXPECT_EQ((*patch.changes.servers)[1]["open_time"].asString(), "1000001");
    for (const char* bad :
         {R"({"day": 1})", R"({"day": 1, "time": "25:00"})", R"({"day": 1, "time": "10"})",
          R"({"day": "1", "time": "10:00"})", R"({"day": 1, "time": "10:00x"})", R"("10:00")"}) {
        const std::string body = std::string(R"({"servers": [{"open_at": )") + bad + "}]}";
        EXPECT_NE(ParseScenario(body, 1000000).error, "") << bad;
    }
}

TEST(PortalDecodeBase64, DecodesPaddedTextOnly) {
    EXPECT_EQ(DecodeBase64(""), "");
    EXPECT_EQ(DecodeBase64("TWFu"), "Man");
    EXPECT_EQ(DecodeBase64("TWE="), "Ma");
    EXPECT_EQ(DecodeBase64("TQ=="), "M");
    EXPECT_EQ(DecodeBase64("AP8A"), std::string("\0\xff\0", 3));
    for (const char* bad : {"TWF", "TW=u", "=QQQ", "TQ==TWFu", "TW u", "TQ=\n"}) {
        EXPECT_FALSE(DecodeBase64(bad)) << bad;
    }
}

}  // namespace
}  // namespace portal
