#pragma once

#include <chrono>

#include "session/Jitter.h"

namespace session {

// The waits between attempts to reach the portal after it could not be reached. The schedule's
// bound is short at first, so a brief outage passes unnoticed, then doubles up to a minute, so a
// long one costs nothing; each wait is a random time up to that bound (full jitter; at the longest
// bound, from its upper half), so launchers that lost the portal together do not come back
// together.
class RetrySchedule {
public:
    static constexpr int kFirstDelayMs = 3000;
    static constexpr int kLongestDelayMs = 60000;

    RetrySchedule() = default;
    explicit RetrySchedule(Jitter jitter) : jitter_(jitter) {}

    // The schedule's bound for the next attempt; each call counts one more failed attempt.
    int NextBoundMs();
    // The wait before the next attempt: at random up to the next bound, after the portal's hold
    // on the attempt's exchanges when there is one. Counts one more failed attempt.
    int NextDelayMs(std::chrono::milliseconds held = {});
    // The network came back: an attempt soon, at random within the first bound, and still not
    // before a hold ends. Counts nothing.
    int SoonDelayMs(std::chrono::milliseconds held = {});
    // The portal answered: the next outage starts short again.
    void Reset() { failures_ = 0; }

private:
    int failures_ = 0;
    Jitter jitter_;
};

// How long the portal still holds the start's exchanges (configuration and sign-in) that a
// reconnection repeats; zero when it does not.
std::chrono::milliseconds StartExchangesHeld();

}  // namespace session
