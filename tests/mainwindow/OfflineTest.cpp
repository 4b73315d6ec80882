// The portal is out of reach when the launcher starts: the main page area shows the offline page
// and nothing stored changes; once the portal is up again the launcher signs in and loads the
// page by itself, without a restart.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "api/ExchangeHolds.h"
#include "config/ConfigFile.h"
#include "tests/support/PortalAccounts.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/main/OfflinePanel.h"
#include "ui/web/CExplorer.h"
#include "ui/web/CImpIDispatch.h"

namespace {

using testsupport::ReadFile;

// "http://127.0.0.1:8123/api/" gives "8123".
std::string PortOf(const std::string& base) {
    const std::size_t colon = base.rfind(':');
    return base.substr(colon + 1, base.find('/', colon) - colon - 1);
}

TEST(OfflineStart, ShowsTheOfflinePageThenSignsInOnceThePortalIsUp) {
    const std::vector<std::string> fast = {"--pbkdf2-iterations", "1000"};
    auto earlier = std::make_unique<testsupport::PortalProcess>("", fast);
    ASSERT_TRUE(earlier->Running());
    const std::string base = earlier->BaseUrl();
    const auto folder = earlier->Folder() / "cwd";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    testsupport::ScopedEnv apiBase{"ORVIX_API_BASE", base};
    testsupport::ScopedEnv config{"XDG_CONFIG_HOME", (earlier->Folder() / "config").string()};

    // A player who signed in on an earlier run and asked to be signed in automatically.
    const std::string token = testsupport::RegisterAccount("offline_one", "secret");
    ASSERT_FALSE(token.empty());
    ASSERT_TRUE(app::WriteConfigString(app::kUserInfoSection, app::kCurrentUserKey, "offline_one"));
    ASSERT_TRUE(app::WriteConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey, token));
    ASSERT_TRUE(app::WriteConfigFlag(app::kUserInfoSection, app::kAutoLoginKey, true));
    earlier->Stop();
    const std::string stored = ReadFile("Orvix.ini");

    CImpIDispatch dispatch;
    COrvixDlg window(&dispatch);
    QSignalSpy unreachable(&window, &COrvixDlg::PortalUnreachable);
    window.show();
    // The first attempt and a timed one both fail.
    ASSERT_TRUE(QTest::qWaitFor([&] { return unreachable.count() >= 2; }, 30000));
    auto* offline = window.findChild<QWidget*>(QStringLiteral("offline"));
    ASSERT_NE(offline, nullptr);
    EXPECT_TRUE(offline->isVisible());
    EXPECT_FALSE(window.IsSignedIn());
    EXPECT_EQ(ReadFile("Orvix.ini"), stored);

    std::vector<std::string> again = fast;
    again.insert(again.end(),
                 {"--port", PortOf(base), "--db", (earlier->Folder() / "portal.db").string()});
    testsupport::PortalProcess portal("", again);
    ASSERT_EQ(portal.BaseUrl(), base);
    auto* page = static_cast<CExplorer*>(window.Control(mainlayout::IDC_MAIN_PAGE));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.IsSignedIn() && page->HasDocument(); }, 60000));
    EXPECT_EQ(window.currentUserName(), "offline_one");
    EXPECT_FALSE(offline->isVisible());
}

// While the portal holds the configuration (it answered 503 with Retry-After), the launcher's own
// next attempt waits at least that long; the player's "立即重试" goes at once all the same.
TEST(OfflineStart, ThePortalsHoldDelaysTimedAttemptsNotThePlayers) {
    const std::vector<std::string> fast = {"--pbkdf2-iterations", "1000"};
    auto earlier = std::make_unique<testsupport::PortalProcess>("", fast);
    ASSERT_TRUE(earlier->Running());
    const std::string base = earlier->BaseUrl();
    const auto folder = earlier->Folder() / "cwd";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    testsupport::ScopedEnv apiBase{"ORVIX_API_BASE", base};
    testsupport::ScopedEnv config{"XDG_CONFIG_HOME", (earlier->Folder() / "config").string()};
    earlier->Stop();

    CImpIDispatch dispatch;
    COrvixDlg window(&dispatch);
    QSignalSpy unreachable(&window, &COrvixDlg::PortalUnreachable);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return unreachable.count() >= 1; }, 30000));
    api::PortalHolds().Hold(REQUEST_CONFIG,
                            std::chrono::steady_clock::now() + std::chrono::minutes(10));
    // The next timed attempt fails too, and the one after it heeds the hold.
    const int before = unreachable.count();
    ASSERT_TRUE(QTest::qWaitFor([&] { return unreachable.count() > before; }, 30000));
    QLabel* status = nullptr;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().endsWith(QStringLiteral("秒后自动重试"))) {
            status = label;
        }
    }
    ASSERT_NE(status, nullptr);
    EXPECT_GE(status->text().section(' ', 0, 0).toInt(), 590) << status->text().toStdString();

    std::vector<std::string> again = fast;
    again.insert(again.end(),
                 {"--port", PortOf(base), "--db", (earlier->Folder() / "portal.db").string()});
    testsupport::PortalProcess portal("", again);
    ASSERT_EQ(portal.BaseUrl(), base);
    QPushButton* retry = nullptr;
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("立即重试")) {
            retry = button;
        }
    }
    ASSERT_NE(retry, nullptr);
    retry->click();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !portal.RequestsOf("user.getConfig").empty(); }, 10000))
        << "the player's retry asked at once";
    auto* page = static_cast<CExplorer*>(window.Control(mainlayout::IDC_MAIN_PAGE));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->HasDocument(); }, 30000));
    EXPECT_EQ(api::PortalHolds().Remaining({REQUEST_CONFIG}), std::chrono::milliseconds(0))
        << "the answer ended the hold";
}

// What the offline page says follows why the portal is out of reach: a network that wants a
// login offers its login page and counts nothing down; a proxy without its password says so.
TEST(OfflineReasons, PageTellsCaptivePortalAndProxyPassword) {
    struct Case {
        bool proxyWantsPassword;
        bool captivePortal;
        const char* title;
        bool login;
        bool countdown;
    };
    const Case cases[] = {
        {false, false, "无法连接到服务器", false, true},
        {true, false, "代理服务器需要密码", false, true},
        {true, true, "当前网络需要登录", true, false},
    };
    for (const Case& c : cases) {
        OfflinePanel panel(nullptr);
        panel.show();
        panel.ShowReason(session::ReasonOffline(c.proxyWantsPassword, c.captivePortal));
        panel.ShowWaiting(7);
        const QList<QLabel*> labels = panel.findChildren<QLabel*>();
        QStringList texts;
        for (const QLabel* label : labels) {
            texts << label->text();
        }
        SCOPED_TRACE(c.title);
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.title)));
        EXPECT_EQ(texts.contains(QStringLiteral("7 秒后自动重试")), c.countdown);
        QPushButton* login = nullptr;
        for (QPushButton* button : panel.findChildren<QPushButton*>()) {
            login = button->text() == QStringLiteral("打开登录页面") ? button : login;
        }
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->isVisible(), c.login);
        QSignalSpy asked(&panel, &OfflinePanel::NetworkLoginRequested);
        if (c.login) {
            login->click();
            EXPECT_EQ(asked.size(), 1);
        }
    }
}

}  // namespace
