// The login dialog's window: its controls, opening from Orvix.ini and keys.
#include "ui/account/CDlgLogin.h"

#include <QCheckBox>

#include "session/LoginRules.h"
#include "ui/account/CPasswordControl.h"
#include "ui/account/DialogLook.h"
#include "ui/account/DialogPlacement.h"
#include "ui/account/SignInHost.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CImageButton.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/CSkinEdit.h"
#include "ui/skin/SkinStyle.h"

namespace {

using account::Template;

constexpr QSize kTemplateUnits{279, 195};
constexpr int kTrimRight = 19;
constexpr int kTrimBottom = 17;

// The designated initialisers must keep the order in which Rows declares its members. The ids
// matter as well: OnInitDialog and the sign-in animation look up the button by IDC_SIGN_IN.
SignInDialog::Rows LoginRows() {
    return {
        // One pixel higher and seven wider than its template place, around its pictures.
        .close = {CDlgLogin::IDC_CLOSE, Template(240, 1, 22, 12).adjusted(0, -2, 7, 0)},
        .account = {CDlgLogin::IDC_ACCOUNT, Template(63, 84, 137, 73)},
        .password = {CDlgLogin::IDC_PASSWORD, Template(64, 107, 123, 18)},
        .signIn = {CDlgLogin::IDC_SIGN_IN, Template(60, 148, 139, 20)},
        .registration = {CDlgLogin::IDC_REGISTER, Template(217, 83, 39, 14)},
        .findPassword = {CDlgLogin::IDC_FIND_PASSWORD, Template(217, 108, 39, 14)},
        .rememberCaption = {CDlgLogin::IDC_REMEMBER_CAPTION, Template(68, 130, 47, 14)},
        .autoLoginCaption = {CDlgLogin::IDC_AUTO_LOGIN_CAPTION, Template(166, 130, 41, 14)},
        .keyboard = {CDlgLogin::IDC_KEYBOARD, Template(186, 109, 15, 16)},
        .remember = {CDlgLogin::IDC_REMEMBER, Template(60, 132, 8, 10)},
        .autoLogin = {CDlgLogin::IDC_AUTO_LOGIN, Template(157, 132, 9, 10)},
        .status = {CDlgLogin::IDC_STATUS, Template(7, 175, 247, 12)},
    };
}

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The base class builds the controls from the rows, so they exist when the body runs. textEdited
// fires for the user's edits only, not for text set by code, so the name filled in by
// LoadFromConfig does not wipe the password preset after it.
CDlgLogin::CDlgLogin(SignInHost& host, account::SystemKeys* keys)
    : SignInDialog(host, QString::fromUtf8(skin::style::kLoginBackground),
                   account::TrimmedDialogSize(kTemplateUnits, kTrimRight, kTrimBottom), LoginRows(),
                   keys) {
    // Typing a name drops any password; choosing one from the list keeps it.
    connect(AccountCombo()->Edit(), &QLineEdit::textEdited, this,
            [this] { PasswordControl()->SetPassword({}); });
    OnInitDialog();
    setAccessibleName(QStringLiteral("登录"));
}

void CDlgLogin::OnInitDialog() {
    // The cast is unchecked: it relies on the base class having registered a CImageButton under
    // this id.
    static_cast<CImageButton*>(Control(IDC_SIGN_IN))->SetPicture(QString());
    LoadFromConfig();
    AccountCombo()->setFocus(Qt::OtherFocusReason);
}

void CDlgLogin::LoadFromConfig() {
    const account::LoginOpening opening = account::OpeningFromConfigFile();
    RememberBox()->setChecked(opening.choices.rememberPassword);
    AutoLoginBox()->setChecked(opening.choices.autoLogin);
    // The list first: adding to an empty combo would put its first name into the field.
    for (const std::string& name : account::AccountListNames(Host().SavedNames())) {
        AccountCombo()->AddString(FromUtf8(name));
    }
    // Clears the selection that filling the list left behind, and the field with it, so the name
    // has to be set afterwards. With "ann" and "bob" listed and "bob" to open with, the field goes
    // from "ann" to empty to "bob".
    AccountCombo()->setCurrentIndex(-1);
    AccountCombo()->setEditText(FromUtf8(opening.name));
    // RequestLogin turns down an empty password before it looks up the saved token, so a
    // remembered account needs something in the field to sign in without typing.
    if (opening.presetPassword) {
        PasswordControl()->SetPassword(account::REMEMBERED_PASSWORD_PLACEHOLDER);
    }
}

// Called from the event filter before the field handles the key, which then reaches a field
// already emptied. Backspace in the name field is left to the textEdited connection.
void CDlgLogin::OnOwnKey(QObject* receiver, int key) {
    if (key == Qt::Key_Backspace && receiver == PasswordControl()->Edit()) {
        PasswordControl()->SetPassword({});
    }
}
