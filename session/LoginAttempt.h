#pragma once

#include <string>

#include "session/PortalClient.h"
#include "session/SecretText.h"
#include "session/UserProfile.h"

// One sign-in attempt of the login dialog, free of widgets: the dialog gathers the inputs on its
// own thread, a worker runs DoLogin, and the dialog applies the result on its thread again.

namespace account {

// The portal's code for a session token it no longer accepts.
inline constexpr const char* kSessionRejectedCode = "ssid_check_error";

struct LoginAttempt {
    std::string name;
    SecretText password;
    std::string savedToken;       // the host's saved session for the name; empty when none
    bool typedAtRequest = false;  // the player typed into the password field before asking
};

struct LoginResult {
    bool ok = false;
    bool sessionAttempt = false;  // the saved token was sent instead of name and password
    bool tokenRejected = false;   // a session attempt that the portal refused as stale
    UserProfile profile;          // filled on success
};

// A saved token is used unless the player typed a password.
bool UsesSavedSession(const LoginAttempt& attempt);

// Reads a "user.login" answer. False for text that is not JSON, a top-level value that is not
// an object, "error" or "code" of a type that cannot be read as text, an "error" other than 0,
// or a profile that does not read whole.
LoginResult ReadLoginAnswer(const std::string& answer, bool sessionAttempt);

// Sends the attempt to the portal and reads the answer. Blocks for at most the client's
// time-outs; touches neither widgets nor files.
LoginResult DoLogin(const LoginAttempt& attempt,
                    session::PortalClient& portal = session::DefaultPortalClient());

// Records a successful sign-in in Orvix.ini in one replacement of the file: "currentUser",
// "currentUserssid" (stored form), "autoLogin", "rememmberPwd" and, for a name not saved before,
// the account appended to the saved lists.
void SaveSignIn(const std::string& name, const std::string& token, bool autoLogin,
                bool rememberPassword, bool alreadySaved);

}  // namespace account
