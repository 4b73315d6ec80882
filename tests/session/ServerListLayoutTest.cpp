/*
 * Checks the path of the server column from the portal's answer to what a click does.
 * ParseServerFeed and FetchServerList turn JSON into ServerEntry values, LayoutServerList turns
 * those and a clock time into headers, lines, buttons and states, and ServerList keeps entries and
 * layout together between passes and clicks. Times are built by At in a fixed zone, so the
 * expected dates hold on any machine. A ServerList is loaded first, then passed once with the
 * stored reminder ids, and after that clicked or passed again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "session/ServerList.h"
#include "session/ServerListLayout.h"
#include "tests/support/FakePortalClient.h"

namespace {

using namespace session;

// The column's template hour header, in pixels.
const ColumnRect kHourHeader{595, 153, 820, 175};

// Fixes the time zone for the whole suite, because both At and the expected day and hour texts
// depend on local time.
class ServerListLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("TZ", "Asia/Shanghai", 1);
        // Makes the C library take up the new TZ value before the first conversion.
        tzset();
    }
};

// Takes calendar values as written, with month 1 for January. mktime carries values past their
// range over, so hour 34 means 10:00 on the next day, which the long list test relies on.
std::time_t At(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets the library work out whether daylight saving applies.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Builds an entry as the feed would give it, with the opening time as decimal text in seconds. The
// id is part of the name, so an expected line such as "双线0服" tells which entry it came from.
ServerEntry Server(const std::string& id, std::time_t openTime,
                   const std::string& game = "神域传说") {
    ServerEntry entry;
    entry.id = id;
    entry.gamename = game;
    entry.name = "双线" + id + "服";
    entry.open_time = std::to_string(openTime);
    return entry;
}

// A label without its rectangle, so that the grouping tests compare kind and text only and do not
// change when the spacing does.
struct Label {
    ColumnLabelKind kind;
    std::string text;
    bool operator==(const Label&) const = default;
};

std::vector<Label> Labels(const ServerListLayout& layout) {
    std::vector<Label> labels;
    for (const PlacedLabel& label : layout.labels) {
        labels.push_back({label.kind, label.text});
    }
    return labels;
}

constexpr auto kDay = ColumnLabelKind::DayHeader;
constexpr auto kHour = ColumnLabelKind::HourHeader;
constexpr auto kLine = ColumnLabelKind::Line;

// The first group's day and hour go to dayHeader and hourHeader, not into labels, so the label
// list begins with a line. Later headers appear among the labels where the day or hour changes
// from the entry just before.
TEST_F(ServerListLayoutTest, HeadersAndLinesFollowTheDaysAndHoursOfTheFeed) {
    const std::time_t now = At(2026, 12, 15, 9, 30);
    struct Case {
        const char* what;
        std::vector<std::time_t> times;
        std::string dayHeader;
        std::string hourHeader;
        std::vector<Label> labels;
    };
    // The feed's order is kept and never sorted. Minutes do not count for grouping: 10:00 and
    // 10:30 on the 16th share one header. A new day brings its own hour header too, and hours are
    // written without a leading zero, as in "--9:00".
    const Case cases[] = {
        {"only neighbours group: 10:00, 11:00, 10:00 make three groups",
         {At(2026, 12, 15, 10), At(2026, 12, 15, 11, 30), At(2026, 12, 15, 10, 45)},
         "       今日开服   12月15日     星期二",
         "--10:00 开启",
         {{kLine, "神域传说   双线0服"},
          {kHour, "--11:00 开启"},
          {kLine, "神域传说   双线1服"},
          {kHour, "--10:00 开启"},
          {kLine, "神域传说   双线2服"}}},
        {"a day header only where the date changes",
         {At(2026, 12, 15, 20), At(2026, 12, 16, 10), At(2026, 12, 16, 10, 30),
          At(2026, 12, 17, 9)},
         "       今日开服   12月15日     星期二",
         "--20:00 开启",
         {{kLine, "神域传说   双线0服"},
          {kDay, "       明日开服   12月16日     星期三"},
          {kHour, "--10:00 开启"},
          {kLine, "神域传说   双线1服"},
          {kLine, "神域传说   双线2服"},
          {kDay, "       近期开服   12月17日     星期四"},
          {kHour, "--9:00 开启"},
          {kLine, "神域传说   双线3服"}}},
        {"the same day of another month is another day",
         {At(2026, 11, 15, 10), At(2026, 12, 15, 10)},
         "       已开服   11月15日     星期日",
         "--10:00 开启",
         {{kLine, "神域传说   双线0服"},
          {kDay, "       今日开服   12月15日     星期二"},
          {kHour, "--10:00 开启"},
          {kLine, "神域传说   双线1服"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ServerEntry> entries;
        for (std::size_t i = 0; i < c.times.size(); ++i) {
            // The id is the position in the feed, which ties each expected line to its time.
            entries.push_back(Server(std::to_string(i), c.times[i]));
        }
        const ServerListLayout layout = LayoutServerList(entries, now, std::nullopt, kHourHeader);
        EXPECT_EQ(layout.dayHeader, c.dayHeader);
        EXPECT_EQ(layout.hourHeader, c.hourHeader);
        EXPECT_EQ(Labels(layout), c.labels);
    }
}

// Whole dates are compared, across the ends of months and years.
TEST_F(ServerListLayoutTest, TheDayTextComparesWholeDates) {
    struct Case {
        std::time_t now;
        std::time_t open;
        const char* header;
    };
    // Elapsed hours do not decide the wording: at 9:00 on the 18th, midnight is only 15 hours off
    // yet counts as tomorrow, and 20:00 the evening before counts as opened. Rows with the same
    // day number in another month or year guard against comparing the day alone. In the leap year
    // 2028, February 29 follows the 28th, so March 1 is two days away.
    const Case cases[] = {
        {At(2026, 12, 18, 9), At(2026, 12, 18, 23), "今日开服   12月18日     星期五"},
        {At(2026, 12, 18, 9), At(2026, 12, 19, 0), "明日开服   12月19日     星期六"},
        {At(2026, 12, 18, 9), At(2026, 12, 17, 20), "已开服   12月17日     星期四"},
        {At(2026, 12, 18, 9), At(2026, 12, 20, 10), "近期开服   12月20日     星期日"},
        {At(2026, 12, 18, 9), At(2027, 1, 18, 10), "近期开服   01月18日     星期一"},
        {At(2026, 12, 18, 9), At(2026, 11, 18, 10), "已开服   11月18日     星期三"},
        {At(2026, 12, 18, 9), At(2025, 12, 18, 10), "已开服   12月18日     星期四"},
        {At(2026, 12, 31, 22), At(2027, 1, 1, 8), "明日开服   01月01日     星期五"},
        {At(2027, 1, 1, 8), At(2026, 12, 31, 22), "已开服   12月31日     星期四"},
        {At(2026, 11, 30, 9), At(2026, 12, 1, 9), "明日开服   12月01日     星期二"},
        {At(2026, 11, 30, 9), At(2026, 12, 30, 9), "近期开服   12月30日     星期三"},
        {At(2028, 2, 28, 9), At(2028, 2, 29, 9), "明日开服   02月29日     星期二"},
        {At(2028, 2, 28, 9), At(2028, 3, 1, 9), "近期开服   03月01日     星期三"},
    };
    for (const Case& c : cases) {
        const ServerListLayout layout =
            LayoutServerList({Server("a", c.open)}, c.now, std::nullopt, kHourHeader);
        // The seven leading spaces are part of the header text.
        EXPECT_EQ(layout.dayHeader, std::string("       ") + c.header);
    }
    // A later group of another day reads the same way.
    const ServerListLayout layout =
        LayoutServerList({Server("a", At(2026, 12, 17, 9)), Server("b", At(2026, 12, 19, 9))},
                         At(2026, 12, 18, 9), std::nullopt, kHourHeader);
    // Label 0 is the line of "a", so the day header of "b" comes next at index 1.
    EXPECT_EQ(layout.labels.at(1).text, "       明日开服   12月19日     星期六");
}

// Each rectangle is derived from the one before it, so a shift carries on down the column. Labels
// are 20 high with 5 between them, which puts each top 25 below the last, starting at 175 + 5 =
// 180.
TEST_F(ServerListLayoutTest, EachLabelHangsBelowThePreviousOneAndEachButtonBesideItsLine) {
    const std::time_t now = At(2026, 12, 15, 8);
    // Two servers share an hour, the third changes the hour and the fourth changes the day, so
    // that each kind of neighbour occurs.
    const std::vector<ServerEntry> entries = {
        Server("a", At(2026, 12, 15, 10)), Server("b", At(2026, 12, 15, 10)),
        Server("c", At(2026, 12, 15, 11)), Server("d", At(2026, 12, 16, 11))};
    const ServerListLayout layout = LayoutServerList(entries, now, std::nullopt, kHourHeader);
    const std::vector<ColumnRect> labels = {
        {600, 180, 770, 200},                        // line below the template header: +5, -50
        {600, 205, 770, 225},                        // line below a line
        {595, 230, 820, 250},                        // hour header below a line: -5, +50
        {600, 255, 770, 275}, {595, 280, 820, 300},  // day header below a line
        {593, 305, 820, 325},                        // hour header below that day header: -2
        {598, 330, 770, 350},
    };
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(layout.labels.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(layout.labels[i].rect, labels[i]) << "label " << i;
    }
    ASSERT_EQ(layout.buttons.size(), 4u);
    // A button starts 18 pixels past its line's right edge, 770 + 18 = 788. The last line's left
    // edge has moved to 598 but its right edge has not, so the button column stays straight.
    EXPECT_EQ(layout.buttons[0].rect, (ColumnRect{788, 180, 808, 200}));
    EXPECT_EQ(layout.buttons[3].rect, (ColumnRect{788, 330, 808, 350}));
    // The entry is an index into the server list, which a click needs because headers take up
    // labels but no buttons.
    EXPECT_EQ(layout.buttons[3].entry, 3u);
}

// A server is open only once the clock is past its opening time, so equality still counts as
// waiting. A list of stored ids marks a first pass and sets the reminders from it; nullopt marks a
// later pass, which goes by the flag already in the entry.
TEST_F(ServerListLayoutTest, StatesFollowTheClockAndTheReminders) {
    const std::time_t t = At(2026, 12, 15, 10);
    struct Case {
        const char* what;
        std::string openTime;
        std::time_t now;
        std::optional<std::vector<std::string>> stored;
        bool remindedBefore;
        int state;
        int icon;
        bool listed;
    };
    const std::string at = std::to_string(t);
    const std::vector<std::string> stored = {"x", "s1"};
    // State 1 with icon 160 is open, 2 with 162 is waiting, and 3 with 161 is waiting with a
    // reminder. A time that cannot be read becomes 0, long past, so the server shows as open and
    // its stored reminder is not listed.
    const Case cases[] = {
        {"opening this second is not open yet", at, t, std::nullopt, false, 2, 162, false},
        {"one second later it is open", at, t + 1, std::nullopt, false, 1, 160, false},
        {"a stored reminder before the opening", at, t - 60, stored, false, 3, 161, true},
        {"a stored reminder of an opened server is dropped", at, t + 1, stored, false, 1, 160,
         false},
        {"later passes keep the entry's own flag", at, t - 60, std::nullopt, true, 3, 161, true},
        {"later passes ignore what is stored", at, t - 60, std::nullopt, false, 2, 162, false},
        {"a time that is no number counts as 0", "soon", t, stored, false, 1, 160, false},
        {"a time past the calendar counts as 0", "99999999999999999999", t, stored, false, 1, 160,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServerEntry entry = Server("s1", 0);
        entry.open_time = c.openTime;
        entry.reminded = c.remindedBefore;
        const ServerListLayout layout = LayoutServerList({entry}, c.now, c.stored, kHourHeader);
        EXPECT_EQ(layout.states[0].state, c.state);
        EXPECT_EQ(layout.buttons[0].icon, c.icon);
        EXPECT_EQ(layout.remindedIds,
                  c.listed ? std::vector<std::string>{"s1"} : std::vector<std::string>{});
    }
    // A stored id that only begins like the server's id is no reminder of it.
    const ServerListLayout prefix =
        LayoutServerList({Server("s", t)}, t - 60, std::vector<std::string>{"s1"}, kHourHeader);
    EXPECT_EQ(prefix.states[0].state, kServerNotReminded);
}

// Labels and buttons have separate limits, and either one can end the list. Since the first
// headers stand outside the labels, the first server costs one label and later ones two or three.
TEST_F(ServerListLayoutTest, ALongListFillsTheSlotsAndStops) {
    const std::time_t now = At(2026, 12, 15, 8);
    struct Case {
        const char* what;
        int servers;
        int hours[2];  // hours after 10:00 of the even and odd servers
        std::size_t lines;
    };
    // In the second case 100 lines need 1 + 99 * 2 = 199 labels and one more server would need
    // 201. In the third case 67 lines need 1 + 66 * 3 = 199, and one more would need 202.
    const Case cases[] = {
        {"201 servers of one hour", 201, {0, 0}, kServerButtonSlots},
        {"10:00 and 11:00 in turn: a header and a line per server", 201, {0, 1}, 100},
        {"today and tomorrow in turn: two headers and a line per server", 201, {0, 24}, 67},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ServerEntry> entries;
        for (int i = 0; i < c.servers; ++i) {
            // An offset of 24 gives hour 34, which At carries over to 10:00 the next day.
            entries.push_back(Server(std::to_string(i), At(2026, 12, 15, 10 + c.hours[i % 2])));
        }
        const ServerListLayout layout = LayoutServerList(entries, now, std::nullopt, kHourHeader);
        EXPECT_LE(layout.labels.size(), kServerLabelSlots);
        EXPECT_EQ(layout.buttons.size(), c.lines);
        EXPECT_EQ(layout.states.size(), entries.size());  // every server still has its state
        // A header is not placed unless its server's line fits as well, so the column cannot end
        // on a header.
        EXPECT_EQ(layout.labels.back().kind, kLine);
    }
}

// The buttons are named by what they do, so assistive technology can tell them apart; the name
// follows a click as the icon does.
TEST_F(ServerListLayoutTest, ClicksPlayOrToggleTheReminderAndNeedASignedInPlayer) {
    const std::time_t t = At(2026, 12, 15, 10);
    ServerList list(kHourHeader);
    // The servers open an hour before and an hour after t, so the first button plays and the
    // second handles a reminder.
    list.Load({Server("open", t - 3600), Server("soon", t + 3600)});
    const ServerListLayout& layout = list.Pass(t, {});
    EXPECT_EQ(layout.buttons[0].name, "进入游戏 双线open服");
    EXPECT_EQ(layout.buttons[1].name, "提醒 双线soon服");

    // Without a signed-in player the click only asks for a login and leaves the reminder unset.
    const ServerLineAction signedOut = list.Click(1, false);
    EXPECT_EQ(signedOut.kind, ServerLineAction::Login);
    EXPECT_EQ(list.entries()[1].state, kServerNotReminded);

    EXPECT_EQ(list.Click(0, true).kind, ServerLineAction::Play);
    const ServerLineAction set = list.Click(1, true);
    EXPECT_EQ(set.kind, ServerLineAction::SetReminder);
    EXPECT_EQ(set.id, "soon");
    EXPECT_EQ(set.icon, kIconReminded);
    EXPECT_EQ(set.name, "取消提醒 双线soon服");
    // The click updates the stored layout as well as the returned action, so the two agree without
    // another Pass.
    EXPECT_EQ(list.layout().buttons[1].name, set.name);
    EXPECT_TRUE(list.entries()[1].reminded);
    const ServerLineAction cleared = list.Click(1, true);
    EXPECT_EQ(cleared.kind, ServerLineAction::ClearReminder);
    EXPECT_EQ(cleared.icon, kIconRemind);
    EXPECT_EQ(cleared.name, "提醒 双线soon服");
    EXPECT_FALSE(list.entries()[1].reminded);

    EXPECT_EQ(list.Click(2, true).kind, ServerLineAction::None);  // no such slot
    // The largest index checks that the bounds test does not wrap around, as index + 1 would.
    EXPECT_EQ(list.Click(static_cast<std::size_t>(-1), true).kind, ServerLineAction::None);
}

TEST_F(ServerListLayoutTest, AReminderThatComesDueIsReportedOnceAndNotSavedAgain) {
    const std::time_t t = At(2026, 12, 15, 10);
    ServerList list(kHourHeader);
    // Having no value differs from an empty list: an empty list would overwrite the stored
    // reminders before they were ever read.
    EXPECT_FALSE(list.IdsToSave().has_value());  // nothing loaded: the stored value stays

    list.Load({Server("a", t), Server("b", t + 600)});
    // The first pass takes the reminder for "a" from the stored ids, and the click then adds "b".
    list.Pass(t - 60, {"a"});
    list.Click(1, true);
    // The empty stored list of a later pass does not clear the reminders already held.
    EXPECT_TRUE(list.Pass(t - 30, {}).justOpened.empty());
    EXPECT_EQ(list.IdsToSave(), (std::vector<std::string>{"a", "b"}));
    // At t + 1 the reminder for "a" is reported by its index and dropped, so the next pass stays
    // silent. "b" opens at t + 600 and is still due to be saved.
    EXPECT_EQ(list.Pass(t + 1, {}).justOpened, std::vector<std::size_t>{0});
    EXPECT_TRUE(list.Pass(t + 61, {}).justOpened.empty());
    EXPECT_EQ(list.IdsToSave(), std::vector<std::string>{"b"});
}

// The return value tells whether the answer was a usable reply, and the list tells what it held,
// so an answer can be read and still give no servers.
TEST_F(ServerListLayoutTest, OddFeedsGiveWhatTheyCanAndNeverThrow) {
    struct Case {
        const char* answer;
        bool read;
        std::vector<std::string> ids;
    };
    // Nesting this deep must end as an unread answer, not as an exception. Both strings outlive
    // the case table, which keeps only a pointer to the second.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    const std::string deepAnswer = "{\"res\":" + deep + "}";
    // Elements that are not objects are skipped, while an object with an unusable id stays with an
    // empty one. A "res" that is not an array gives no servers, and an error of "1" or a top level
    // that is not an object counts as unread.
    const Case cases[] = {
        {R"({"error":"0","res":[{"id":"1","open_time":"5"},{"id":"2"}]})", true, {"1", "2"}},
        {R"({"res":{"0":{"id":"1"}}})", true, {}},
        {R"({"res":[1,"x",null,[],{"id":"3"}]})", true, {"3"}},
        {R"({"res":[{"id":["1"],"name":{"a":1},"open_time":1800000000}]})", true, {""}},
        {R"({"res":"nothing"})", true, {}},
        {R"({"error":"1","msg":"ssid_check_error"})", false, {}},
        {"[]", false, {}},
        {"not json", false, {}},
        {"", false, {}},
        {deepAnswer.c_str(), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        std::vector<ServerEntry> servers;
        EXPECT_EQ(ParseServerFeed(c.answer, servers), c.read);
        std::vector<std::string> ids;
        for (const ServerEntry& server : servers) {
            ids.push_back(server.id);
        }
        EXPECT_EQ(ids, c.ids);
    }
    std::vector<ServerEntry> servers;
    // A number is accepted for a text field and turned into digits, but an array becomes empty
    // text.
    ParseServerFeed(R"({"res":[{"open_time":1800000000,"name":["x"]}]})", servers);
    EXPECT_EQ(servers[0].open_time, "1800000000");
    EXPECT_EQ(servers[0].name, "");
}

// The optional keeps a failed fetch apart from a list with no servers in it, so a caller can hold
// on to what it already has.
TEST_F(ServerListLayoutTest, OnlyAnAnsweredListCountsAsLoaded) {
    testsupport::FakePortalClient portal;
    EXPECT_FALSE(FetchServerList(portal, "t").has_value()) << "nothing came back";
    portal.SetAnswer("user.serverList", R"({"error":"1","code":"ssid_check_error"})");
    EXPECT_FALSE(FetchServerList(portal, "t").has_value()) << "refused";
    portal.SetAnswer("user.serverList", R"({"error":"0","res":[{"id":"7"}]})");
    const auto servers = FetchServerList(portal, "t");
    ASSERT_TRUE(servers.has_value());
    EXPECT_EQ(servers->at(0).id, "7");
    // The token is the request's only field.
    EXPECT_EQ(portal.Calls().back().fields, std::vector<std::string>{"t"});
}

}  // namespace
