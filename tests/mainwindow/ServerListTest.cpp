// The server column of the main window against a reference portal with servers at chosen times
// (portal and window share one TZ): texts, places, icons, clicks, reminders across runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "api/CommonUtils.h"
#include "config/ConfigFile.h"
#include "config/Reminders.h"
#include "session/ServerListLayout.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowEvents.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/main/ServerListColumn.h"
#include "ui/skin/CButtonST.h"
#include "ui/skin/CLabel.h"
#include "ui/web/CExplorer.h"

using namespace mainlayout;

namespace {

// Runs the server column in the real window against a portal with a scripted server list. Servers
// and SignInOnStart prepare the portal and the saved account, so they go before Open, which shows
// the window and waits for the list; clicks, commands and MinutePass then change the icons.
// Reminders are written when Close destroys the window, so StoredReminders is read after it, and
// column is only valid between Open and Close. Today formats the local date and relies on the time
// zone the suite sets, which the portal shares.
std::string Today(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[64];
    return std::string(text, std::strftime(text, sizeof text, format, &tm));
}

class ServerListTest : public testsupport::MainWindowFixture {
protected:
    static void SetUpTestSuite() {
        // Has to come before the base class starts the portal, since a process gets its
        // environment when it starts; tzset makes this process take up the change too.
        setenv("TZ", "Asia/Shanghai", 1);  // the portal inherits it
        tzset();
        MainWindowFixture::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        // The portal goes first, so the time zone stays the same for as long as it runs.
        MainWindowFixture::TearDownTestSuite();
        unsetenv("TZ");
        tzset();
    }

    // The text is put into the scenario as it stands, so it has to be a complete JSON array.
    void Servers(const std::string& json) {
        ASSERT_TRUE(portal->SetScenario(R"({"servers": )" + json + "}"));
    }

    // Signed in on start-up as a fresh account.
    void SignInOnStart() {
        // The tests share one portal, so the counter gives each call a name that has not been
        // registered yet.
        static int accounts = 0;
        const std::string name = "servers_" + std::to_string(accounts++);
        std::string answer;
        ASSERT_EQ(CCommonUtils::Register(name, "secret", answer), 1);
        Json::Value root;
        Json::Reader().parse(answer, root);
        SaveCurrentUser(name, root["res"]["ssid"].asString());
    }

    // Opens the window and waits for its server list (true when one came).
    bool Open() {
        window = std::make_unique<COrvixDlg>(&dispatch);
        dispatch.SetActions(window.get());
        QSignalSpy loaded(window.get(), &COrvixDlg::ServerListLoaded);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The list may have arrived while the window was being shown, and wait() would only see a
        // further one, so the count is checked first.
        EXPECT_TRUE(loaded.count() > 0 || loaded.wait(20000));
        column = window->findChild<ServerListColumn*>();
        // The signal also comes when loading fails, with false as its argument.
        return !loaded.isEmpty() && loaded.first().first().toBool();
    }
    // Ends the window as the program does; it stores the reminders.
    void Close() {
        // The dispatch object outlives the window and has to let go of it before it is destroyed.
        dispatch.SetActions(nullptr);
        window.reset();
        column = nullptr;
    }

    CExplorer* Page() const { return static_cast<CExplorer*>(window->Control(IDC_MAIN_PAGE)); }
    // The player's own page, loaded.
    bool WaitForSignedInPage() const {
        return QTest::qWaitFor(
            [this] {
                // Having a document is not enough, as the signed-out page is one too; the ssid in
                // the address tells the player's page apart.
                return window->IsSignedIn() && Page()->HasDocument() &&
                       !QUrlQuery(Page()->url()).queryItemValue("ssid").isEmpty();
            },
            30000);
    }
    // The script's result comes through a callback, so this runs the event loop until it is there.
    // After ten seconds without one it records a failure.
    QVariant Evaluate(const QString& script) const {
        QVariant result;
        bool done = false;
        Page()->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
        return result;
    }
    // Waits until the clock shows `t` (or has passed it).
    static void WaitForClock(std::time_t t) {
        // Gives up after 15 seconds, so the time asked for must be nearer than that.
        ASSERT_TRUE(QTest::qWaitFor([t] { return std::time(nullptr) >= t; }, 15000));
    }
    QString LabelText(int slot) const { return column->LabelSlot(slot)->text(); }
    QRect InWindow(const QWidget* child) const {
        // A slot's geometry is relative to the column, while layout places are given in window
        // coordinates.
        return child->geometry().translated(column->pos());
    }
    static std::string StoredReminders() {
        return app::ReadConfigText(app::kUserInfoSection, app::kRemindServersKey);
    }

    ServerListColumn* column = nullptr;
};

TEST_F(ServerListTest, LinesGroupByDayAndHourWhereTheWindowPutsThem) {
    // The servers are not in order of time: 10:00, 11:20, 10:30. The column keeps the feed's order
    // and starts a new header whenever the hour changes, so the 10:00 header appears a second time
    // for the last one.
    Servers(R"([
        {"gamename": "神域传说", "name": "双线1服", "id": "a", "open_at": {"day": 0, "time": "10:00"}},
        {"gamename": "龙城霸业", "name": "电信5服", "id": "b", "open_at": {"day": 0, "time": "11:20"}},
        {"gamename": "神域传说", "name": "双线2服", "id": "c", "open_at": {"day": 0, "time": "10:30"}}])");
    ASSERT_TRUE(Open());

    const char* weekdays[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    // strftime's %w counts from 0 for Sunday, which is the order of the array.
    const std::string header = "       今日开服   " + Today("%m月%d日") + "     " +
                               weekdays[std::atoi(Today("%w").c_str())];
    auto* dayHeader = static_cast<CLabel*>(window->Control(IDC_SERVER_HEADER_TODAY));
    auto* hourHeader = static_cast<CLabel*>(window->Control(IDC_SERVER_HEADER_TOMORROW));
    EXPECT_EQ(dayHeader->text().toStdString(), header);
    // The first hour header has a label of its own outside the slots, so slot 0 is already the
    // first server.
    EXPECT_EQ(hourHeader->text(), "--10:00 开启");
    const QStringList lines = {"神域传说   双线1服", "--11:00 开启", "龙城霸业   电信5服",
                               "--10:00 开启", "神域传说   双线2服"};
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(LabelText(i), lines[i]) << "slot " << i;
    }
    EXPECT_EQ(column->LabelSlot(5), nullptr);

    // The first line hangs 5 pixels below the hour header, 5 in and 50 short of its right edge;
    // its button sits 18 pixels right of the line, 20 wide.
    const QRect hour = ControlRect(IDC_SERVER_HEADER_TOMORROW);
    const QRect line = InWindow(column->LabelSlot(0));
    EXPECT_EQ(line, QRect(QPoint(hour.left() + 5, hour.bottom() + 6),
                          QPoint(hour.right() - 50, hour.bottom() + 25)));
    EXPECT_EQ(InWindow(column->ButtonSlot(0)),
              QRect(line.right() + 19, line.top(), 20, line.height()));
    // Headers take label slots but no button slots: three servers give buttons 0 to 2 beside five
    // labels.
    EXPECT_EQ(column->ButtonSlot(3), nullptr);

    const QFont day = dayHeader->font();
    EXPECT_TRUE(day.bold());
    EXPECT_EQ(hourHeader->TextColour(), QColor(27, 178, 85));
    EXPECT_FALSE(column->LabelSlot(0)->font().bold());
    EXPECT_EQ(column->LabelSlot(0)->BackgroundColour(), QColor(245, 245, 245));
}

TEST_F(ServerListTest, TheOpeningSecondShowsTheReminderButtonsAndTheNextPassPlays) {
    SignInOnStart();
    const std::time_t t = std::time(nullptr) + 8;  // time enough to open the window
    const std::string at = std::to_string(t);
    Servers(R"([{"gamename": "神域传说", "name": "双线1服", "id": "plain", "open_time": ")" + at +
            R"("}, {"gamename": "神域传说", "name": "双线2服", "id": "asked", "open_time": ")" +
            at + R"("}])");
    ASSERT_TRUE(Open());
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->IsSignedIn(); }, 20000));
    // If opening the window took longer than the eight seconds, the server would already be open
    // and the steps below would prove nothing.
    ASSERT_LT(std::time(nullptr), t);
    QSignalSpy opened(window.get(), &COrvixDlg::ServerOpened);
    // Server commands start at 200, so 201 is the second server's button.
    window->OnCommand(201);  // remind me of the second
    EXPECT_EQ(column->ButtonIcon(1), session::kIconReminded);

    WaitForClock(t);
    MinutePass();
    // The wait may end after second t has passed, so the icons are only checked if the clock still
    // shows t after the pass. In that second a server does not yet count as open.
    if (std::time(nullptr) == t) {  // the pass ran in the opening second itself
        EXPECT_EQ(column->ButtonIcon(0), session::kIconRemind);
        EXPECT_EQ(column->ButtonIcon(1), session::kIconReminded);
    }
    WaitForClock(t + 1);
    MinutePass();
    EXPECT_EQ(column->ButtonIcon(0), session::kIconPlay);
    EXPECT_EQ(column->ButtonIcon(1), session::kIconPlay);
    // Both servers have opened, but only the one with a reminder is announced.
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.first().first().toString(), "asked");
    MinutePass();
    EXPECT_EQ(opened.count(), 1) << "told once";

    Close();
    EXPECT_EQ(StoredReminders(), "") << "an opened server's reminder is not kept";
}

TEST_F(ServerListTest, SignedOutAClickOpensTheLoginDialogAndChangesNothing) {
    Servers(R"([{"gamename": "神域传说", "name": "双线1服", "id": "a", "open_in_minutes": 60}])");
    ASSERT_TRUE(Open());
    ASSERT_FALSE(window->IsSignedIn());
    QString modal;
    // Queued before the click, which blocks in the modal dialog; the timer fires inside the
    // dialog's loop and closes it, or the click would not return.
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            modal = dialog->metaObject()->className();
            dialog->close();
        }
    });
    QTest::mouseClick(column->ButtonSlot(0), Qt::LeftButton);
    EXPECT_EQ(modal, "CDlgLogin");
    EXPECT_EQ(column->ButtonIcon(0), session::kIconRemind);
    Close();
    EXPECT_EQ(StoredReminders(), "");
}

TEST_F(ServerListTest, RemindersReachThePageAndSurviveARestart) {
    SignInOnStart();
    // An id that ends a string and a call and then sets x. Put into the page's script without
    // escaping it would run, which the check of typeof x would show.
    const std::string odd = "\");x=1;//";
    Servers(R"([{"gamename": "神域传说", "name": "双线1服", "id": "a", "open_in_minutes": 60},
                {"gamename": "神域传说", "name": "双线2服", "id": "\");x=1;//", "open_in_minutes": 90}])");
    ASSERT_TRUE(Open());
    ASSERT_TRUE(WaitForSignedInPage());

    for (int slot : {0, 1}) {
        QTest::mouseClick(column->ButtonSlot(slot), Qt::LeftButton);
        EXPECT_EQ(column->ButtonIcon(slot), session::kIconReminded);
    }
    // The page learns of a click some time after the icon has changed, so it is asked again until
    // both reminders are there.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return Evaluate("!!(window.reminders && reminders['a'] && reminders['\");x=1;//'])")
                .toBool();
        },
        10000))
        << "the page shows both reminders";
    EXPECT_EQ(Evaluate("typeof x").toString(), "undefined") << "the id stayed text";
    // The same command sets and clears: the first server already has a reminder, so this removes
    // it.
    window->OnCommand(200);  // and clears the first
    EXPECT_EQ(column->ButtonIcon(0), session::kIconRemind);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Evaluate("!!reminders['a']").toBool(); }, 10000));

    // A page loaded again in the same run gets the reminders as they are now, not as stored.
    ASSERT_TRUE(Evaluate("window.reminders = {}; true").toBool());
    // The page's reminders have just been emptied, so the wait below cannot be met by the old
    // document before the reload takes effect.
    Page()->Refresh();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Evaluate("!!(window.reminders && reminders['\");x=1;//'])").toBool(); },
        20000))
        << "the reloaded page has the reminder set in this run";
    EXPECT_FALSE(Evaluate("!!reminders['a']").toBool());
    Close();
    // Only the reminder still set is stored, with the id exactly as the feed gave it.
    EXPECT_EQ(StoredReminders(), odd);

    // The next run shows the reminder, and the page has it from "returnTimer" during its load.
    ASSERT_TRUE(Open());
    EXPECT_EQ(column->ButtonIcon(1), session::kIconReminded);
    EXPECT_EQ(column->ButtonIcon(0), session::kIconRemind);
    ASSERT_TRUE(WaitForSignedInPage());
    EXPECT_TRUE(Evaluate("!!reminders['\");x=1;//'] && !reminders['a']").toBool());
}

TEST_F(ServerListTest, WithoutAListTheStoredRemindersStayAsTheyAre) {
    // Forty ids of 11 characters and 39 commas make 479 characters, well past the 300 asked for
    // below.
    std::string longValue;
    for (int i = 0; i < 40; ++i) {
        longValue += (i ? "," : "") + std::string("server-") + std::to_string(1000 + i);
    }
    ASSERT_GT(longValue.size(), 300u);
    ASSERT_TRUE(app::WriteConfigString(app::kUserInfoSection, app::kRemindServersKey, longValue));
    ASSERT_TRUE(portal->SetScenario(R"({"actions": {"user.serverList": {"status": 500}}})"));
    // Without a list the window knows no servers, and closing it must not replace the stored
    // reminders with nothing.
    EXPECT_FALSE(Open());
    Close();
    EXPECT_EQ(StoredReminders(), longValue);

    // With a list that holds those servers, every one of them is kept.
    std::string servers = "[";
    // The same ids in the same order, so that the value written on closing can be compared as
    // text.
    for (int i = 0; i < 40; ++i) {
        servers += (i ? "," : "") + std::string(R"({"gamename":"G","name":"N","id":"server-)") +
                   std::to_string(1000 + i) + R"(","open_in_minutes":60})";
    }
    ASSERT_TRUE(portal->Reset());
    Servers(servers + "]");
    ASSERT_TRUE(Open());
    EXPECT_EQ(column->ButtonIcon(39), session::kIconReminded);
    Close();
    EXPECT_EQ(StoredReminders(), longValue);
}

TEST_F(ServerListTest, LongAndOddFeedsDoNotBreakTheColumn) {
    std::string servers = "[";
    // Servers alternate between 30 and 90 minutes from now, so neighbours are an hour apart and
    // each one needs a new hour header.
    for (int i = 0; i < 201; ++i) {
        servers += (i ? "," : "") + std::string(R"({"gamename":"G","name":"N","id":")") +
                   std::to_string(i) + R"(","open_in_minutes":)" + std::to_string(30 + i % 2 * 60) +
                   "}";
    }
    Servers(servers + "]");
    ASSERT_TRUE(Open());
    EXPECT_NE(column->ButtonSlot(0), nullptr);
    // This is the button with index 199; the feed has 201 servers, but the column stops laying out
    // before that one.
    window->OnCommand(399);  // past the laid-out buttons: nothing
    Close();

    // In turn: a res that is an object instead of an array, an array mixing a number, a string, a
    // list and an entry with fields of the wrong kind, and JSON that is cut short.
    for (const char* body :
         {R"({"error":"0","res":{"0":{"id":"x"}}})",
          R"({"error":"0","res":[1,"x",[2],{"id":["y"],"open_time":{}}]})", "{\"res\":["}) {
        SCOPED_TRACE(body);
        Json::Value rule;
        // Set as a string value, so the writer does the quoting and the portal sends the body as
        // it stands, even when it is not valid JSON.
        rule["actions"]["user.serverList"]["body"] = body;
        ASSERT_TRUE(portal->SetScenario(Json::FastWriter().write(rule)));
        // Whether such a list counts as loaded is left open; what matters is that opening, a
        // minute's pass and closing all get through.
        Open();
        MinutePass();
        Close();
    }
}

}  // namespace
