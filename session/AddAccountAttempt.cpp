#include "session/AddAccountAttempt.h"

#include <json/json.h>

#include <memory>

#include "api/CommonUtils.h"
#include "config/ConfigFile.h"

namespace account {
namespace {

bool IsJson(std::string_view answer) {
    try {
        Json::CharReaderBuilder builder;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value root;
        return reader->parse(answer.data(), answer.data() + answer.size(), &root, nullptr);
    } catch (const std::exception&) {
        return false;  // nesting beyond the reader's limit
    }
}

}  // namespace

AddAccountResult ReadAddAccountAnswer(const std::string& name, std::string_view answer) {
    AddAccountResult result;
    if (answer.empty() || !IsJson(answer)) {
        return result;
    }
    // A profile that does not read, or has no session, is a refused sign-in like any other:
    // nothing may be remembered for it.
    result.profile.accountName = name;
    if (ParseUserProfile(result.profile, answer, false) && !result.profile.ssid.empty()) {
        result.outcome = AddAccountOutcome::SignedIn;
    } else {
        result.outcome = AddAccountOutcome::Refused;
        result.profile = UserProfile();
    }
    return result;
}

AddAccountResult DoAddAccount(const std::string& name, const std::string& password) {
    std::string answer;
    if (CCommonUtils::Login(name, password, "", answer) <= 0) {
        return {};
    }
    return ReadAddAccountAnswer(name, answer);
}

void SaveAddedAccount(const std::string& name, const std::string& token, bool autoLogin,
                      bool rememberPassword) {
    app::AppendSavedAccount(name, token);
    app::WriteConfigString(app::kUserInfoSection, app::kCurrentUserKey, name);
    app::WriteConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey, token);
    app::WriteConfigFlag(app::kUserInfoSection, app::kAutoLoginKey, autoLogin);
    app::WriteConfigFlag(app::kUserInfoSection, app::kRememberPasswordKey, rememberPassword);
}

}  // namespace account
