#pragma once

#include <string>
#include <string_view>

#include "session/PortalClient.h"
#include "session/UserProfile.h"

// One sign-in of the add-account dialog, free of widgets: a worker sends it and reads the answer;
// the dialog writes Orvix.ini and hands the account to the main window on its own thread.
namespace account {

inline constexpr const char* kAddAccountFailedText = "用户名或密码错误";

enum class AddAccountOutcome {
    Silent,   // no answer or not JSON: nothing shown, nothing written
    Refused,  // "error" not 0, or a profile that does not read with a session: the status text
    SignedIn,
};

struct AddAccountResult {
    AddAccountOutcome outcome = AddAccountOutcome::Silent;
    UserProfile profile;  // filled when signed in; accountName is the name signed in with
};

AddAccountResult ReadAddAccountAnswer(const std::string& name, std::string_view answer);

// Name and password exactly as typed (the portal judges empty ones). Blocks for at most the
// client's time-outs; touches neither widgets nor files.
AddAccountResult DoAddAccount(const std::string& name, const std::string& password,
                              session::PortalClient& portal = session::DefaultPortalClient());

// Orvix.ini for an added account, in one replacement of the file, all or nothing: the pair
// appended to the saved lists (also when the name is listed already), then "currentUser",
// "currentUserssid", "autoLogin" and "rememmberPwd".
bool SaveAddedAccount(const std::string& name, const std::string& token, bool autoLogin,
                      bool rememberPassword);

}  // namespace account
