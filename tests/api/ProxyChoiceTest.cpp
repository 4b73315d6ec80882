// The one proxy decision: the player's setting, then the desktop, then the environment.
#include <gtest/gtest.h>

#include "api/ProxyChoice.h"

namespace {

using api::ProxyMode;
using api::ProxyOrigin;
using api::ProxyScheme;

// Runs each row through ParseProxyAddress. A row that is to be refused states only that nothing
// comes back; its scheme, host and port are fillers that are not compared.
TEST(ProxyChoiceTest, AddressesParseOrAreRefused) {
    struct Case {
        const char* address;
        bool parses;
        ProxyScheme scheme;
        const char* host;
        int port;
        const char* user;
        const char* password;
    };
    // With no scheme the address is taken as http, and the scheme is read without regard to case.
    // A missing port follows the scheme: 443 for https, 1080 for socks5. Brackets around an IPv6
    // host are dropped, so [::1]:1081 gives host ::1. The user ends at the first colon and escapes
    // are decoded after the split, so ann:p%40ss:w gives ann and p@ss:w. Port 0, a port above
    // 65535, an empty host and an unclosed bracket refuse the whole address.
    const Case cases[] = {
        {"http://proxy.lan:3128", true, ProxyScheme::Http, "proxy.lan", 3128, "", ""},
        {"proxy.lan:8080", true, ProxyScheme::Http, "proxy.lan", 8080, "", ""},
        {"HTTPS://proxy.lan/", true, ProxyScheme::Https, "proxy.lan", 443, "", ""},
        {"socks5://10.0.0.1", true, ProxyScheme::Socks5, "10.0.0.1", 1080, "", ""},
        {"socks5h://[::1]:1081", true, ProxyScheme::Socks5, "::1", 1081, "", ""},
        {"http://ann:p%40ss:w@proxy.lan:3128", true, ProxyScheme::Http, "proxy.lan", 3128, "ann",
         "p@ss:w"},
        {"ftp://proxy.lan:21", false, ProxyScheme::Http, "", 0, "", ""},
        {"http://proxy.lan:0", false, ProxyScheme::Http, "", 0, "", ""},
        {"http://proxy.lan:99999", false, ProxyScheme::Http, "", 0, "", ""},
        {"http://:3128", false, ProxyScheme::Http, "", 0, "", ""},
        {"http://[::1", false, ProxyScheme::Http, "", 0, "", ""},
        {"", false, ProxyScheme::Http, "", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto server = api::ParseProxyAddress(c.address);
        // Fatal on a mismatch, so the fields below are compared only when the row's expectation of
        // a result was met.
        ASSERT_EQ(server.has_value(), c.parses);
        if (server) {
            EXPECT_EQ(server->scheme, c.scheme);
            EXPECT_EQ(server->host, c.host);
            EXPECT_EQ(server->port, c.port);
            EXPECT_EQ(server->user, c.user);
            EXPECT_EQ(server->password, c.password);
        }
    }
}

// Each source gets a host name of its own, so the host of the chosen route tells which source, and
// which variable of the environment, it came from.
TEST(ProxyChoiceTest, SettingThenDesktopThenEnvironment) {
    const api::ProxyServer desktop{ProxyScheme::Socks5, "desk", 1080, "", ""};
    const api::ProxyEnvironment environment{.http = "http://plain:1",
                                            .https = "http://secure:2",
                                            .all = "socks5://every:3",
                                            .noProxy = "localhost,.corp"};
    // A setting nobody touched must behave like System rather than None: the rows below expect it
    // to reach the desktop's proxy.
    const api::ProxySetting unset;
    const api::ProxySetting none{.mode = ProxyMode::None};
    const api::ProxySetting system{.mode = ProxyMode::System};
    const api::ProxySetting own{.mode = ProxyMode::Own,
                                .address = "https://mine:8443",
                                .user = "ann",
                                .password = "secret"};
    // The gopher scheme is one the parser does not take, so this setting has the mode Own but no
    // usable server, and the choice moves on to the desktop.
    const api::ProxySetting broken{.mode = ProxyMode::Own, .address = "gopher://x"};
    const std::string portal = "https://portal.example/api/";

    struct Case {
        const char* what;
        api::ProxySetting setting;
        std::optional<api::ProxyServer> desktop;
        api::ProxyEnvironment environment;
        std::string portal;
        ProxyOrigin origin;
        const char* host;  // empty: no proxy
    };
    // None still reports Setting as its origin, because the player decided it; ProxyOrigin::None
    // means that no source named a proxy or that noProxy covered the portal.
    const Case cases[] = {
        {"own setting wins", own, desktop, environment, portal, ProxyOrigin::Setting, "mine"},
        {"none wins over all", none, desktop, environment, portal, ProxyOrigin::Setting, ""},
        {"unset asks the desktop", unset, desktop, environment, portal, ProxyOrigin::Desktop,
         "desk"},
        {"system asks the desktop", system, desktop, environment, portal, ProxyOrigin::Desktop,
         "desk"},
        {"a broken own one is the system's",
         broken,
         desktop,
         {},
         portal,
         ProxyOrigin::Desktop,
         "desk"},
        {"https portal: https_proxy", system, std::nullopt, environment, portal,
         ProxyOrigin::Environment, "secure"},
        {"http portal: http_proxy", system, std::nullopt, environment, "http://portal/api/",
         ProxyOrigin::Environment, "plain"},
        {"all_proxy last",
         system,
         std::nullopt,
         {.all = "socks5://every:3"},
         portal,
         ProxyOrigin::Environment,
         "every"},
        {"no_proxy names the portal", system, std::nullopt, environment, "https://a.corp/api/",
         ProxyOrigin::None, ""},
        {"nothing anywhere", unset, std::nullopt, {}, portal, ProxyOrigin::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const api::ProxyRoute route =
            api::ChooseProxy(c.setting, c.desktop, c.environment, c.portal);
        EXPECT_EQ(route.origin, c.origin);
        // A route without a server is compared as an empty host, which keeps the optional from
        // being read when it holds nothing.
        EXPECT_EQ(route.server ? route.server->host : "", c.host);
    }
    // The address of this setting has no user part, so the name and password can only have come
    // from the setting's separate fields.
    const api::ProxyRoute mine = api::ChooseProxy(own, desktop, environment, portal);
    EXPECT_EQ(mine.server->user, "ann");
    EXPECT_EQ(mine.server->password, "secret");
    // The exclusion list travels with a route taken from the environment, even though this portal
    // is not covered by it.
    EXPECT_EQ(api::ChooseProxy(system, std::nullopt, environment, portal).noProxy,
              "localhost,.corp");
}

// Entries are split at commas, blanks around them are ignored and case does not count. An entry
// matches the host itself or a parent domain at a dot, so corp.lan does not cover notcorp.lan.
TEST(ProxyChoiceTest, NoProxyListsAndTheLogsWords) {
    EXPECT_TRUE(api::NoProxyCovers("*", "anything"));
    EXPECT_TRUE(api::NoProxyCovers("a.b, .corp.lan", "x.Corp.lan"));
    EXPECT_TRUE(api::NoProxyCovers("corp.lan", "corp.lan"));
    EXPECT_FALSE(api::NoProxyCovers("corp.lan", "notcorp.lan"));
    EXPECT_FALSE(api::NoProxyCovers("", "corp.lan"));

    const api::ProxyRoute route{
        .server = api::ProxyServer{ProxyScheme::Socks5, "h", 1, "ann", "s3cret"},
        .noProxy = {},
        .origin = ProxyOrigin::Setting};
    // The words for the log say that a password exists but give neither it nor the user, the host
    // or the port.
    const std::string said = api::DescribeProxyRoute(route);
    EXPECT_EQ(said, "socks5 proxy with a password (the launcher's setting)");
    // The socks5h scheme makes libcurl leave name lookup to the proxy. The user and password are
    // left out of the address, and an IPv6 host gets its brackets back.
    EXPECT_EQ(api::CurlProxyAddress(*route.server), "socks5h://h:1");
    EXPECT_EQ(api::CurlProxyAddress({ProxyScheme::Http, "::1", 3128, "", ""}), "http://[::1]:3128");
}

}  // namespace
