#include "session/RetrySchedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RetrySchedule, DoublesUpToAMinuteAndStartsShortAgainAfterAnAnswer) {
    session::RetrySchedule schedule;
    std::vector<int> waits;
    for (int i = 0; i < 8; ++i) {
        waits.push_back(schedule.NextDelayMs());
    }
    EXPECT_EQ(waits, (std::vector<int>{3000, 6000, 12000, 24000, 48000, 60000, 60000, 60000}));
    schedule.Reset();
    EXPECT_EQ(schedule.NextDelayMs(), 3000);
}

}  // namespace
