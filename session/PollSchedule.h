#pragma once

#include <chrono>

#include "session/Jitter.h"

namespace session {

// The waits of a timed exchange that repeats, such as the hourly notice poll: its period give or
// take a tenth, drawn afresh each time, so that launchers started in the same second drift apart
// instead of asking together every hour. The mean stays the period.
class PollSchedule {
public:
    explicit PollSchedule(int periodMs) : periodMs_(periodMs) {}
    PollSchedule(int periodMs, Jitter jitter) : periodMs_(periodMs), jitter_(jitter) {}

    int PeriodMs() const { return periodMs_; }
    // The wait until the next attempt.
    int NextDelayMs();
    // The attempt is due but the portal holds its exchange for `held`: the hold, then a random
    // part of the offset, so that launchers held alike do not come back together.
    int HeldDelayMs(std::chrono::milliseconds held);

private:
    int Offset() const { return periodMs_ / 10; }

    int periodMs_;
    Jitter jitter_;
};

}  // namespace session
