/*
 * Signs in with a saved session or a typed password and reads what the portal says. DoLogin lets
 * UsesSavedSession choose the credentials, sends them and has ReadLoginAnswer judge the answer;
 * that choice travels along in the result, as a refusal code means a stale token only for a
 * session attempt. Saving is left to a later call of SaveSignIn.
 */
#include "session/LoginAttempt.h"

#include <optional>

#include "api/Answer.h"
#include "config/ConfigFile.h"
#include "platform/Log.h"

namespace account {

bool UsesSavedSession(const LoginAttempt& attempt) {
    return !attempt.savedToken.empty() && !attempt.typedAtRequest;
}

LoginResult ReadLoginAnswer(const std::string& answer, bool sessionAttempt) {
    LoginResult result;
    result.sessionAttempt = sessionAttempt;
    const std::optional<Json::Value> root = api::ParseAnswer(answer);
    if (!root || !root->isObject()) {
        return result;
    }
    const std::optional<int> error = api::ErrorNumber(*root, api::TextRule::kScalar);
    const std::optional<std::string> code = api::MemberText(*root, "code", api::TextRule::kScalar);
    // Both members must be present; an answer without either is neither ok nor a rejected token.
    if (!error || !code) {
        return result;
    }
    // Set before the error number ends the function, since otherwise a refusal would return
    // without it.
    result.tokenRejected = sessionAttempt && *code == kSessionRejectedCode;
    if (*error != 0) {
        return result;
    }
    result.ok = ParseUserProfile(result.profile, answer, false);
    return result;
}

LoginResult DoLogin(const LoginAttempt& attempt, session::PortalClient& portal) {
    const bool session = UsesSavedSession(attempt);
    std::string answer;
    // Either the token or the name and password are sent, never both; the password is revealed
    // only for a typed sign-in.
    const int sent = session ? portal.Login({}, {}, attempt.savedToken, answer)
                             : portal.Login(attempt.name, attempt.password.Reveal(), {}, answer);
    const std::string what =
        std::string("sign-in with ") + (session ? "the saved session" : "a typed password");
    if (sent < 0 || answer.empty()) {
        platform::LogWarning("session", what + ": no answer");
        LoginResult failed;
        failed.sessionAttempt = session;
        return failed;
    }
    LoginResult result = ReadLoginAnswer(answer, session);
    platform::LogInfo("session", what + ": " +
                                     (result.ok              ? "signed in"
                                      : result.tokenRejected ? "the session was refused as stale"
                                                             : "refused"));
    return result;
}

void SaveSignIn(const std::string& name, const std::string& token, bool autoLogin,
                bool rememberPassword, bool alreadySaved) {
    // The flag is turned round: an account already saved passes false, where SaveAddedAccount
    // always passes true.
    app::SaveAccountSignIn(name, token, autoLogin, rememberPassword, !alreadySaved);
}

}  // namespace account
