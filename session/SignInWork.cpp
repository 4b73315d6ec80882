#include "session/SignInWork.h"

#include <json/json.h>

#include <memory>

#include "api/CommonUtils.h"
#include "config/TextNumber.h"

namespace session {
namespace {

// "error" as text: strings as they are, numbers and booleans in their JSON spelling, null or
// missing as empty text; arrays and objects have no text.
std::optional<std::string> ErrorText(const Json::Value& root) {
    if (!root.isObject()) {
        return root.isNull() ? std::optional<std::string>("") : std::nullopt;
    }
    const Json::Value& error = root["error"];
    if (error.isArray() || error.isObject()) {
        return std::nullopt;
    }
    return error.asString();
}

bool ReadsAsSuccess(std::string_view answer) {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    if (!reader->parse(answer.data(), answer.data() + answer.size(), &root, nullptr)) {
        return false;
    }
    const std::optional<std::string> error = ErrorText(root);
    return error && app::AtoiText(*error) == 0;
}

}  // namespace

bool IsSuccessAnswer(std::string_view answer) {
    try {
        return ReadsAsSuccess(answer);
    } catch (const std::exception&) {
        // The JSON reader throws on pathological input (nesting beyond its limit).
        return false;
    }
}

SignInOutcome SignInWithToken(const std::string& userName, const std::string& token,
                              UserProfile profile) {
    std::string answer;
    const int result = CCommonUtils::Login(userName, "", token, answer);
    if (result < 1 || answer.empty() || !IsSuccessAnswer(answer)) {
        return {false, std::move(profile)};
    }
    // A member of the wrong type still leaves the user signed in with what did read.
    ParseUserProfile(profile, answer, false);
    return {true, std::move(profile)};
}

SignInOutcome AutoSignInWork(const AutoSignInSettings& settings, UserProfile profile) {
    return SignInWithToken(settings.currentUser, settings.token, std::move(profile));
}

SignInOutcome SwitchAccountWork(const SavedAccount& account, UserProfile profile) {
    return SignInWithToken("", account.token, std::move(profile));
}

std::optional<UserProfile> FetchUserInfo(const UserProfile& current) {
    std::string answer;
    if (CCommonUtils::GetUserInfo(current.ssid, answer) < 1) {
        return std::nullopt;
    }
    UserProfile refreshed = current;
    if (!ParseUserProfile(refreshed, answer, false)) {
        return std::nullopt;
    }
    return refreshed;
}

}  // namespace session
