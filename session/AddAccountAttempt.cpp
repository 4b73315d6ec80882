/*
 * Turns one typed sign-in into an outcome and a profile. DoAddAccount sends the name and password
 * through the portal client and hands the text that comes back to ReadAddAccountAnswer, which
 * sorts it into silent, refused or signed in. SaveAddedAccount is a separate step that neither of
 * them calls, so the sign-in itself leaves the settings as they were.
 */
#include "session/AddAccountAttempt.h"

#include "api/Answer.h"
#include "config/ConfigFile.h"
#include "platform/Log.h"

namespace account {
AddAccountResult ReadAddAccountAnswer(const std::string& name, std::string_view answer) {
    AddAccountResult result;
    // The result still has its default outcome, Silent, which keeps an unreadable answer apart
    // from a refusal.
    if (answer.empty() || !api::ParseAnswer(answer)) {
        return result;
    }
    // A profile that does not read, or has no session, is a refused sign-in like any other:
    // nothing may be remembered for it.
    result.profile.accountName = name;
    if (ParseUserProfile(result.profile, answer, false) && !result.profile.ssid.empty()) {
        result.outcome = AddAccountOutcome::SignedIn;
    } else {
        result.outcome = AddAccountOutcome::Refused;
        // accountName was set before the parse; a fresh profile carries nothing of the attempt
        // into a refusal.
        result.profile = UserProfile();
    }
    return result;
}

AddAccountResult DoAddAccount(const std::string& name, const std::string& password,
                              session::PortalClient& portal) {
    std::string answer;
    if (portal.Login(name, password, "", answer) <= 0) {
        platform::LogWarning("session", "adding an account: no answer");
        return {};
    }
    AddAccountResult result = ReadAddAccountAnswer(name, answer);
    platform::LogInfo("session", result.outcome == AddAccountOutcome::SignedIn
                                     ? "adding an account: signed in"
                                 : result.outcome == AddAccountOutcome::Refused
                                     ? "adding an account: refused"
                                     : "adding an account: the answer did not read");
    return result;
}

bool SaveAddedAccount(const std::string& name, const std::string& token, bool autoLogin,
                      bool rememberPassword) {
    // The last argument is what SaveSignIn passes for a sign-in not saved yet.
    return app::SaveAccountSignIn(name, token, autoLogin, rememberPassword, true);
}

}  // namespace account
