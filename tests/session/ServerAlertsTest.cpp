// Which server each message about an opened server plays.
#include <gtest/gtest.h>

#include "session/ServerAlerts.h"

using session::AlertPlace;
using session::ServerAlert;
using session::ServerAlerts;

namespace {

// The id is repeated in the body, so alerts made for different servers also differ in text.
ServerAlert Alert(const std::string& id) {
    return {id, "开服提醒", "神域传说 " + id};
}

// Notification ids lead to server ids, and both "default" and "play" start the server. Another
// action, or an id never notified, gives nullopt.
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
    // Invoking does not use a notification up; only Closed takes it off the open list.
    EXPECT_EQ(alerts.Open(), (std::vector<std::uint32_t>{7, 8}));
    alerts.Closed(7);
    EXPECT_EQ(alerts.Invoked(7, "default"), std::nullopt) << "a closed message plays nothing";
    EXPECT_EQ(alerts.Invoked(8, "default"), "b");
    EXPECT_EQ(alerts.Open(), (std::vector<std::uint32_t>{8}));
}

TEST(ServerAlertsTest, EachPlaceShowsOneAlertAtATime) {
    ServerAlerts alerts;
    // In each place "a" shows at once while "b" and "c" wait. One Next then brings up "b", so both
    // places leave the loop with "c" still queued.
    for (const AlertPlace place : {AlertPlace::Balloon, AlertPlace::Corner}) {
        EXPECT_EQ(alerts.Shown(place), nullptr);
        EXPECT_TRUE(alerts.Queue(place, Alert("a"))) << "nothing showing: at once";
        EXPECT_FALSE(alerts.Queue(place, Alert("b")));
        EXPECT_FALSE(alerts.Queue(place, Alert("c")));
        ASSERT_NE(alerts.Shown(place), nullptr);
        EXPECT_EQ(alerts.Shown(place)->serverId, "a");
        EXPECT_EQ(alerts.Next(place)->serverId, "b");
        EXPECT_EQ(alerts.Shown(place)->serverId, "b");
    }
    EXPECT_EQ(alerts.Next(AlertPlace::Balloon)->serverId, "c");
    // Next on an emptied queue also clears what is shown, which is why the later Queue of "d"
    // returns true again.
    EXPECT_EQ(alerts.Next(AlertPlace::Balloon), std::nullopt);
    EXPECT_EQ(alerts.Shown(AlertPlace::Balloon), nullptr);
    EXPECT_EQ(alerts.Next(AlertPlace::Balloon), std::nullopt);
    EXPECT_EQ(alerts.Shown(AlertPlace::Corner)->serverId, "b") << "the places take turns apart";
    EXPECT_TRUE(alerts.Queue(AlertPlace::Balloon, Alert("d"))) << "the queue starts again";
}

// The characters &, < and > are replaced, while both kinds of quote stay as they are.
TEST(ServerAlertsTest, MessageBodiesShowMarkupAsText) {
    EXPECT_EQ(session::MarkupEscaped(R"(<a href="smb://h/x">神域</a> & <img src=x>)"),
              R"(&lt;a href="smb://h/x"&gt;神域&lt;/a&gt; &amp; &lt;img src=x&gt;)");
    // An ampersand is escaped even where it already begins an entity; otherwise the reader would
    // see "&" in place of the text that was sent.
    EXPECT_EQ(session::MarkupEscaped("&amp;"), "&amp;amp;") << "escaped once more, as written";
    EXPECT_EQ(session::MarkupEscaped("双线1服 'x' \"y\""), "双线1服 'x' \"y\"");
}

}  // namespace
