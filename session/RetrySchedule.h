#pragma once

namespace session {

// The waits between attempts to reach the portal after it could not be reached: short at first,
// so a brief outage passes unnoticed, then doubling up to a minute, so a long one costs nothing.
class RetrySchedule {
public:
    static constexpr int kFirstDelayMs = 3000;
    static constexpr int kLongestDelayMs = 60000;

    // The wait before the next attempt; each call counts one more failed attempt.
    int NextDelayMs();
    // The portal answered: the next outage starts short again.
    void Reset() { failures_ = 0; }

private:
    int failures_ = 0;
};

}  // namespace session
