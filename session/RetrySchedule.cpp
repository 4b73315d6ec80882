#include "session/RetrySchedule.h"

#include <algorithm>

namespace session {

int RetrySchedule::NextBoundMs() {
    // Past five doublings the wait is at its longest anyway; the count stops growing there.
    const int doublings = std::min(failures_, 5);
    failures_ = std::min(failures_ + 1, 5);
    return std::min(kFirstDelayMs << doublings, kLongestDelayMs);
}

int RetrySchedule::NextDelayMs(std::chrono::milliseconds held) {
    return HeldMs(held) + jitter_.UpTo(NextBoundMs());
}

int RetrySchedule::SoonDelayMs(std::chrono::milliseconds held) {
    return HeldMs(held) + jitter_.UpTo(kFirstDelayMs);
}

}  // namespace session
