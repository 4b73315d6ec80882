#include "ui/account/SignInDialog.h"

#include <QCheckBox>

#include "session/LoginRules.h"
#include "ui/account/CDlgRegister.h"
#include "ui/account/CPasswordControl.h"
#include "ui/account/SignInHost.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CButtonST.h"
#include "ui/skin/CImageButton.h"
#include "ui/skin/CLabel.h"

SignInDialog::SignInDialog(SignInHost& host, const QString& background, QSize size,
                           const Rows& rows, account::SystemKeys* keys)
    : AccountDialog(host, background, size), rows_(rows) {
    SetCentreOnEveryPaint(true);
    CreateRows(keys);
}

// Template order, which is also the order of the Tab key (the close button leads it).
void SignInDialog::CreateRows(account::SystemKeys* keys) {
    AddControl(rows_.close.id, CloseButton())->setGeometry(rows_.close.place);
    account_ = AddControl(rows_.account.id, new CAccountsCtrl(this));
    account_->SetSorted(true);
    const QRect& combo = rows_.account.place;
    account_->setGeometry(combo.x(), combo.y(), combo.width(), account_->height());
    account_->SetFrameOption(false);
    account_->SetHighlightFrame(false);
    password_ = AddControl(rows_.password.id, new CPasswordControl(this, rows_.password.id,
                                                                   rows_.password.place, keys));
    for (const Row& row : {rows_.signIn, rows_.registration, rows_.findPassword,
                           rows_.rememberCaption, rows_.autoLoginCaption, rows_.keyboard}) {
        auto* button = AddControl(row.id, new CImageButton(this));
        button->setGeometry(row.place);
        button->setFocusPolicy(row.id == rows_.signIn.id ? Qt::StrongFocus : Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, id = row.id] { OnCommand(id); });
    }
    remember_ = AddControl(rows_.remember.id, new QCheckBox(this));
    remember_->setGeometry(rows_.remember.place);
    autoLogin_ = AddControl(rows_.autoLogin.id, new QCheckBox(this));
    autoLogin_->setGeometry(rows_.autoLogin.place);
    status_ = AddControl(rows_.status.id, new CLabel(this));
    status_->setGeometry(rows_.status.place);
    status_->hide();
    connect(remember_, &QCheckBox::clicked, this, [this] { OnCommand(rows_.remember.id); });
    connect(autoLogin_, &QCheckBox::clicked, this, [this] { OnCommand(rows_.autoLogin.id); });
}

void SignInDialog::OnCommand(int id) {
    if (id == rows_.close.id) {
        reject();
    } else if (id == rows_.signIn.id) {
        SignIn();
    } else if (id == rows_.registration.id) {
        RunRegisterDialog();
    } else if (id == rows_.findPassword.id) {
        Host().JumpPage(URL_FIND_PWD);
    } else if (id == rows_.keyboard.id) {
        password_->ShowKeyboard();
    } else if (id == rows_.remember.id || id == rows_.autoLogin.id ||
               id == rows_.rememberCaption.id || id == rows_.autoLoginCaption.id) {
        OnCheckBoxRule(id);
    }
}

// Sign in automatically is never left on without remember password. The boxes' own clicks have
// toggled them already; the captions toggle theirs here.
void SignInDialog::OnCheckBoxRule(int id) {
    const account::SignInChoices now{remember_->isChecked(), autoLogin_->isChecked()};
    account::SignInChoices next = now;
    if (id == rows_.remember.id) {
        next = account::AfterRememberClicked(now);
    } else if (id == rows_.autoLogin.id) {
        next = account::AfterAutoLoginClicked(now);
    } else if (id == rows_.rememberCaption.id) {
        next = account::AfterRememberCaption(now);
    } else {
        next = account::AfterAutoLoginCaption(now);
    }
    remember_->setChecked(next.rememberPassword);
    autoLogin_->setChecked(next.autoLogin);
}

void SignInDialog::RunRegisterDialog() {
    SignInHost& host = Host();
    reject();
    CDlgRegister registration(host);
    registration.exec();
}
