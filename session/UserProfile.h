#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The profile of the signed-in user, read from a "user.login", "user.reg" or "user.info" answer.
// A plain value: windows and dialogs each keep their own and hand it over by assignment. Numbers
// that arrive as text stay text; consumers convert them when they use them.
struct UserProfile {
    std::string accountName;  // set by the caller when the account is to be remembered
    std::string coin;
    std::string nick_name;
    std::string helper_level;
    std::string sign_num;
    std::string ssid;
    std::int32_t level_experience = 0;
    std::int32_t next_level_experience = 0;
    std::string integral;
    std::string experience;
    std::string answerText;  // the whole answer of the last reading
    std::string face_logo;

    std::string GetCoin() const { return coin; }
    std::string GetHelperLevel() const { return helper_level; }
    std::string GetSsid() const { return ssid; }
    std::string GetIntegral() const { return integral; }
    std::string GetExperience() const { return experience; }
    std::string GetFaceLogo() const { return face_logo; }

    bool operator==(const UserProfile&) const = default;
};

// Reads an answer into the profile; true when the answer was a success and every field read.
// answerText always takes the answer. Text that is not JSON or an "error" other than 0 changes
// nothing else. A member of the wrong type stops the reading there: the fields read before it
// keep their new values, the rest their old ones. With remember set and a full reading, the
// (accountName, ssid) pair is appended to the saved accounts of Orvix.ini.
bool ParseUserProfile(UserProfile& profile, std::string_view answer, bool remember);
