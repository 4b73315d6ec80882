// Which addresses the launcher may fetch or show: http only to this machine, unless allowed.
#include <gtest/gtest.h>

#include "api/Settings.h"
#include "api/WebAddress.h"
#include "tests/support/ScopedEnv.h"

namespace {

using api::AddressCheck;

// The verdict follows the scheme and the host that the address really names, never how its text
// looks. https is allowed for the hosts tried here, plain http only for loopback: 127.x.x.x,
// localhost in either case, or [::1]. Anything else over http is Cleartext, and what is no
// well-formed web address is NotWeb.
TEST(WebAddressTest, HttpIsForThisMachineOnly) {
    struct Case {
        const char* address;
        AddressCheck check;
    };
    const Case cases[] = {
        {"https://portal.orvix.example/api/", AddressCheck::Allowed},
        {"HTTPS://Portal.Example:8443/a?b=c", AddressCheck::Allowed},
        {"http://127.0.0.1:8080/api/", AddressCheck::Allowed},
        {"http://127.3.4.5/", AddressCheck::Allowed},
        {"http://LocalHost:1/x", AddressCheck::Allowed},
        {"http://[::1]:8080/", AddressCheck::Allowed},
        {"http://portal.orvix.example/api/", AddressCheck::Cleartext},
        {"HTTP://Portal/", AddressCheck::Cleartext},
        {"http://192.0.2.2:8080/api/", AddressCheck::Cleartext},
        {"http://127.0.0.1.evil.example/", AddressCheck::Cleartext},
        {"http://127.0.0.1:80@evil.example/", AddressCheck::Cleartext},
        {"http://localhost.evil.example/", AddressCheck::Cleartext},
        {"http://[::2]/", AddressCheck::Cleartext},
        {"http://2130706433/", AddressCheck::Cleartext},  // 127.0.0.1 to a browser, not to us
        // Browsers read a backslash as a slash, libcurl may not: such an address is no address.
        {"http://evil.example\\@127.0.0.1/", AddressCheck::NotWeb},
        {"file:///etc/passwd", AddressCheck::NotWeb},
        {"ftp://127.0.0.1/x.png", AddressCheck::NotWeb},
        {"javascript:alert(1)", AddressCheck::NotWeb},
        {"http://", AddressCheck::NotWeb},
        {"https:///x", AddressCheck::NotWeb},
        {" https://host/", AddressCheck::NotWeb},
        {"https://host/a b", AddressCheck::NotWeb},
        {"", AddressCheck::NotWeb},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(api::CheckWebAddress(c.address), c.check) << c.address;
    }
}

// Only the exact value 1 lifts the http rule; "yes" and an empty value leave it in force.
TEST(WebAddressTest, TheEnvironmentAllowsCleartextEverywhereOnlyWithOne) {
    const std::pair<const char*, AddressCheck> cases[] = {
        {"1", AddressCheck::Allowed},
        {"0", AddressCheck::Cleartext},
        {"yes", AddressCheck::Cleartext},
        {"", AddressCheck::Cleartext},
    };
    for (const auto& [value, check] : cases) {
        testsupport::ScopedEnv allow("ORVIX_ALLOW_CLEARTEXT", value);
        EXPECT_EQ(api::CheckWebAddress("http://portal.orvix.example/api/"), check) << value;
        // The variable widens the hosts for http, not the schemes: a file address stays NotWeb
        // even with 1.
        EXPECT_EQ(api::CheckWebAddress("file:///etc/passwd"), AddressCheck::NotWeb) << value;
    }
}

TEST(WebAddressTest, TheBuiltInBaseIsHttps) {
    testsupport::ScopedEnv unset("ORVIX_API_BASE", "");  // empty: the build's default
    EXPECT_EQ(api::ApiBaseUrl().rfind("https://", 0), 0u) << api::ApiBaseUrl();
    EXPECT_EQ(api::ApiBaseRefusal(), "");
}

}  // namespace
