#pragma once

#include <string>

#include "session/LoginAttempt.h"
#include "session/UserProfile.h"
#include "ui/account/SignInDialog.h"

class CPictureEx;
class SignInHost;

namespace account {
class SystemKeys;
}

// The modal dialog in which a player signs in by hand: with name and password, or, for an
// account that signed in before on this machine, with the session token saved then. The
// attempt runs in the background; its result comes back to the dialog's thread, which writes
// Orvix.ini, hands the sign-in to the main window and closes. Closed meanwhile, the dialog does
// not wait for it: the result is dropped.
class CDlgLogin : public SignInDialog {
    Q_OBJECT

public:
    enum ControlId : int {
        IDC_CLOSE = 1003,
        IDC_ACCOUNT = 1004,
        IDC_PASSWORD = 1005,
        IDC_SIGN_IN = 1006,
        IDC_REGISTER = 1014,
        IDC_FIND_PASSWORD = 1015,
        IDC_REMEMBER = 1017,
        IDC_AUTO_LOGIN = 1018,
        IDC_STATUS = 1033,
        IDC_REMEMBER_CAPTION = 1046,
        IDC_AUTO_LOGIN_CAPTION = 1047,
        IDC_KEYBOARD = 1049,
        IDC_ANIMATION = 1234,
    };

    explicit CDlgLogin(SignInHost& host, account::SystemKeys* keys = nullptr);

    // Sign-in button and Enter: checks the input and starts one attempt; ignored while one runs.
    void RequestLogin();

    bool IsAttemptRunning() const { return attemptRunning_; }

    UserProfile m_profile;           // the profile of the last successful attempt
    bool m_bTypedAtRequest = false;  // the password was typed when the attempt was asked for
    bool m_bSessionAttempt = false;  // the last attempt sent the saved token

signals:
    // An attempt's result has been applied (tests and the demo wait for it).
    void AttemptFinished(bool ok);

protected:
    void SignIn() override { RequestLogin(); }
    // Backspace in the password field empties it whole before it is processed as usual.
    void OnOwnKey(QObject* receiver, int key) override;

private:
    void OnInitDialog();
    void LoadFromConfig();

    void ShowStatus(const char* text);
    void StartAnimation();
    void StopAnimation();
    void StartAttempt(account::LoginAttempt attempt);
    void OnAttemptFinished(const account::LoginResult& result);
    void OnSignInSucceeded(const account::LoginResult& result);

    CPictureEx* animation_ = nullptr;
    std::string attemptName_;
    bool attemptRunning_ = false;
};
