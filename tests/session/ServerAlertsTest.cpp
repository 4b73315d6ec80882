// Which server each message about an opened server plays.
#include <gtest/gtest.h>

#include "session/ServerAlerts.h"

using session::ServerAlert;
using session::ServerAlerts;

namespace {

ServerAlert Alert(const std::string& id) {
    return {id, "开服提醒", "神域传说 " + id};
}

TEST(ServerAlertsTest, EachNotificationPlaysItsOwnServer) {
    ServerAlerts alerts;
    alerts.Notified(7, Alert("a"));
    alerts.Notified(8, Alert("b"));
    struct Case {
        std::uint32_t id;
        const char* action;
        std::optional<std::string> plays;
    } cases[] = {
        {7, "default", "a"}, {8, "default", "b"}, {8, "play", "b"},   {7, "play", "a"},
        {8, "dismiss", {}},  {9, "default", {}},  {0, "default", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(alerts.Invoked(c.id, c.action), c.plays) << c.id << " " << c.action;
    }
    EXPECT_EQ(alerts.Open(), (std::vector<std::uint32_t>{7, 8}));
    alerts.Closed(7);
    EXPECT_EQ(alerts.Invoked(7, "default"), std::nullopt) << "a closed message plays nothing";
    EXPECT_EQ(alerts.Invoked(8, "default"), "b");
    EXPECT_EQ(alerts.Open(), (std::vector<std::uint32_t>{8}));
}

TEST(ServerAlertsTest, BalloonsTakeTurns) {
    ServerAlerts alerts;
    EXPECT_EQ(alerts.ShownBalloon(), nullptr);
    EXPECT_TRUE(alerts.QueueBalloon(Alert("a"))) << "nothing showing: at once";
    EXPECT_FALSE(alerts.QueueBalloon(Alert("b")));
    EXPECT_FALSE(alerts.QueueBalloon(Alert("c")));
    ASSERT_NE(alerts.ShownBalloon(), nullptr);
    EXPECT_EQ(alerts.ShownBalloon()->serverId, "a");
    EXPECT_EQ(alerts.NextBalloon()->serverId, "b");
    EXPECT_EQ(alerts.ShownBalloon()->serverId, "b");
    EXPECT_EQ(alerts.NextBalloon()->serverId, "c");
    EXPECT_EQ(alerts.NextBalloon(), std::nullopt);
    EXPECT_EQ(alerts.ShownBalloon(), nullptr);
    EXPECT_EQ(alerts.NextBalloon(), std::nullopt);
    EXPECT_TRUE(alerts.QueueBalloon(Alert("d"))) << "the queue starts again";
}

}  // namespace
