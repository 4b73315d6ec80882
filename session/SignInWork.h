#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "session/AccountSession.h"
#include "session/PortalClient.h"
#include "session/UserProfile.h"

// Sign-in work that runs off the window's thread. Nothing here touches a window or the
// configuration file; the window applies the outcome on its own thread.
namespace session {

// A sign-in answer says success when it is JSON whose "error", read as text (numbers in their
// JSON spelling), is 0 as atoi reads it (missing or null counts as 0).
bool IsSuccessAnswer(std::string_view answer);

struct SignInOutcome {
    bool signedIn = false;
    // On success, the profile given in with every member of the answer read into it. On failure,
    // the profile given in, unchanged.
    UserProfile profile;
};

// Signs in with a saved token: the automatic sign-in passes the saved name, the account switch an
// empty one. Blocking, bounded by the web API's time-outs. Signed in only when the answer says
// success and its profile reads whole; a refusal, an empty, unreadable or partly readable answer
// or a failed exchange is a failure without a message.
SignInOutcome SignInWithToken(const std::string& userName, const std::string& token,
                              UserProfile profile, PortalClient& portal = DefaultPortalClient());

// The start-up sign-in: the name and token of the last signed-in account.
SignInOutcome AutoSignInWork(const AutoSignInSettings& settings, UserProfile profile,
                             PortalClient& portal = DefaultPortalClient());
// The account switch: the saved token alone, without a name.
SignInOutcome SwitchAccountWork(const SavedAccount& account, UserProfile profile,
                                PortalClient& portal = DefaultPortalClient());

// The profile read again with its own token ("user.info"); empty when no answer arrived, so the
// caller keeps the profile it has. Otherwise the profile as the reading left it: the answer text,
// and the members read before a fault (none after a refusal or text that is not JSON).
std::optional<UserProfile> FetchUserInfo(const UserProfile& current,
                                         PortalClient& portal = DefaultPortalClient());

// Only one account switch at a time: a second one is ignored while the first runs, since both
// would write the same profile and current user.
class SwitchGuard {
public:
    // True when no switch was running; the caller then owns the switch until End().
    bool TryBegin() { return !running_.exchange(true); }
    void End() { running_.store(false); }
    bool Running() const { return running_.load(); }

private:
    std::atomic<bool> running_{false};
};

}  // namespace session
