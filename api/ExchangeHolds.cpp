/*
 * Keeps one deadline per request type in a map behind a mutex and computes how long the latest of
 * the asked ones still runs. Passed deadlines are ignored when read; an entry leaves the map only
 * through Release.
 */
#include "api/ExchangeHolds.h"

#include <algorithm>

namespace api {

void ExchangeHolds::Hold(REQUEST_TYPE type, Clock::time_point until) {
    const std::lock_guard lock(mutex_);
    until_[type] = until;
}

void ExchangeHolds::Release(REQUEST_TYPE type) {
    const std::lock_guard lock(mutex_);
    until_.erase(type);
}

std::chrono::milliseconds ExchangeHolds::Remaining(std::initializer_list<REQUEST_TYPE> types,
                                                   Clock::time_point now) const {
    const std::lock_guard lock(mutex_);
    std::chrono::milliseconds longest{0};
    for (const REQUEST_TYPE type : types) {
        if (const auto found = until_.find(type); found != until_.end() && found->second > now) {
            // Rounded up, so that a waiter does not wake early: 0.4 ms left gives 1 ms, and zero
            // means that no hold is running.
            longest = std::max(longest,
                               std::chrono::ceil<std::chrono::milliseconds>(found->second - now));
        }
    }
    return longest;
}

ExchangeHolds& PortalHolds() {
    static ExchangeHolds holds;  // trivially safe to end at exit: no thread waits on it then
    return holds;
}

}  // namespace api
