/*
 * Checks the rules for popups whose size, address and timing come from web pages. Sizes are
 * brought into the screen, addresses are accepted or refused by their form, seconds become a timer
 * period, and the sign-in token is added to an address. The rules are plain functions without
 * shared state, so the tests need no window and can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>

#include "session/PopupRules.h"

namespace {

using session::PopupSize;

// A size of zero or less takes the fallback, and one beyond the screen is cut to it. LLONG_MAX has
// to be cut while still a long long, as it doesn't fit an int.
TEST(PopupRulesTest, SizesFromPagesStayOnTheScreenAndVisible) {
    const PopupSize fallback{474, 296};
    const PopupSize screen{1280, 800};
    struct Case {
        long long width, height;
        PopupSize expected;
    };
    const Case cases[] = {
        {400, 300, {400, 300}},   {1280, 800, {1280, 800}},
        {1281, 801, {1280, 800}}, {LLONG_MAX, INT_MAX, {1280, 800}},
        {0, 0, {474, 296}},       {-5, -2147483648LL, {474, 296}},
        {1, 1, {1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(session::ClampPopupSize(c.width, c.height, fallback, screen), c.expected)
            << c.width << " x " << c.height;
    }
    // A fallback larger than a small screen is cut too.
    EXPECT_EQ(session::ClampPopupSize(-1, -1, {840, 670}, {640, 480}), (PopupSize{640, 480}));
}

// The scheme may be in either case, but it needs both slashes and a host after them, and blanks or
// line breaks are refused.
TEST(PopupRulesTest, OnlyWebAddressesOpen) {
    for (const char* address :
         {"http://127.0.0.1:8080/pages/pay", "https://portal.example/a?b=c", "HTTPS://Portal/"}) {
        EXPECT_TRUE(session::IsWebAddress(address)) << address;
    }
    for (const char* address :
         {"javascript:alert(1)", "JavaScript:alert(1)", "data:text/html,<b>x</b>",
          "file:///etc/passwd", "about:blank", "ftp://host/x", "http:/host", "http://", "http:///x",
          "", "/pages/pay", " http://host/", "http://host/a b", "http://host/\nx",
          "http://portal.example/pay"}) {
        EXPECT_FALSE(session::IsWebAddress(address)) << address;
    }
}

TEST(PopupRulesTest, SecondsBecomeAPeriodWithoutOverflow) {
    EXPECT_EQ(session::TimerPeriodMs(0), 0);
    EXPECT_EQ(session::TimerPeriodMs(-3), 0);
    EXPECT_EQ(session::TimerPeriodMs(2), 2000);
    // The last value that fits: 2147483 * 1000 = 2147483000. One second more would exceed INT_MAX,
    // so the period stops at INT_MAX.
    EXPECT_EQ(session::TimerPeriodMs(INT_MAX / 1000), INT_MAX / 1000 * 1000);
    EXPECT_EQ(session::TimerPeriodMs(INT_MAX / 1000 + 1), INT_MAX);
    EXPECT_EQ(session::TimerPeriodMs(INT_MAX), INT_MAX);
}

// The field starts with '?', or with '&' if the address already has a query. The token is
// percent-encoded, so an '&' inside it can't begin another field, and an empty token leaves the
// address unchanged.
TEST(PopupRulesTest, TokenJoinsTheAddressAsItsOwnField) {
    EXPECT_EQ(session::AddressWithToken("http://h/pages/privile_help", "ab12"),
              "http://h/pages/privile_help?ssid=ab12");
    EXPECT_EQ(session::AddressWithToken("http://h/p?x=1", "ab12"), "http://h/p?x=1&ssid=ab12");
    EXPECT_EQ(session::AddressWithToken("http://h/p", "a&b c"), "http://h/p?ssid=a%26b%20c");
    EXPECT_EQ(session::AddressWithToken("http://h/p", ""), "http://h/p");
}

}  // namespace
