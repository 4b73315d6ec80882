/*
 * Builds the sign-in form from a table of ids and places, and answers its clicks by id. CreateRows
 * makes, places and names the controls and connects the buttons and check boxes to OnCommand,
 * which compares the id with the same table and starts the matching step. Captions and check boxes
 * share one path, OnCheckBoxRule, which reads both boxes, applies a rule from the session code and
 * writes both back. The controls must exist before OrderTabs runs, because it looks them up by id.
 */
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
#include "ui/skin/CSkinEdit.h"

SignInDialog::SignInDialog(SignInHost& host, const QString& background, QSize size,
                           const Rows& rows, account::SystemKeys* keys)
    : AccountDialog(host, background, size), rows_(rows) {
    SetCentreOnEveryPaint(true);
    // Runs after rows_ is initialised, since each id and place is read from it; keys is only
    // passed on to the password control.
    CreateRows(keys);
}

// Template order. The pictures show what each control is; assistive technology hears it from
// their names.
void SignInDialog::CreateRows(account::SystemKeys* keys) {
    AddControl(rows_.close.id, CloseButton())->setGeometry(rows_.close.place);
    account_ = AddControl(rows_.account.id, new CAccountsCtrl(this));
    // Its edit holds the focus, and is what a screen reader names when it gets there.
    account_->setAccessibleName(QStringLiteral("账号"));
    account_->Edit()->setAccessibleName(QStringLiteral("账号"));
    account_->SetSorted(true);
    const QRect& combo = rows_.account.place;
    // The account box keeps its own height: only the position and width of its row are used.
    account_->setGeometry(combo.x(), combo.y(), combo.width(), account_->height());
    account_->SetFrameOption(false);
    account_->SetHighlightFrame(false);
    password_ = AddControl(rows_.password.id, new CPasswordControl(this, rows_.password.id,
                                                                   rows_.password.place, keys));
    password_->SetAccessibleName(QStringLiteral("密码"));
    // The captions toggle their boxes for the mouse; the keys reach the boxes themselves.
    const std::pair<Row, const char*> buttons[] = {{rows_.signIn, "登录"},
                                                   {rows_.registration, "注册账号"},
                                                   {rows_.findPassword, "找回密码"},
                                                   {rows_.rememberCaption, "记住密码"},
                                                   {rows_.autoLoginCaption, "自动登录"},
                                                   {rows_.keyboard, "软键盘"}};
    // The id decides the behaviour, so a new button needs an entry in this list and a branch in
    // OnCommand.
    for (const auto& [row, name] : buttons) {
        auto* button = AddControl(row.id, new CImageButton(this));
        button->setGeometry(row.place);
        button->setAccessibleName(QString::fromUtf8(name));
        // The two captions take no focus, so clicking one leaves the focus where it was; the other
        // buttons can be reached with Tab.
        const bool caption =
            row.id == rows_.rememberCaption.id || row.id == rows_.autoLoginCaption.id;
        button->setFocusPolicy(caption ? Qt::NoFocus : Qt::StrongFocus);
        button->setCursor(Qt::PointingHandCursor);
        // The id is captured by value because row refers to the local array, which is gone by the
        // time a click arrives.
        connect(button, &QPushButton::clicked, this, [this, id = row.id] { OnCommand(id); });
    }
    remember_ = AddControl(rows_.remember.id, new QCheckBox(this));
    remember_->setGeometry(rows_.remember.place);
    remember_->setAccessibleName(QStringLiteral("记住密码"));
    autoLogin_ = AddControl(rows_.autoLogin.id, new QCheckBox(this));
    autoLogin_->setGeometry(rows_.autoLogin.place);
    autoLogin_->setAccessibleName(QStringLiteral("自动登录"));
    status_ = AddControl(rows_.status.id, new CLabel(this));
    status_->setGeometry(rows_.status.place);
    // Hidden at first, so the line takes no part in the form until there is a message to show.
    status_->hide();
    // Uses clicked rather than toggled: setChecked does not emit clicked, so the writes in
    // OnCheckBoxRule cannot call back into it.
    connect(remember_, &QCheckBox::clicked, this, [this] { OnCommand(rows_.remember.id); });
    connect(autoLogin_, &QCheckBox::clicked, this, [this] { OnCommand(rows_.autoLogin.id); });
    OrderTabs();
}

// The Tab key fills the form first and sends it, then reaches what else the dialog offers; the
// close button leads, as in the template.
void SignInDialog::OrderTabs() {
    const int order[] = {rows_.close.id,        rows_.account.id,      rows_.password.id,
                         rows_.remember.id,     rows_.autoLogin.id,    rows_.signIn.id,
                         rows_.registration.id, rows_.findPassword.id, rows_.keyboard.id};
    // Each call places one control right after its predecessor, so the pairs must be linked from
    // first to last. Swapping entries in the array is enough to change the order.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(Control(order[i - 1]), Control(order[i]));
    }
}

// The ids are members filled at run time, so they cannot be case labels of a switch. An id that
// matches none of them is ignored.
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
    // What this reads depends on the source of the click. With both boxes off, a click on the
    // auto-login box arrives here as {false, true}, while a click on its caption still reads
    // {false, false}. That is why boxes and captions need separate rules.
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
    // Both boxes are written whichever was clicked, because a rule may change the other one to
    // keep the pair consistent.
    remember_->setChecked(next.rememberPassword);
    autoLogin_->setChecked(next.autoLogin);
}

void SignInDialog::RunRegisterDialog() {
    // The host is fetched before this dialog closes, so the steps after reject() use only locals.
    // The sign-in dialog is dismissed first and registration then runs modally, so the two are not
    // open together; this function returns once registration ends.
    SignInHost& host = Host();
    reject();
    CDlgRegister registration(host);
    registration.exec();
}
