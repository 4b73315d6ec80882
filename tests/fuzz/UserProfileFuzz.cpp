// The profile reader on arbitrary answers: it must never crash, and always keep the answer.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "session/UserProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    UserProfile profile;
    profile.accountName = "fuzz";
    ParseUserProfile(profile, answer, false);
    if (profile.answerText != answer || profile.accountName != "fuzz") {
        std::abort();
    }
    return 0;
}
