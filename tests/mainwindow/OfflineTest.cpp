// The portal is out of reach when the launcher starts: the main page area shows the offline page
// and nothing stored changes; once the portal is up again the launcher signs in and loads the
// page by itself, without a restart.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/ConfigFile.h"
#include "tests/support/PortalAccounts.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/web/CExplorer.h"
#include "ui/web/CImpIDispatch.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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

}  // namespace
