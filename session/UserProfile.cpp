/*
 * Fills a UserProfile from a portal answer in one pass: the answer is parsed, checked for success,
 * and the members of "res" are assigned one after another by helpers that return false for a value
 * they cannot convert. The first false travels up through ReadFields and ReadAnswer to
 * ParseUserProfile, which then skips saving the account. Nothing here fills accountName, so it has
 * to be set before a call with remember.
 */
#include "session/UserProfile.h"

#include <limits>
#include <optional>

#include "api/Answer.h"
#include "config/ConfigFile.h"

namespace {

using api::TextRule;

// Integer members: numbers within the signed 32-bit range (reals truncated toward zero), null or
// missing as 0, booleans as 0 or 1; anything else is an error.
std::optional<std::int32_t> ReadInteger(const Json::Value& value) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    switch (value.type()) {
        case Json::nullValue:
            return 0;
        case Json::booleanValue:
            return value.asBool() ? 1 : 0;
        case Json::intValue: {
            const Json::LargestInt number = value.asLargestInt();
            return (number >= kMin && number <= kMax) ? std::optional<std::int32_t>(number)
                                                      : std::nullopt;
        }
        case Json::uintValue: {
            const Json::LargestUInt number = value.asLargestUInt();
            // An unsigned number needs no lower bound; the limit is cast so that both sides of the
            // comparison are unsigned.
            return number <= static_cast<Json::LargestUInt>(kMax)
                       ? std::optional<std::int32_t>(static_cast<std::int32_t>(number))
                       : std::nullopt;
        }
        case Json::realValue: {
            const double number = value.asDouble();
            // The range is tested before the cast because converting a double that does not fit is
            // undefined. So -3.7 becomes -3, 2147483647.5 is refused before truncation could bring
            // it into range, and a NaN fails both comparisons.
            return (number >= kMin && number <= kMax)
                       ? std::optional<std::int32_t>(static_cast<std::int32_t>(number))
                       : std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// Text members: strings as they are, null or missing as empty text, booleans as "true"/"false".
bool AssignText(std::string& field, const Json::Value& object, std::string_view name) {
    // Read into a local first, so that a failure leaves the field's old text in place.
    std::optional<std::string> text = api::MemberText(object, name, TextRule::kStringOrBoolean);
    if (!text) {
        return false;
    }
    field = std::move(*text);
    return true;
}

bool AssignInteger(std::int32_t& field, const Json::Value& object, std::string_view name) {
    const Json::Value* member = api::Member(object, name);
    // A null pointer from api::Member is a failure, unlike a JSON null, which ReadInteger turns
    // into 0.
    const std::optional<std::int32_t> number = member ? ReadInteger(*member) : std::nullopt;
    if (!number) {
        return false;
    }
    field = *number;
    return true;
}

// Each field takes its value at once, so a later type error leaves the earlier ones updated.
bool ReadFields(UserProfile& profile, const Json::Value& res) {
    // The order of this chain decides what a failed reading leaves behind: with an array as
    // "sign_num", coin, nick_name and helper_level are new, while ssid and all that follows keep
    // their old values.
    return AssignText(profile.coin, res, "coin") &&
           AssignText(profile.nick_name, res, "nick_name") &&
           AssignText(profile.helper_level, res, "helper_level") &&
           AssignText(profile.sign_num, res, "sign_num") && AssignText(profile.ssid, res, "ssid") &&
           AssignInteger(profile.level_experience, res, "level_experience") &&
           AssignInteger(profile.next_level_experience, res, "next_level_experience") &&
           AssignText(profile.integral, res, "integral") &&
           AssignText(profile.experience, res, "experience") &&
           AssignText(profile.face_logo, res, "face_logo");
}

bool ReadAnswer(UserProfile& profile, std::string_view answer) {
    const std::optional<Json::Value> root = api::ParseAnswer(answer);
    if (!root || !api::IsSuccess(*root, TextRule::kStringOrBoolean)) {
        return false;
    }
    const Json::Value* res = api::Member(*root, "res");
    return res != nullptr && ReadFields(profile, *res);
}

}  // namespace

bool ParseUserProfile(UserProfile& profile, std::string_view answer, bool remember) {
    // Stored before the reading, so a refused answer can still be looked at. The answer must not
    // be a view of profile.answerText itself: this assignment may replace that buffer, and the
    // view is read again below.
    profile.answerText = std::string(answer);
    if (!ReadAnswer(profile, answer)) {
        return false;
    }
    if (remember) {
        app::AppendSavedAccount(profile.accountName, profile.ssid);
    }
    return true;
}
