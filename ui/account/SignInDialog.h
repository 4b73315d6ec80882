#pragma once

#include <QRect>

#include "ui/account/AccountDialog.h"

class CAccountsCtrl;
class CLabel;
class CPasswordControl;
class QCheckBox;

namespace account {
class SystemKeys;
}

// The rows the login and add-account dialogs share: name, password with its keyboard button, the
// sign-in, register and find-password buttons, the two check boxes with their caption buttons and
// the status line, each at its own dialog's id and place. The commands of those rows are the same
// in both but for what signing in does.
class SignInDialog : public AccountDialog {
    Q_OBJECT

public:
    struct Row {
        int id;
        QRect place;  // pixels; the name field keeps its own height
    };
    struct Rows {
        Row close, account, password;
        Row signIn, registration, findPassword, rememberCaption, autoLoginCaption, keyboard;
        Row remember, autoLogin, status;
    };

    // Routes a control's command as its click raises it.
    void OnCommand(int id);

    CAccountsCtrl* AccountCombo() const { return account_; }
    CPasswordControl* PasswordControl() const { return password_; }
    CLabel* StatusLine() const { return status_; }

protected:
    SignInDialog(SignInHost& host, const QString& background, QSize size, const Rows& rows,
                 account::SystemKeys* keys);

    // The sign-in button and Enter.
    virtual void SignIn() = 0;
    void OnEnterKey() override { SignIn(); }

    QCheckBox* RememberBox() const { return remember_; }
    QCheckBox* AutoLoginBox() const { return autoLogin_; }

private:
    void CreateRows(account::SystemKeys* keys);
    void OrderTabs();
    void OnCheckBoxRule(int id);
    void RunRegisterDialog();

    Rows rows_;
    CAccountsCtrl* account_ = nullptr;
    CPasswordControl* password_ = nullptr;
    QCheckBox* remember_ = nullptr;
    QCheckBox* autoLogin_ = nullptr;
    CLabel* status_ = nullptr;
};
