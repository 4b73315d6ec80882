// The login dialog's commands and its sign-in attempt. The background job only talks to the
// portal; everything it changes is done on the dialog's thread when its result arrives.
#include <QCheckBox>

#include "session/LoginRules.h"
#include "ui/account/CDlgLogin.h"
#include "ui/account/CDlgRegister.h"
#include "ui/account/CPasswordControl.h"
#include "ui/account/SignInHost.h"
#include "ui/base/BackgroundWork.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/CPictureEx.h"
#include "ui/skin/SkinFiles.h"

namespace {

const QColor kErrorBackground(255, 251, 220);
const QColor kErrorText(255, 106, 106);

}  // namespace

void CDlgLogin::OnCommand(int id) {
    switch (id) {
        case IDC_CLOSE:
            reject();
            break;
        case IDC_SIGN_IN:
            RequestLogin();
            break;
        case IDC_REGISTER:
            RunRegisterDialog();
            break;
        case IDC_FIND_PASSWORD:
            Host().Portal().JumpSpecURL(URL_FIND_PWD, {});
            break;
        case IDC_KEYBOARD:
            password_->ShowKeyboard();
            break;
        case IDC_REMEMBER:
        case IDC_AUTO_LOGIN:
        case IDC_REMEMBER_CAPTION:
        case IDC_AUTO_LOGIN_CAPTION:
            OnCheckBoxRule(id);
            break;
        default:
            break;
    }
}

// The boxes' own clicks have toggled them already; the captions toggle theirs here.
void CDlgLogin::OnCheckBoxRule(int id) {
    const account::SignInChoices now{remember_->isChecked(), autoLogin_->isChecked()};
    account::SignInChoices next = now;
    switch (id) {
        case IDC_REMEMBER:
            next = account::AfterRememberClicked(now);
            break;
        case IDC_AUTO_LOGIN:
            next = account::AfterAutoLoginClicked(now);
            break;
        case IDC_REMEMBER_CAPTION:
            next = account::AfterRememberCaption(now);
            break;
        default:
            next = account::AfterAutoLoginCaption(now);
            break;
    }
    remember_->setChecked(next.rememberPassword);
    autoLogin_->setChecked(next.autoLogin);
}

void CDlgLogin::RunRegisterDialog() {
    SignInHost& host = Host();
    reject();
    CDlgRegister registration(host);
    registration.exec();
}

void CDlgLogin::ShowStatus(const char* text) {
    status_->SetBackground(kErrorBackground);
    status_->SetTextColour(kErrorText);
    status_->setText(QString::fromUtf8(text));
    status_->show();
    update();
}

void CDlgLogin::RequestLogin() {
    if (IsAttemptRunning() || IsClosed()) {
        return;  // one attempt at a time owns the attempt's state
    }
    const std::string name = account_->currentText().toStdString();
    if (name.empty()) {
        ShowStatus(account::kEnterNameText);
        return;
    }
    m_bTypedAtRequest = password_->m_bTyped;
    account::SecretText password(password_->ReadPassword());
    if (password.empty()) {
        ShowStatus(account::kEnterPasswordText);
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
    animation_->Load(skin::ProgramFile(QStringLiteral("\\Pic\\正在登陆.gif")));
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
    password_->ForgetPassword();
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

// Orvix.ini first, then the main window's saved sessions, then its signed-in view; the dialog
// closes last.
void CDlgLogin::OnSignInSucceeded(const account::LoginResult& result) {
    m_profile = result.profile;
    const std::string& token = m_profile.ssid;
    account::SaveSignIn(attemptName_, token, autoLogin_->isChecked(), remember_->isChecked(),
                        Host().HasSavedSession(attemptName_));
    Host().SetSavedSession(attemptName_, token);
    Host().SignedIn(attemptName_, m_profile);
    StopAnimation();
    accept();
}
