/*
 * Signs in with saved tokens and rereads the profile of a signed-in player. The automatic sign-in
 * and the account switch share one path: log in through the portal, test the answer for success,
 * then read the profile from it. Profiles come in by value or const reference and go back in the
 * result, so the caller decides when to apply them.
 */
#include "session/SignInWork.h"

#include "api/Answer.h"
#include "platform/Log.h"

namespace session {

bool IsSuccessAnswer(std::string_view answer) {
    const std::optional<Json::Value> root = api::ParseAnswer(answer);
    // Text that does not parse is no success; IsSuccess() runs only on a parsed root.
    return root && api::IsSuccess(*root, api::TextRule::kScalar);
}

SignInOutcome SignInWithToken(const std::string& userName, const std::string& token,
                              UserProfile profile, PortalClient& portal) {
    // The empty name marks an account switch; here it only chooses the wording of the log.
    const std::string what = userName.empty() ? "account switch" : "automatic sign-in";
    std::string answer;
    const int result = portal.Login(userName, "", token, answer);
    if (result < 1 || answer.empty()) {
        platform::LogWarning("session", what + ": no answer");
        return {false, std::move(profile)};
    }
    if (!IsSuccessAnswer(answer)) {
        platform::LogInfo("session", what + ": the saved session was refused");
        return {false, std::move(profile)};
    }
    // Signed in only with a profile that reads whole: a half-read one would pair the new name
    // with the previous player's balances and token.
    UserProfile read = profile;
    if (!ParseUserProfile(read, answer, false)) {
        platform::LogWarning("session", what + ": the profile in the answer did not read");
        // The reading worked on a copy, so the caller gets back the profile it passed in.
        return {false, std::move(profile)};
    }
    platform::LogInfo("session", what + ": signed in");
    return {true, std::move(read)};
}

SignInOutcome AutoSignInWork(const AutoSignInSettings& settings, UserProfile profile,
                             PortalClient& portal) {
    return SignInWithToken(settings.currentUser, settings.token, std::move(profile), portal);
}

SignInOutcome SwitchAccountWork(const SavedAccount& account, UserProfile profile,
                                PortalClient& portal) {
    return SignInWithToken("", account.token, std::move(profile), portal);
}

// Unlike a sign-in, this accepts a partial reading, since the profile already belongs to the same
// player.
std::optional<UserProfile> FetchUserInfo(const UserProfile& current, PortalClient& portal) {
    std::string answer;
    if (portal.GetUserInfo(current.ssid, answer) < 1) {
        return std::nullopt;
    }
    UserProfile refreshed = current;
    ParseUserProfile(refreshed, answer, false);  // a partial reading keeps what it read
    return refreshed;
}

}  // namespace session
