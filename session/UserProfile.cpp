#include "session/UserProfile.h"

#include <json/json.h>

#include <limits>
#include <memory>
#include <optional>

#include "config/ConfigFile.h"
#include "config/TextNumber.h"

namespace {

// Text members: strings as they are, null or missing as empty text, booleans as "true"/"false";
// any other type is an error.
std::optional<std::string> ReadText(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue:
            return std::string();
        case Json::stringValue:
            return value.asString();
        case Json::booleanValue:
            return std::string(value.asBool() ? "true" : "false");
        default:
            return std::nullopt;
    }
}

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
            return number <= static_cast<Json::LargestUInt>(kMax)
                       ? std::optional<std::int32_t>(static_cast<std::int32_t>(number))
                       : std::nullopt;
        }
        case Json::realValue: {
            const double number = value.asDouble();
            return (number >= kMin && number <= kMax)
                       ? std::optional<std::int32_t>(static_cast<std::int32_t>(number))
                       : std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// A member of an object; null reads as an object without members. Empty for other types.
const Json::Value* Member(const Json::Value& object, std::string_view name) {
    if (object.isNull()) {
        return &Json::Value::nullSingleton();
    }
    if (!object.isObject()) {
        return nullptr;
    }
    const Json::Value* member = object.find(name.data(), name.data() + name.size());
    return member != nullptr ? member : &Json::Value::nullSingleton();
}

bool AssignText(std::string& field, const Json::Value& object, std::string_view name) {
    const Json::Value* member = Member(object, name);
    std::optional<std::string> text = member ? ReadText(*member) : std::nullopt;
    if (!text) {
        return false;
    }
    field = std::move(*text);
    return true;
}

bool AssignInteger(std::int32_t& field, const Json::Value& object, std::string_view name) {
    const Json::Value* member = Member(object, name);
    const std::optional<std::int32_t> number = member ? ReadInteger(*member) : std::nullopt;
    if (!number) {
        return false;
    }
    field = *number;
    return true;
}

// Each field takes its value at once, so a later type error leaves the earlier ones updated.
bool ReadFields(UserProfile& profile, const Json::Value& res) {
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

std::optional<Json::Value> ParseJson(std::string_view text) {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, nullptr)) {
        return std::nullopt;
    }
    return root;
}

bool ReadAnswer(UserProfile& profile, std::string_view answer) {
    const std::optional<Json::Value> root = ParseJson(answer);
    if (!root) {
        return false;
    }
    std::string error;
    if (!AssignText(error, *root, "error") || app::AtoiText(error) != 0) {
        return false;
    }
    const Json::Value* res = Member(*root, "res");
    return res != nullptr && ReadFields(profile, *res);
}

}  // namespace

bool ParseUserProfile(UserProfile& profile, std::string_view answer, bool remember) {
    profile.answerText = std::string(answer);
    bool read = false;
    try {
        read = ReadAnswer(profile, answer);
    } catch (const std::exception&) {
        // The JSON reader throws on pathological input (nesting beyond its limit).
        read = false;
    }
    if (!read) {
        return false;
    }
    if (remember) {
        app::AppendSavedAccount(profile.accountName, profile.ssid);
    }
    return true;
}
