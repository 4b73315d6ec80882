// The portal's Retry-After header and the picture cache's records on arbitrary bytes: never a
// crash, never a hold outside zero to an hour, never a record without its size and digest.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "api/RetryAfter.h"
#include "session/KeptPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto now = std::chrono::system_clock::from_time_t(784111777);
    if (const auto hold = api::ReadRetryAfter(text, now);
        hold && (hold->count() < 0 || *hold > api::kLongestHold)) {
        std::abort();
    }
    if (const auto record = session::ReadRecordText(text); record && record->sha256.size() != 64) {
        std::abort();
    }
    return 0;
}
