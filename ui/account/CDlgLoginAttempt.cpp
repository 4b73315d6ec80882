// The login dialog's commands and its sign-in attempt. The background job only talks to the
// portal; everything it changes is done on the dialog's thread when its result arrives.
#include <QCheckBox>

#include "api/WebAddress.h"
#include "session/LoginRules.h"
#include "ui/account/CDlgLogin.h"
#include "ui/account/CPasswordControl.h"
#include "ui/account/DialogLook.h"
#include "ui/account/SignInHost.h"
#include "ui/base/BackgroundWork.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/CPictureEx.h"
#include "ui/skin/SkinFiles.h"
#include "ui/skin/SkinStyle.h"

void CDlgLogin::ShowStatus(const char* text) {
    account::ShowError(StatusLine(), text);
    update();
}

void CDlgLogin::RequestLogin() {
    if (IsAttemptRunning() || IsClosed()) {
        return;  // one attempt at a time owns the attempt's state
    }
    const std::string name = AccountCombo()->currentText().toStdString();
    if (name.empty()) {
        ShowStatus(account::kEnterNameText);
        return;
    }
    m_bTypedAtRequest = PasswordControl()->m_bTyped;
    account::SecretText password(PasswordControl()->ReadPassword());
    if (password.empty()) {
        ShowStatus(account::kEnterPasswordText);
        return;
    }
    if (!api::ApiBaseRefusal().empty()) {
        ShowStatus(account::kInsecurePortalText);
        return;
    }
    StartAnimation();
    account::LoginAttempt attempt;
    attempt.name = name;
    attempt.password = std::move(password);
    attempt.savedToken = Host().GetSavedSession(name);
    attempt.typedAtRequest = m_bTypedAtRequest;
    StartAttempt(std::move(attempt));
}

// Over the sign-in button, one pixel higher.
void CDlgLogin::StartAnimation() {
    if (animation_ == nullptr) {
        animation_ = AddControl(IDC_ANIMATION, new CPictureEx(this));
        animation_->move(Control(IDC_SIGN_IN)->geometry().translated(0, -1).topLeft());
    }
    animation_->Load(skin::style::File(skin::style::kSigningIn));
    animation_->show();
    animation_->raise();
    animation_->Draw();
}

void CDlgLogin::StopAnimation() {
    if (animation_ != nullptr) {
        animation_->Unload();
        animation_->hide();
    }
}

// The password dies with the attempt, wiped, on the worker.
void CDlgLogin::StartAttempt(account::LoginAttempt attempt) {
    attemptName_ = attempt.name;
    attemptRunning_ = true;
    uibase::RunInBackground(
        this,
        [attempt = std::move(attempt), &portal = Host().Portal()]() mutable {
            account::LoginResult result = account::DoLogin(attempt, portal);
            attempt.password.Clear();
            return result;
        },
        [this](const account::LoginResult& result) { OnAttemptFinished(result); });
}

void CDlgLogin::OnAttemptFinished(const account::LoginResult& result) {
    attemptRunning_ = false;
    PasswordControl()->ForgetPassword();
    m_bSessionAttempt = result.sessionAttempt;
    if (IsClosed()) {
        emit AttemptFinished(false);  // cancelled meanwhile: window and file stay as they were
        return;
    }
    if (result.tokenRejected) {
        ShowStatus(account::kSessionRejectedText);
    }
    if (result.ok) {
        OnSignInSucceeded(result);
    } else {
        StopAnimation();
        if (!result.sessionAttempt) {
            ShowStatus(account::kLoginFailedText);
        }
    }
    m_bTypedAtRequest = false;
    emit AttemptFinished(result.ok);
}

// Orvix.ini is written on a worker (protecting the token may wait for the keyring), in the order
// of the sign-ins; then the main window's saved sessions, then its signed-in view; the dialog
// closes last.
void CDlgLogin::OnSignInSucceeded(const account::LoginResult& result) {
    m_profile = result.profile;
    const std::string& token = m_profile.ssid;
    uibase::RunInOrder(
        this,
        [name = attemptName_, token, autoLogin = AutoLoginBox()->isChecked(),
         remember = RememberBox()->isChecked(), saved = Host().HasSavedSession(attemptName_)] {
            account::SaveSignIn(name, token, autoLogin, remember, saved);
        },
        [] {});
    Host().SetSavedSession(attemptName_, token);
    Host().SignedIn(attemptName_, m_profile);
    StopAnimation();
    accept();
}
