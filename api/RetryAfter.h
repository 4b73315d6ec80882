#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace api {

// The longest a portal may hold back the launcher's automatic attempts: a wrong or hostile header
// must not silence a launcher for days.
inline constexpr std::chrono::seconds kLongestHold{3600};

// How long a Retry-After header asks to wait: delay-seconds ("120") or an HTTP date in any of the
// three forms HTTP allows ("Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
// "Sun Nov  6 08:49:37 1994"), measured from now. Capped at kLongestHold; a date already past
// gives zero; none for a value that does not read.
std::optional<std::chrono::seconds> ReadRetryAfter(std::string_view value,
                                                   std::chrono::system_clock::time_point now);

// The hold an answer asks for: only 429 (too many requests) and 503 (unavailable) carry one.
std::optional<std::chrono::seconds> HoldOf(long status, std::string_view retryAfter,
                                           std::chrono::system_clock::time_point now);

}  // namespace api
