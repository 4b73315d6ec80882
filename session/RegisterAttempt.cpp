#include "session/RegisterAttempt.h"

#include <json/json.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "api/CommonUtils.h"

namespace account {
namespace {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

// "msg" as text; empty when missing or null, nothing when the answer is not an object or "msg"
// has no text (an array or an object).
std::optional<std::string> MessageText(std::string_view answer) {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    if (!reader->parse(answer.data(), answer.data() + answer.size(), &root, nullptr) ||
        !root.isObject()) {
        return std::nullopt;
    }
    const Json::Value& msg = root["msg"];
    if (msg.isArray() || msg.isObject()) {
        return std::nullopt;
    }
    return msg.isNull() ? std::string() : msg.asString();
}

}  // namespace

RegisterCheck CheckRegisterInput(std::string_view name, std::string_view password,
                                 std::string_view confirmation) {
    if (name.empty() || password.empty()) {
        return RegisterCheck::Incomplete;
    }
    return password == confirmation ? RegisterCheck::Send : RegisterCheck::Mismatch;
}

RegisterResult ReadRegisterAnswer(std::string_view answer) {
    RegisterResult result;
    std::optional<std::string> msg;
    try {
        msg = MessageText(answer);
    } catch (const std::exception&) {
        // The JSON reader throws on pathological input (nesting beyond its limit).
        return result;
    }
    if (!msg) {
        return result;
    }
    if (EqualsIgnoringCase(*msg, kNameTakenMsg)) {
        result.outcome = RegisterOutcome::NameTaken;
        return result;
    }
    if (ParseUserProfile(result.profile, answer, false) && !result.profile.ssid.empty()) {
        result.outcome = RegisterOutcome::Registered;
    } else {
        result.profile = UserProfile();
    }
    return result;
}

RegisterResult DoRegister(const std::string& name, const std::string& password) {
    std::string answer;
    if (CCommonUtils::Register(name, password, answer) <= 0) {
        return {};
    }
    return ReadRegisterAnswer(answer);
}

}  // namespace account
