// The waits of the launcher's automatic attempts: the retry schedule's bounds and full jitter,
// the poll's offset, and the portal's holds.
#include "session/RetrySchedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "session/PollSchedule.h"

namespace {

using std::chrono::milliseconds;

TEST(RetrySchedule, BoundsDoubleUpToAMinuteAndStartShortAgainAfterAnAnswer) {
    session::RetrySchedule schedule;
    std::vector<int> bounds;
    for (int i = 0; i < 8; ++i) {
        bounds.push_back(schedule.NextBoundMs());
    }
    EXPECT_EQ(bounds, (std::vector<int>{3000, 6000, 12000, 24000, 48000, 60000, 60000, 60000}));
    schedule.Reset();
    EXPECT_EQ(schedule.NextBoundMs(), 3000);
}

// Full jitter: each wait anywhere from zero to its bound, and launchers that failed together
// spread over all of it; at the longest bound, over its upper half (a long outage's end).
TEST(RetrySchedule, WaitsFallAnywhereUpToTheBound) {
    const std::vector<int> bounds = {3000, 6000, 12000, 24000, 48000, 60000, 60000};
    std::vector<std::vector<int>> waits(bounds.size());
    for (std::uint64_t launcher = 0; launcher < 2000; ++launcher) {
        session::RetrySchedule schedule{session::Jitter(launcher)};
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            waits[i].push_back(schedule.NextDelayMs());
        }
    }
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        SCOPED_TRACE(bounds[i]);
        const auto [low, high] = std::minmax_element(waits[i].begin(), waits[i].end());
        const int least = bounds[i] == session::RetrySchedule::kLongestDelayMs ? bounds[i] / 2 : 0;
        EXPECT_GE(*low, least);
        EXPECT_LE(*high, bounds[i]);
        EXPECT_LT(*low, least + bounds[i] / 20) << "some come back almost at once";
        EXPECT_GT(*high, bounds[i] * 19 / 20) << "some wait nearly the whole bound";
        const std::set<int> distinct(waits[i].begin(), waits[i].end());
        EXPECT_GT(distinct.size(), 1000u) << "not in step";
    }
}

TEST(RetrySchedule, AHoldComesFirstAndTheDrawFollowsIt) {
    session::RetrySchedule schedule{session::Jitter(7)};
    for (int i = 0; i < 200; ++i) {
        const int wait = schedule.NextDelayMs(milliseconds(20000));
        EXPECT_GE(wait, 20000);
        EXPECT_LE(wait, 20000 + 60000);
    }
    // The network came back: soon, but never before the hold ends.
    for (int i = 0; i < 200; ++i) {
        const int soon = schedule.SoonDelayMs();
        EXPECT_GE(soon, 0);
        EXPECT_LE(soon, session::RetrySchedule::kFirstDelayMs);
        const int held = schedule.SoonDelayMs(milliseconds(5000));
        EXPECT_GE(held, 5000);
        EXPECT_LE(held, 5000 + session::RetrySchedule::kFirstDelayMs);
    }
}

TEST(PollSchedule, AnHourGiveOrTakeSixMinutesAndAnHourOnAverage) {
    constexpr int kHour = 3600000;
    session::PollSchedule polls(kHour, session::Jitter(11));
    long long total = 0;
    std::set<int> distinct;
    constexpr int kPolls = 5000;
    for (int i = 0; i < kPolls; ++i) {
        const int wait = polls.NextDelayMs();
        EXPECT_GE(wait, kHour - 360000);
        EXPECT_LE(wait, kHour + 360000);
        total += wait;
        distinct.insert(wait / 1000);
    }
    EXPECT_NEAR(static_cast<double>(total) / kPolls, kHour, 10000);
    EXPECT_GT(distinct.size(), 600u) << "spread over the twelve minutes, not a few seconds";

    for (int i = 0; i < 200; ++i) {
        const int held = polls.HeldDelayMs(milliseconds(20000));
        EXPECT_GE(held, 20000) << "a held poll waits the hold out";
        EXPECT_LE(held, 20000 + 360000);
    }
}

}  // namespace
