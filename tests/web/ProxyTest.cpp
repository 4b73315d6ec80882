// Every exchange through the one proxy decision, against real proxies on loopback: the portal
// answers to a name only the proxy resolves, so whatever goes around the proxy fails.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "api/CommonUtils.h"
#include "api/HttpClient.h"
#include "api/ProxyChoice.h"
#include "session/ProxySetting.h"
#include "tests/support/ConfigTestEnv.h"
#include "tests/support/PortalAccounts.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"
#include "tests/web/ProxyDaemons.h"
#include "ui/web/CExplorer.h"
#include "ui/web/CImpIDispatch.h"
#include "ui/web/NetworkProxy.h"

namespace {

constexpr char kUser[] = "player";
constexpr char kPassword[] = "pr0xy-Pass";

// One portal serves the whole suite, while each test gets its own configuration, API base and
// dispatch object. The helpers go through whichever proxy decision was applied last, so a test
// sets the proxy first and then calls them.
class ProxyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        portal = new testsupport::PortalProcess("", {"--files", ORVIX_WEB_TEST_PAGES});
    }
    static void TearDownTestSuite() {
        delete portal;
        portal = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(portal->Running()); }
    // The emptied configuration has to be applied as well, or the decision of this test would
    // carry over into the next one.
    void TearDown() override {
        config.WriteConfigFile("");
        netproxy::ApplyProxyDecision();
    }

    // The portal under the name only the proxies know.
    static std::string Origin() {
        const std::string origin = portal->Origin();
        // Keeps only the port of the real origin: one ending in ":8443" becomes the proxied name
        // followed by ":8443". rfind is needed because the scheme has a colon too.
        return "https://" + std::string(testsupport::kProxiedPortalHost) +
               origin.substr(origin.rfind(':'));
    }

    // Writing the setting changes only what is stored; ApplyProxyDecision puts it into effect for
    // the calls that follow.
    static void Use(const api::ProxySetting& setting) {
        ASSERT_TRUE(session::WriteProxySetting(setting));
        netproxy::ApplyProxyDecision();
    }

    // Registers a fresh name on each call, so a test can sign in several times under different
    // proxy settings.
    static bool SignsIn() {
        const std::string name = testsupport::UniqueName("proxy");
        if (testsupport::RegisterAccount(name).empty()) {
            return false;
        }
        std::string answer;
        return CCommonUtils::Login(name, "secret 1", "", answer) == 1 && !answer.empty();
    }

    // Covers the plain download path of the HTTP client, apart from the API calls. The body check
    // makes sure that a picture arrived and not some other page answered with status 200.
    static bool FetchesPicture() {
        std::string body;
        const api::HttpResponse response =
            api::HttpGet(Origin() + "/img/avatar_1.png", {}, [&body](std::string_view chunk) {
                body.append(chunk);
                return true;
            });
        return response.complete && response.status == 200 && body.starts_with("\x89PNG");
    }

    // Covers the web engine, which has its own network stack. The view is new for each call, and
    // the wait shows only that the signal came, so HasDocument is asked as well.
    bool LoadsPage() {
        CExplorer view(&dispatch, nullptr);
        view.resize(320, 240);
        view.show();
        QSignalSpy complete(&view, &CExplorer::DocumentComplete);
        view.Navigate(QString::fromStdString(Origin() + "/downloads/bridge.html"));
        return complete.wait(20000) && view.HasDocument();
    }

    static testsupport::PortalProcess* portal;
    testsupport::ConfigTestEnv config;
    // Built from Origin(), which reads portal; that works because SetUpTestSuite runs before the
    // fixture is constructed.
    testsupport::ScopedEnv apiBase{"ORVIX_API_BASE", Origin() + "/api/"};
    CImpIDispatch dispatch;
};

testsupport::PortalProcess* ProxyTest::portal = nullptr;

TEST_F(ProxyTest, OwnProxyWithPasswordCarriesSignInPicturesAndThePage) {
    const auto squid = testsupport::ProxyDaemon::Squid(kUser, kPassword);
    ASSERT_TRUE(squid->Running()) << squid->Why();

    // The control case: with no proxy the sign-in must fail, otherwise the later successes would
    // not show that the proxy carried them.
    Use({.mode = api::ProxyMode::None});
    EXPECT_FALSE(SignsIn()) << "the name resolves without the proxy: the test proves nothing";

    Use({.mode = api::ProxyMode::Own,
         .address = squid->Address(),
         .user = kUser,
         .password = kPassword});
    // The password must not stand in readable form in the file that Use has just written.
    EXPECT_EQ(config.ReadConfigFile().find(kPassword), std::string::npos);
    EXPECT_TRUE(SignsIn());
    EXPECT_TRUE(FetchesPicture());
    EXPECT_TRUE(LoadsPage());
    EXPECT_FALSE(api::ProxyWantsPassword());
    // Counts log lines naming the portal. Several requests can share one tunnel, so the test asks
    // for a minimum and not for one line per exchange.
    EXPECT_GE(squid->RequestsForPortal(), 2);  // a kept connection each: libcurl and the engine
}

// The same squid is used twice: first without credentials, which it refuses with 407, then with
// credentials embedded in the address. ProxyWantsPassword must turn true after the refusal and
// false again after the successful sign-in.
TEST_F(ProxyTest, MissingPasswordIsToldAndAPasswordTypedInClearIsSealed) {
    const auto squid = testsupport::ProxyDaemon::Squid(kUser, kPassword);
    ASSERT_TRUE(squid->Running()) << squid->Why();

    Use({.mode = api::ProxyMode::Own, .address = squid->Address()});
    EXPECT_FALSE(SignsIn());
    EXPECT_TRUE(api::ProxyWantsPassword());
    EXPECT_FALSE(LoadsPage());

    // A player who writes the password into Orvix.ini by hand, inside the address.
    const std::string withPassword =
        "http://" + std::string(kUser) + ":" + kPassword + "@" + squid->Address().substr(7);
    config.WriteConfigFile("[Proxy]\nMode=own\nAddress=" + withPassword + "\n");
    netproxy::ApplyProxyDecision();
    // Applying the decision is what rewrites the file: the password was there in clear one step
    // earlier and must be gone now, yet the sign-in below still has to work with it.
    EXPECT_EQ(config.ReadConfigFile().find(kPassword), std::string::npos);
    EXPECT_TRUE(SignsIn());
    EXPECT_FALSE(api::ProxyWantsPassword());
}

// Requests go from the client to tinyproxy and on to squid. Tinyproxy cannot resolve the portal's
// name itself, so a success shows that both were passed.
TEST_F(ProxyTest, EnvironmentProxyAndAChangeWithoutRestart) {
    const auto squid = testsupport::ProxyDaemon::Squid();
    ASSERT_TRUE(squid->Running()) << squid->Why();
    const auto tiny = testsupport::ProxyDaemon::Tinyproxy(*squid);
    ASSERT_TRUE(tiny->Running()) << tiny->Why();

    const testsupport::ScopedEnv https("https_proxy", tiny->Address());
    netproxy::ApplyProxyDecision();
    EXPECT_TRUE(api::CurrentProxyRoute().server.has_value());
    EXPECT_TRUE(SignsIn());
    EXPECT_TRUE(LoadsPage());

    // The player turns the proxy off: the follower decides again, and nothing goes through.
    const netproxy::ProxyFollower follower;
    // Written directly and not through Use, which would apply the decision itself; here the
    // follower has to notice the change.
    ASSERT_TRUE(session::WriteProxySetting({.mode = api::ProxyMode::None}));
    // qWaitFor runs the event loop while it waits, so the follower can act; the route loses its
    // server within 5 seconds or the test fails.
    EXPECT_TRUE(QTest::qWaitFor([] { return !api::CurrentProxyRoute().server; }, 5000));
    EXPECT_FALSE(SignsIn());
}

// Run by gnome_proxy_test.sh on a private session bus with XDG_CURRENT_DESKTOP=GNOME, where
// GNOME's proxy setting is the only one.
TEST_F(ProxyTest, GnomeSettingAlone) {
    if (qgetenv("ORVIX_TEST_GNOME_BUS") != "1") {
        GTEST_SKIP() << "needs gnome_proxy_test.sh's session bus";
    }
    // The desktop's settings store lives under the bus's configuration folder, not the test's.
    config.SetConfigHome(qEnvironmentVariable("ORVIX_TEST_DESKTOP_CONFIG").toStdString());
    const auto squid = testsupport::ProxyDaemon::Squid();
    ASSERT_TRUE(squid->Running()) << squid->Why();
    const std::string port = std::to_string(squid->Port());
    for (const std::string scheme : {"http", "https"}) {
        const std::string key = "org.gnome.system.proxy." + scheme;
        // The two commands are joined by &&, so a failure of either gives a nonzero status.
        ASSERT_EQ(std::system(("gsettings set " + key + " host 127.0.0.1 && gsettings set " + key +
                               " port " + port)
                                  .c_str()),
                  0);
    }
    // The mode is switched last, when host and port are already in place for both schemes.
    ASSERT_EQ(std::system("gsettings set org.gnome.system.proxy mode manual"), 0);
    netproxy::ApplyProxyDecision();
    ASSERT_TRUE(api::CurrentProxyRoute().server.has_value());
    // The origin shows that the route came from the desktop setting and not from the environment
    // or the launcher's own configuration.
    EXPECT_EQ(api::CurrentProxyRoute().origin, api::ProxyOrigin::Desktop);
    EXPECT_TRUE(SignsIn());
    EXPECT_TRUE(FetchesPicture());
    EXPECT_TRUE(LoadsPage());
}

}  // namespace
