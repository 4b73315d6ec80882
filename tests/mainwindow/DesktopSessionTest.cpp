// The main window on a desktop with no notification area (the offscreen platform has none), with
// and without a notification service of the test's own on the private session bus the test runs
// in: what a reminded server's opening tells the player, what a click on it plays, and where
// closing leaves the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QPointer>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QUrlQuery>
#include <QVariantMap>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/CommonUtils.h"
#include "platform/DebugLog.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowEvents.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/main/NoticeToast.h"
#include "ui/web/CExplorer.h"

namespace {

// The name the desktop notification standard gives the service. The interface has the same name,
// so Click uses this constant for the signal's interface too.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// A notification service as a desktop runs one, on a connection of its own: it keeps what it
// was asked to show and lets the test play the player's clicks.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // One Notify call as it arrived, with the id it was answered with.
    struct Shown {
        uint id;
        QString title, body;
        QStringList actions;
    };

    // A named connection is separate from Qt's shared session bus connection, so messages reach
    // this object over the bus as they would reach another program.
    NotificationService()
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "notifications")) {}
    ~NotificationService() override {
        // Qt forgets the connection by its name here; it closes once bus_ is gone too, and the bus
        // then frees the service name for later tests.
        QDBusConnection::disconnectFromBus(QStringLiteral("notifications"));
    }
    // The object is exported before the name is claimed, so whoever sees the name finds the object
    // behind it. The result is false without a session bus or when the name is already taken.
    // Until this is called the bus has no such service, which the other tests rely on.
    bool Register() {
        return bus_.isConnected() &&
               bus_.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
               bus_.registerService(kService);
    }
    // Sends the signal a desktop sends when the player clicks a message or one of its buttons. It
    // takes any id and action, also ones that were never shown.
    void Click(uint id, const QString& action) {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, "ActionInvoked");
        signal << id << action;
        bus_.send(signal);
    }

    std::vector<Shown> shown;
    std::vector<uint> closed;

public slots:
    // The unnamed arguments, among them the id of a message to replace, are ignored: each call
    // counts as a new message with a new id.
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int) {
        shown.push_back({++lastId_, summary, body, actions});
        return lastId_;
    }
    void CloseNotification(uint id) { closed.push_back(id); }

private:
    QDBusConnection bus_;
    // Raised before use, so the first message gets 41 and the second 42.
    uint lastId_ = 40;
};

class DesktopSessionTest : public testsupport::MainWindowFixture {
protected:
    std::string FirstScenario() const override { return kNoNotices; }

    CExplorer* Page() const {
        return static_cast<CExplorer*>(window->Control(mainlayout::IDC_MAIN_PAGE));
    }
    // runJavaScript returns at once and hands over the result later from the event loop, so the
    // wait has to keep events running until the callback has set done.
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
    // Gives the ids in the order they were played, such as "b,a", and an empty string while
    // nothing has been played.
    QString Played() const {
        return Evaluate(QStringLiteral("(window.played || []).join(',')")).toString();
    }
    // Looks through the top-level widgets, as the test holds no pointer to the toast. Hidden
    // toasts are passed over, and null means none is showing.
    static NoticeToast* ShownToast() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* toast = qobject_cast<NoticeToast*>(widget);
            if (toast != nullptr && toast->isVisible()) {
                return toast;
            }
        }
        return nullptr;
    }

    // A player signed in who asked to be reminded of two servers, the second named with markup,
    // both opening a few seconds later; then the minute pass after their opening.
    void RemindTwoServersAndLetThemOpen() {
        // The time in seconds gives each call a name of its own: a call that runs through ends
        // more than 8 seconds after it began, so the next one reads a later time.
        const std::string name = "desktop_" + std::to_string(std::time(nullptr));
        std::string answer;
        ASSERT_EQ(CCommonUtils::Register(name, "secret", answer), 1);
        Json::Value root;
        Json::Reader().parse(answer, root);
        // Saved before the window opens, so that it finds the account and signs in by itself.
        SaveCurrentUser(name, root["res"]["ssid"].asString());
        const std::time_t t = std::time(nullptr) + 8;  // time enough to open the window
        const std::string at = std::to_string(t);
        // The names go into the JSON without escaping, so they must not contain quotes or
        // backslashes.
        const auto server = [&at](const char* id, const char* game, const char* title) {
            return std::string(R"({"gamename": ")") + game + R"(", "name": ")" + title +
                   R"(", "id": ")" + id + R"(", "open_time": ")" + at + R"("})";
        };
        const std::string scenario =
            R"({"notices": [], "servers": [)" + server("a", "神域传说", "双线1服") + ", " +
            server("b", "龙城霸业", "电信<b>5</b>服 & <a href=smb://h/x>x</a>") + "]}";
        ASSERT_TRUE(portal->SetScenario(scenario));

        std::unique_ptr<QSignalSpy> listLoaded;
        Open([&] {
            listLoaded = std::make_unique<QSignalSpy>(window.get(), &COrvixDlg::ServerListLoaded);
        });
        ASSERT_TRUE(window->IsSignedIn());
        ASSERT_TRUE(!listLoaded->isEmpty() || listLoaded->wait(20000));
        // The token in the address shows that the signed-in page has loaded. The script set below
        // lives in that document, and a later load would wipe it.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return Page()->HasDocument() &&
                       !QUrlQuery(Page()->url()).queryItemValue("ssid").isEmpty();
            },
            30000));
        // Had the set-up taken longer than the 8 seconds, the servers would have opened before
        // anyone asked for a reminder; the test stops here instead of failing later for a less
        // clear reason.
        ASSERT_LT(std::time(nullptr), t);
        QSignalSpy opened(window.get(), &COrvixDlg::ServerOpened);
        // The menu lines follow the order of the scenario's servers: the first id stands for a,
        // the next for b.
        window->OnCommand(mainlayout::kServerLineFirstId);      // remind me of a
        window->OnCommand(mainlayout::kServerLineFirstId + 1);  // and of b
        // Replaces the page's play function with one that only notes the id, which Played reads
        // back.
        Evaluate(
            QStringLiteral("window.playGameAdd = function (id) {"
                           " (window.played = window.played || []).push(id); }; true"));

        // The clock must be past t, not just at it, so that the opening time is over when the pass
        // runs. The pass is then called by hand, and finds both servers open at once.
        ASSERT_TRUE(QTest::qWaitFor([t] { return std::time(nullptr) > t; }, 15000));
        MinutePass();
        ASSERT_EQ(opened.count(), 2);
    }

    NotificationService service;
};

TEST_F(DesktopSessionTest, TwoServersOpeningInOnePassEachGetAMessageThatPlaysThem) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    ASSERT_TRUE(service.Register()) << "no private session bus: run under dbus-run-session";
    // A failed ASSERT in the helper only leaves the helper, so the test has to check for it here
    // and stop.
    ASSERT_NO_FATAL_FAILURE(RemindTwoServersAndLetThemOpen());
    ASSERT_TRUE(QTest::qWaitFor([this] { return service.shown.size() == 2; }, 10000))
        << service.shown.size() << " messages";
    const auto& first = service.shown[0];
    const auto& second = service.shown[1];
    EXPECT_EQ(first.title, "开服提醒");
    EXPECT_EQ(first.body, "神域传说 双线1服");
    EXPECT_EQ(second.body,
              "龙城霸业 电信&lt;b&gt;5&lt;/b&gt;服 &amp; &lt;a href=smb://h/x&gt;x&lt;/a&gt;")
        << "services read bodies as markup: the name is shown as written";
    EXPECT_TRUE(first.actions.contains("default")) << first.actions.join(',').toStdString();
    EXPECT_NE(first.id, second.id);

    // The second message is clicked first: "b" can then only come from its id, not from the order
    // of showing.
    service.Click(second.id, QStringLiteral("default"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return Played() == "b"; }, 10000))
        << Played().toStdString();
    // The button's action plays just as a click on the message itself does, and adds to the list.
    service.Click(first.id, QStringLiteral("play"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return Played() == "b,a"; }, 10000))
        << Played().toStdString();
    // First a known id with an unknown action, then a known action with an id never given out.
    // Nothing signals that a click was ignored, so the test waits a moment before it looks.
    service.Click(first.id, QStringLiteral("unknown"));
    service.Click(999, QStringLiteral("default"));
    QTest::qWait(300);
    EXPECT_EQ(Played(), "b,a") << "only our messages' actions play";

    // Destroying the window must send one CloseNotification for each of the two messages.
    window.reset();
    EXPECT_TRUE(QTest::qWaitFor([this] { return service.closed.size() == 2; }, 5000))
        << "the launcher's end takes its messages down";
}

// GNOME without its notification service: no service and no notification area on the bus. The
// launcher's corner window tells of the servers one after the other, and its link button plays.
TEST_F(DesktopSessionTest, WithNeitherServiceNorAreaTheCornerWindowTellsAndPlays) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    QStringList said;
    platform::SetDebugSink([&said](std::string_view category, std::string_view message) {
        if (category == "notifications") {
            said << QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
        }
    });
    // Takes the sink away however the test ends, a failed ASSERT included. It is declared after
    // said, so it is destroyed first and the sink never outlives the list it writes to.
    struct SinkReset {
        ~SinkReset() { platform::SetDebugSink(nullptr); }
    } sinkReset;
    ASSERT_NO_FATAL_FAILURE(RemindTwoServersAndLetThemOpen());

    NoticeToast* first = nullptr;
    // The condition also sets the pointer, so first is valid once the wait succeeds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (first = ShownToast()) != nullptr; }, 10000))
        << "the reminder was dropped";
    EXPECT_EQ(first->TitleLine(), "开服提醒");
    EXPECT_EQ(first->accessibleDescription(), "神域传说 双线1服");
    // The next toast may take the first one's address: it is the first one's end that counts.
    const QPointer<NoticeToast> firstOne(first);
    // A point in the toast's own coordinates, over the link button it draws.
    const QPoint linkButton(200, 160);
    QTest::mouseClick(first, Qt::LeftButton, {}, linkButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Played() == "a"; }, 10000))
        << Played().toStdString();

    NoticeToast* second = nullptr;
    // The first toast must be gone before the search, or it could be taken for the second.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return firstOne.isNull() && (second = ShownToast()) != nullptr; }, 5000))
        << "the second server's turn comes once the first is closed";
    EXPECT_EQ(second->accessibleDescription(), "龙城霸业 电信<b>5</b>服 & <a href=smb://h/x>x</a>")
        << "the corner window draws text as it is";
    const QPoint closeButton(220, 5);
    QTest::mouseClick(second, Qt::LeftButton, {}, closeButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return ShownToast() == nullptr; }, 5000));
    QTest::qWait(300);
    EXPECT_EQ(Played(), "a") << "closing plays nothing";
    // Two servers were announced but one line was logged: the lack of a service is told once, not
    // for each message.
    EXPECT_EQ(said.size(), 1) << said.join('\n').toStdString();
}

TEST_F(DesktopSessionTest, WithoutANotificationAreaClosingMinimisesTheWindow) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    Open();
    // The window's own close button and the window manager's take different ways in, and both must
    // end minimised.
    const std::function<void()> closes[] = {[this] { window->OnCommand(mainlayout::IDC_CLOSE); },
                                            [this] { window->close(); }};  // the window manager's
    for (const auto& close : closes) {
        close();
        EXPECT_TRUE(QTest::qWaitFor([this] { return window->isMinimized(); }, 5000));
        EXPECT_TRUE(window->isVisible()) << "still within the player's reach";
        // Brings the window back so that the next way of closing starts from a normal window. The
        // event queue takes ownership of the event and deletes it.
        QCoreApplication::postEvent(window.get(), new QEvent(WM_SHOW_WINDOW));
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isMinimized(); }, 5000));
    }
}

}  // namespace

#include "DesktopSessionTest.moc"
