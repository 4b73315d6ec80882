#pragma once

#include <chrono>
#include <initializer_list>
#include <map>
#include <mutex>

#include "api/RequestTypes.h"

namespace api {

// What the portal asked of each exchange with Retry-After: the time before which no automatic
// attempt of it goes out. The transport records; the launcher's timed work reads it before it
// sends. A player's own action never looks here. Shared by every thread of the process.
class ExchangeHolds {
public:
    using Clock = std::chrono::steady_clock;

    // The portal's newest word replaces an older one.
    void Hold(REQUEST_TYPE type, Clock::time_point until);
    // The exchange was answered: nothing holds it any more.
    void Release(REQUEST_TYPE type);
    // How long the longest hold of these exchanges still runs; zero when none does.
    std::chrono::milliseconds Remaining(std::initializer_list<REQUEST_TYPE> types,
                                        Clock::time_point now = Clock::now()) const;

private:
    mutable std::mutex mutex_;
    std::map<REQUEST_TYPE, Clock::time_point> until_;
};

// The process's holds, filled by CCommonUtils::RequestFromServer.
ExchangeHolds& PortalHolds();

}  // namespace api
