#pragma once

#include <string>

#include "session/AddAccountAttempt.h"
#include "ui/account/SignInDialog.h"

// The small dialog that signs in with another account while the launcher runs: name and
// password only, no saved-token sign-in. The sign-in runs in the background; a success writes
// Orvix.ini and hands the account to the main window on the dialog's thread, then closes.
class CDLgAddUser : public SignInDialog {
    Q_OBJECT

public:
    enum ControlId : int {
        IDC_SIGN_IN = 1006,
        IDC_CLOSE = 1014,
        IDC_PASSWORD = 1021,
        IDC_ACCOUNT = 1022,
        IDC_REGISTER = 1025,
        IDC_FIND_PASSWORD = 1026,
        IDC_REMEMBER = 1032,
        IDC_AUTO_LOGIN = 1033,
        IDC_STATUS = 1035,
        IDC_REMEMBER_CAPTION = 1047,
        IDC_AUTO_LOGIN_CAPTION = 1048,
        IDC_KEYBOARD = 1050,
    };

    explicit CDLgAddUser(SignInHost& host, account::SystemKeys* keys = nullptr);

    // Sign-in button and Enter; ignored while an attempt runs.
    void AddAccount();

    bool IsAttemptRunning() const { return attemptRunning_; }

    UserProfile m_profile;  // the profile of the account added

signals:
    // An attempt's answer has been applied (tests wait for it).
    void AttemptFinished(bool signedIn);

protected:
    void SignIn() override { AddAccount(); }

private:
    void OnAttemptFinished(const account::AddAccountResult& result);

    std::string attemptName_;
    bool attemptRunning_ = false;
};
