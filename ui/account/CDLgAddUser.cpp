#include "ui/account/CDLgAddUser.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>

#include "session/LoginRules.h"
#include "session/SecretText.h"
#include "ui/account/CDlgRegister.h"
#include "ui/account/CPasswordControl.h"
#include "ui/account/DialogPlacement.h"
#include "ui/account/SignInHost.h"
#include "ui/base/BackgroundWork.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CButtonST.h"
#include "ui/skin/CImageButton.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/DialogUnits.h"

namespace {

constexpr QSize kTemplateUnits{183, 175};
constexpr int kTrimRight = 15;
constexpr int kTrimTop = 24;
constexpr int kFontPixels = 12;  // the 8-point dialog font
const QColor kErrorBackground(255, 251, 220);
const QColor kErrorText(255, 106, 106);

QRect Template(int x, int y, int width, int height) {
    return DialogRectToPixels(QRect(x, y, width, height), kTemplateFont8);
}

}  // namespace

CDLgAddUser::CDLgAddUser(SignInHost& host, account::SystemKeys* keys)
    : AccountDialog(host, QStringLiteral("Adduser.png"),
                    account::TrimmedDialogSize(kTemplateUnits, kTrimRight, kTrimTop)) {
    SetCentreOnEveryPaint(true);
    QFont dialogFont = font();
    dialogFont.setPixelSize(kFontPixels);
    setFont(dialogFont);
    CreateControls(keys);
    status_->hide();
    account_->SetFrameOption(false);
    account_->SetHighlightFrame(false);
    account_->setFocus(Qt::OtherFocusReason);
    qApp->installEventFilter(this);
}

CDLgAddUser::~CDLgAddUser() {
    qApp->removeEventFilter(this);
}

QWidget* CDLgAddUser::Control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

// Template order, which is also the order of the Tab key. The name list stays empty: here the
// combo is a name field only.
void CDLgAddUser::CreateControls(account::SystemKeys* keys) {
    account_ = AddControl(IDC_ACCOUNT, new CAccountsCtrl(this));
    account_->SetSorted(true);
    const QRect comboRect = Template(14, 40, 138, 30);
    account_->setGeometry(comboRect.x(), comboRect.y(), comboRect.width(), account_->height());
    password_ = AddControl(
        IDC_PASSWORD, new CPasswordControl(this, IDC_PASSWORD, Template(14, 60, 125, 19), keys));
    // Eight pixels wider to the left and one shorter, around its pictures.
    AddControl(IDC_CLOSE, CloseButton())
        ->setGeometry(Template(153, 0, 21, 14).adjusted(-8, 0, 0, -1));
    const std::pair<int, QRect> buttons[] = {
        {IDC_SIGN_IN, Template(17, 106, 139, 21)},
        {IDC_REGISTER, Template(24, 140, 50, 11)},
        {IDC_FIND_PASSWORD, Template(96, 140, 50, 11)},
        {IDC_REMEMBER_CAPTION, Template(23, 84, 43, 14)},
        {IDC_AUTO_LOGIN_CAPTION, Template(118, 84, 43, 14)},
        {IDC_KEYBOARD, Template(138, 61, 15, 16)},
    };
    for (const auto& [id, rect] : buttons) {
        auto* button = AddControl(id, new CImageButton(this));
        button->setGeometry(rect);
        button->setFocusPolicy(id == IDC_SIGN_IN ? Qt::StrongFocus : Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, id = id] { OnCommand(id); });
    }
    remember_ = AddControl(IDC_REMEMBER, new QCheckBox(this));
    remember_->setGeometry(Template(14, 86, 9, 10));
    autoLogin_ = AddControl(IDC_AUTO_LOGIN, new QCheckBox(this));
    autoLogin_->setGeometry(Template(109, 86, 9, 10));
    status_ = AddControl(IDC_STATUS, new CLabel(this));
    status_->setGeometry(Template(10, 150, 163, 12));
    connect(remember_, &QCheckBox::clicked, this, [this] { OnCommand(IDC_REMEMBER); });
    connect(autoLogin_, &QCheckBox::clicked, this, [this] { OnCommand(IDC_AUTO_LOGIN); });
}

void CDLgAddUser::OnCommand(int id) {
    switch (id) {
        case IDC_CLOSE:
            reject();
            break;
        case IDC_SIGN_IN:
            AddAccount();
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

// The login dialog's rules: sign in automatically is never left on without remember password.
void CDLgAddUser::OnCheckBoxRule(int id) {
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

void CDLgAddUser::RunRegisterDialog() {
    SignInHost& host = Host();
    reject();
    CDlgRegister registration(host);
    registration.exec();
}

// Name and password go as they are; the portal judges empty ones.
void CDLgAddUser::AddAccount() {
    if (attemptRunning_ || IsClosed()) {
        return;  // one attempt at a time
    }
    attemptName_ = account_->currentText().toStdString();
    attemptRunning_ = true;
    uibase::RunInBackground(
        this,
        [name = attemptName_, password = account::SecretText(password_->ReadPassword()),
         &portal = Host().Portal()]() mutable {
            account::AddAccountResult result =
                account::DoAddAccount(name, password.Reveal(), portal);
            password.Clear();
            return result;
        },
        [this](const account::AddAccountResult& result) { OnAttemptFinished(result); });
}

// Orvix.ini first, then the main window's signed-in view and its saved accounts; the dialog
// closes last.
void CDLgAddUser::OnAttemptFinished(const account::AddAccountResult& result) {
    attemptRunning_ = false;
    password_->ForgetPassword();
    if (IsClosed()) {
        emit AttemptFinished(false);  // cancelled meanwhile: window and file stay as they were
        return;
    }
    switch (result.outcome) {
        case account::AddAccountOutcome::SignedIn:
            m_profile = result.profile;
            account::SaveAddedAccount(attemptName_, m_profile.ssid, autoLogin_->isChecked(),
                                      remember_->isChecked());
            Host().SignedInAddedAccount(attemptName_, m_profile);
            reject();
            break;
        case account::AddAccountOutcome::Refused:
            status_->SetBackground(kErrorBackground);
            status_->SetTextColour(kErrorText);
            status_->setText(QString::fromUtf8(account::kAddAccountFailedText));
            status_->show();
            update();
            break;
        case account::AddAccountOutcome::Silent:
            break;
    }
    emit AttemptFinished(result.outcome == account::AddAccountOutcome::SignedIn);
}

// Enter anywhere in the dialog signs in, before the focused control sees the key.
bool CDLgAddUser::eventFilter(QObject* watched, QEvent* event) {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && event->spontaneous() && widget != nullptr &&
        widget->window() == this) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AddAccount();
            return true;
        }
    }
    return AccountDialog::eventFilter(watched, event);
}
