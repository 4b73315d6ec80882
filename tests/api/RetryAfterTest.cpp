// How long a portal's Retry-After holds the launcher's automatic attempts, and the holds kept per
// exchange.
#include "api/RetryAfter.h"

#include <gtest/gtest.h>

#include <optional>

#include "api/ExchangeHolds.h"

namespace {

using std::chrono::seconds;

// Sun, 06 Nov 1994 08:49:37 GMT
const auto kNow = std::chrono::system_clock::from_time_t(784111777);

// Each value is read against the fixed kNow, so the dates give exact holds: 08:50:07 less 08:49:37
// is 30 seconds.
TEST(RetryAfter, ReadsSecondsAndEveryDateFormCappedAtAnHour) {
    struct Case {
        const char* value;
        std::optional<seconds> hold;
    };
    // Holds stay between 0 and 3600 seconds: 3601, and a number too long for an integer, both
    // become 3600, and a past date becomes 0. Text that is neither a whole number nor a full date
    // gives no value, which differs from a hold of 0.
    const Case cases[] = {
        {"20", seconds(20)},
        {"  0 ", seconds(0)},
        {"3600", seconds(3600)},
        {"3601", seconds(3600)},
        {"99999999999999999999999", seconds(3600)},
        {"Sun, 06 Nov 1994 08:50:07 GMT", seconds(30)},    // IMF-fixdate
        {"Sunday, 06-Nov-94 08:50:07 GMT", seconds(30)},   // the obsolete RFC 850 form
        {"Sun Nov  6 08:50:07 1994", seconds(30)},         // asctime
        {"Mon, 07 Nov 1994 08:49:37 GMT", seconds(3600)},  // a day ahead: capped
        {"Sun, 06 Nov 1994 08:49:00 GMT", seconds(0)},     // already past
        {"Thu, 01 Jan 1970 00:00:00 GMT", seconds(0)},
        {"Fri, 31 Dec 9999 23:59:59 GMT", seconds(3600)},  // past the clock's nanosecond range
        {"Sun, 06 Nov 1994 08:49:37.5 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 CET", std::nullopt},
        {"Sun, 32 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nox 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 25:49:37 GMT", std::nullopt},
        {"-5", std::nullopt},
        {"1.5", std::nullopt},
        {"20 seconds", std::nullopt},
        {"", std::nullopt},
        {"soon", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(api::ReadRetryAfter(c.value, kNow), c.hold) << c.value;
    }
}

// HoldOf looks at the status first: a valid header on another status gives no hold.
TEST(RetryAfter, OnlyTooManyRequestsAndUnavailableHold) {
    EXPECT_EQ(api::HoldOf(503, "20", kNow), seconds(20));
    EXPECT_EQ(api::HoldOf(429, "Sun, 06 Nov 1994 08:50:07 GMT", kNow), seconds(30));
    for (const long status : {200L, 301L, 404L, 500L, 502L}) {
        EXPECT_EQ(api::HoldOf(status, "20", kNow), std::nullopt) << status;
    }
    EXPECT_EQ(api::HoldOf(503, "", kNow), std::nullopt) << "503 without the header";
}

// One fixed now is passed throughout, so the remaining times are exact and nothing has to sleep.
TEST(ExchangeHolds, TheLongestRunningHoldOfTheAskedExchangesCounts) {
    api::ExchangeHolds holds;
    const auto now = api::ExchangeHolds::Clock::now();
    holds.Hold(REQUEST_CONFIG, now + seconds(20));
    holds.Hold(REQUEST_LOGIN, now + seconds(5));
    // A hold whose end has already passed counts as zero, not as a negative time.
    holds.Hold(REQUEST_REMIND, now - seconds(1));
    EXPECT_EQ(holds.Remaining({REQUEST_CONFIG, REQUEST_LOGIN}, now), seconds(20));
    EXPECT_EQ(holds.Remaining({REQUEST_LOGIN}, now), seconds(5));
    EXPECT_EQ(holds.Remaining({REQUEST_REMIND, REQUEST_ADS}, now), seconds(0)) << "over, or none";
    // A later Hold replaces the earlier one even when it is shorter: 20 seconds become 2. The
    // maximum is taken across the exchanges asked for, not across one exchange's history.
    holds.Hold(REQUEST_CONFIG, now + seconds(2));
    EXPECT_EQ(holds.Remaining({REQUEST_CONFIG}, now), seconds(2)) << "the newest word counts";
    holds.Release(REQUEST_CONFIG);
    EXPECT_EQ(holds.Remaining({REQUEST_CONFIG}, now), seconds(0));
}

}  // namespace
