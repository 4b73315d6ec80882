#include "session/RetrySchedule.h"

#include <algorithm>

#include "api/ExchangeHolds.h"

namespace session {

int RetrySchedule::NextBoundMs() {
    // Past five doublings the wait is at its longest anyway; the count stops growing there.
    const int doublings = std::min(failures_, 5);
    failures_ = std::min(failures_ + 1, 5);
    return std::min(kFirstDelayMs << doublings, kLongestDelayMs);
}

// At the longest bound a wait is drawn from the bound's upper half. Launchers that have waited
// through a long outage are each somewhere inside a wait when the portal comes back; with waits
// from zero up, the rest of those waits crowd the first seconds (twice the minute's mean), and
// from the upper half they reach the portal evenly over the minute, whether or not it says when
// to come back.
int RetrySchedule::NextDelayMs(std::chrono::milliseconds held) {
    const int bound = NextBoundMs();
    const int least = bound == kLongestDelayMs ? bound / 2 : 0;
    return HeldMs(held) + least + jitter_.UpTo(bound - least);
}

int RetrySchedule::SoonDelayMs(std::chrono::milliseconds held) {
    return HeldMs(held) + jitter_.UpTo(kFirstDelayMs);
}

std::chrono::milliseconds StartExchangesHeld() {
    return api::PortalHolds().Remaining({REQUEST_CONFIG, REQUEST_LOGIN});
}

}  // namespace session
