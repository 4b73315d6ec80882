#include "session/LoginAttempt.h"

#include <json/json.h>

#include <memory>
#include <optional>

#include "api/CommonUtils.h"
#include "config/ConfigFile.h"
#include "config/TextNumber.h"

namespace account {

namespace {

// A member read as text: strings as they are, numbers and booleans in their JSON spelling, null
// or missing as empty; arrays and objects cannot be read.
std::optional<std::string> MemberText(const Json::Value& object, const char* name) {
    const Json::Value& value = object[name];
    switch (value.type()) {
        case Json::arrayValue:
        case Json::objectValue:
            return std::nullopt;
        case Json::nullValue:
            return std::string();
        default:
            return value.asString();
    }
}

std::optional<Json::Value> ParseJson(const std::string& text) {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
        return std::nullopt;
    }
    return root;
}

}  // namespace

bool UsesSavedSession(const LoginAttempt& attempt) {
    return !attempt.savedToken.empty() && !attempt.typedAtRequest;
}

LoginResult ReadLoginAnswer(const std::string& answer, bool sessionAttempt) {
    LoginResult result;
    result.sessionAttempt = sessionAttempt;
    const std::optional<Json::Value> root = ParseJson(answer);
    if (!root || !root->isObject()) {
        return result;
    }
    const std::optional<std::string> error = MemberText(*root, "error");
    const std::optional<std::string> code = MemberText(*root, "code");
    if (!error || !code) {
        return result;
    }
    result.tokenRejected = sessionAttempt && *code == kSessionRejectedCode;
    if (app::AtoiText(*error) != 0) {
        return result;
    }
    result.ok = ParseUserProfile(result.profile, answer, false);
    return result;
}

LoginResult DoLogin(const LoginAttempt& attempt) {
    const bool session = UsesSavedSession(attempt);
    std::string answer;
    const int sent = session
                         ? CCommonUtils::Login({}, {}, attempt.savedToken, answer)
                         : CCommonUtils::Login(attempt.name, attempt.password.Reveal(), {}, answer);
    if (sent < 0 || answer.empty()) {
        LoginResult failed;
        failed.sessionAttempt = session;
        return failed;
    }
    return ReadLoginAnswer(answer, session);
}

void SaveSignIn(const std::string& name, const std::string& token, bool autoLogin,
                bool rememberPassword, bool alreadySaved) {
    app::WriteConfigString(app::kUserInfoSection, app::kCurrentUserKey, name);
    app::WriteConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey, token);
    app::WriteConfigFlag(app::kUserInfoSection, app::kAutoLoginKey, autoLogin);
    app::WriteConfigFlag(app::kUserInfoSection, app::kRememberPasswordKey, rememberPassword);
    if (!alreadySaved) {
        app::AppendSavedAccount(name, token);
    }
}

}  // namespace account
