#include "ui/account/CDLgAddUser.h"

#include <QCheckBox>

#include "session/SecretText.h"
#include "ui/account/CPasswordControl.h"
#include "ui/account/DialogLook.h"
#include "ui/account/DialogPlacement.h"
#include "ui/account/SignInHost.h"
#include "ui/base/BackgroundWork.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/SkinStyle.h"

namespace {

using account::Template;

constexpr QSize kTemplateUnits{183, 175};
constexpr int kTrimRight = 15;
constexpr int kTrimTop = 24;

// The name list stays empty: here the combo is a name field only.
SignInDialog::Rows AddUserRows() {
    return {
        // Eight pixels wider to the left and one shorter, around its pictures.
        .close = {CDLgAddUser::IDC_CLOSE, Template(153, 0, 21, 14).adjusted(-8, 0, 0, -1)},
        .account = {CDLgAddUser::IDC_ACCOUNT, Template(14, 40, 138, 30)},
        .password = {CDLgAddUser::IDC_PASSWORD, Template(14, 60, 125, 19)},
        .signIn = {CDLgAddUser::IDC_SIGN_IN, Template(17, 106, 139, 21)},
        .registration = {CDLgAddUser::IDC_REGISTER, Template(24, 140, 50, 11)},
        .findPassword = {CDLgAddUser::IDC_FIND_PASSWORD, Template(96, 140, 50, 11)},
        .rememberCaption = {CDLgAddUser::IDC_REMEMBER_CAPTION, Template(23, 84, 43, 14)},
        .autoLoginCaption = {CDLgAddUser::IDC_AUTO_LOGIN_CAPTION, Template(118, 84, 43, 14)},
        .keyboard = {CDLgAddUser::IDC_KEYBOARD, Template(138, 61, 15, 16)},
        .remember = {CDLgAddUser::IDC_REMEMBER, Template(14, 86, 9, 10)},
        .autoLogin = {CDLgAddUser::IDC_AUTO_LOGIN, Template(109, 86, 9, 10)},
        .status = {CDLgAddUser::IDC_STATUS, Template(10, 150, 163, 12)},
    };
}

}  // namespace

CDLgAddUser::CDLgAddUser(SignInHost& host, account::SystemKeys* keys)
    : SignInDialog(host, QString::fromUtf8(skin::style::kAddAccountBackground),
                   account::TrimmedDialogSize(kTemplateUnits, kTrimRight, kTrimTop), AddUserRows(),
                   keys) {
    AccountCombo()->setFocus(Qt::OtherFocusReason);
    setAccessibleName(QStringLiteral("添加账号"));
}

// Name and password go as they are; the portal judges empty ones.
void CDLgAddUser::AddAccount() {
    if (attemptRunning_ || IsClosed()) {
        return;  // one attempt at a time
    }
    attemptName_ = AccountCombo()->currentText().toStdString();
    attemptRunning_ = true;
    uibase::RunInBackground(
        this,
        [name = attemptName_, password = account::SecretText(PasswordControl()->ReadPassword()),
         &portal = Host().Portal()]() mutable {
            account::AddAccountResult result =
                account::DoAddAccount(name, password.Reveal(), portal);
            password.Clear();
            return result;
        },
        [this](const account::AddAccountResult& result) { OnAttemptFinished(result); });
}

// Orvix.ini is written on a worker (protecting the token may wait for the keyring), in the order
// of the sign-ins; then the main window's signed-in view and its saved accounts; the dialog
// closes last.
void CDLgAddUser::OnAttemptFinished(const account::AddAccountResult& result) {
    attemptRunning_ = false;
    PasswordControl()->ForgetPassword();
    if (IsClosed()) {
        emit AttemptFinished(false);  // cancelled meanwhile: window and file stay as they were
        return;
    }
    switch (result.outcome) {
        case account::AddAccountOutcome::SignedIn:
            m_profile = result.profile;
            uibase::RunInOrder(
                this,
                [name = attemptName_, token = m_profile.ssid,
                 autoLogin = AutoLoginBox()->isChecked(), remember = RememberBox()->isChecked()] {
                    account::SaveAddedAccount(name, token, autoLogin, remember);
                },
                [] {});
            Host().SignedInAddedAccount(attemptName_, m_profile);
            reject();
            break;
        case account::AddAccountOutcome::Refused:
            account::ShowError(StatusLine(), account::kAddAccountFailedText);
            update();
            break;
        case account::AddAccountOutcome::Silent:
            break;
    }
    emit AttemptFinished(result.outcome == account::AddAccountOutcome::SignedIn);
}
