/*
 * Carries a registration from the form's texts to a result the dialog can apply.
 * CheckRegisterInput comes first and needs no portal; on Send the caller runs DoRegister, which
 * makes the request and passes the answer to ReadRegisterAnswer. A result starts as Failed and
 * changes only when the answer proves a taken name or a usable session, so each early return means
 * failure.
 */
#include "session/RegisterAttempt.h"

#include <algorithm>
#include <optional>

#include "api/Answer.h"
#include "platform/Log.h"

namespace account {
namespace {

// Touches A to Z only and ignores the locale, so bytes of UTF-8 text pass through unchanged.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

}  // namespace

RegisterCheck CheckRegisterInput(std::string_view name, std::string_view password,
                                 std::string_view confirmation) {
    // Emptiness is tested before the confirmation, so an empty password with a filled confirmation
    // is Incomplete, not Mismatch.
    if (name.empty() || password.empty()) {
        return RegisterCheck::Incomplete;
    }
    return password == confirmation ? RegisterCheck::Send : RegisterCheck::Mismatch;
}

RegisterResult ReadRegisterAnswer(std::string_view answer) {
    RegisterResult result;
    const std::optional<Json::Value> root = api::ParseAnswer(answer);
    if (!root || !root->isObject()) {
        return result;
    }
    const std::optional<std::string> msg = api::MemberText(*root, "msg", api::TextRule::kScalar);
    if (!msg) {
        return result;
    }
    // Tested before the profile is read, so a taken name is told apart from other refusals.
    if (EqualsIgnoringCase(*msg, kNameTakenMsg)) {
        result.outcome = RegisterOutcome::NameTaken;
        return result;
    }
    if (ParseUserProfile(result.profile, answer, false) && !result.profile.ssid.empty()) {
        result.outcome = RegisterOutcome::Registered;
    } else {
        // Drops whatever was read before the failure, so a Failed result never carries part of a
        // profile.
        result.profile = UserProfile();
    }
    return result;
}

RegisterResult DoRegister(const std::string& name, const std::string& password,
                          session::PortalClient& portal) {
    std::string answer;
    if (portal.Register(name, password, answer) <= 0) {
        platform::LogWarning("session", "registration: no answer");
        return {};
    }
    RegisterResult result = ReadRegisterAnswer(answer);
    // Only the outcome is logged, neither the name nor the password.
    platform::LogInfo("session", result.outcome == RegisterOutcome::Registered
                                     ? "registration: registered"
                                 : result.outcome == RegisterOutcome::NameTaken
                                     ? "registration: the name is taken"
                                     : "registration: refused");
    return result;
}

}  // namespace account
