// The login dialog's window: its controls, opening from Orvix.ini and keys.
#include "ui/account/CDlgLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>

#include "config/ConfigFile.h"
#include "session/LoginRules.h"
#include "ui/account/CPasswordControl.h"
#include "ui/account/DialogPlacement.h"
#include "ui/account/SignInHost.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CButtonST.h"
#include "ui/skin/CImageButton.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/CPictureEx.h"
#include "ui/skin/CSkinEdit.h"
#include "ui/skin/DialogUnits.h"
#include "ui/skin/SkinFiles.h"

namespace {

constexpr QSize kTemplateUnits{279, 195};
constexpr int kTrimRight = 19;
constexpr int kTrimBottom = 17;
constexpr int kFontPixels = 12;  // the 8-point dialog font

QRect Template(int x, int y, int width, int height) {
    return DialogRectToPixels(QRect(x, y, width, height), kTemplateFont8);
}

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CDlgLogin::CDlgLogin(SignInHost& host, account::SystemKeys* keys)
    : AccountDialog(host, QStringLiteral("Login.png"),
                    account::TrimmedDialogSize(kTemplateUnits, kTrimRight, kTrimBottom)) {
    SetCentreOnEveryPaint(true);
    QFont dialogFont = font();
    dialogFont.setPixelSize(kFontPixels);
    setFont(dialogFont);
    CreateControls(keys);
    OnInitDialog();
    qApp->installEventFilter(this);
}

CDlgLogin::~CDlgLogin() {
    qApp->removeEventFilter(this);
}

QWidget* CDlgLogin::Control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

// Template order, which is also the order of the Tab key.
void CDlgLogin::CreateControls(account::SystemKeys* keys) {
    // One pixel higher and seven wider than its template place, around its pictures.
    AddControl(IDC_CLOSE, CloseButton())
        ->setGeometry(Template(240, 1, 22, 12).adjusted(0, -2, 7, 0));
    account_ = AddControl(IDC_ACCOUNT, new CAccountsCtrl(this));
    account_->SetSorted(true);
    const QRect comboRect = Template(63, 84, 137, 73);
    account_->setGeometry(comboRect.x(), comboRect.y(), comboRect.width(), account_->height());
    password_ = AddControl(
        IDC_PASSWORD, new CPasswordControl(this, IDC_PASSWORD, Template(64, 107, 123, 18), keys));
    const std::pair<int, QRect> buttons[] = {
        {IDC_SIGN_IN, Template(60, 148, 139, 20)},
        {IDC_REGISTER, Template(217, 83, 39, 14)},
        {IDC_FIND_PASSWORD, Template(217, 108, 39, 14)},
        {IDC_REMEMBER_CAPTION, Template(68, 130, 47, 14)},
        {IDC_AUTO_LOGIN_CAPTION, Template(166, 130, 41, 14)},
        {IDC_KEYBOARD, Template(186, 109, 15, 16)},
    };
    for (const auto& [id, rect] : buttons) {
        auto* button = AddControl(id, new CImageButton(this));
        button->setGeometry(rect);
        button->setFocusPolicy(id == IDC_SIGN_IN ? Qt::StrongFocus : Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, id = id] { OnCommand(id); });
    }
    remember_ = AddControl(IDC_REMEMBER, new QCheckBox(this));
    remember_->setGeometry(Template(60, 132, 8, 10));
    autoLogin_ = AddControl(IDC_AUTO_LOGIN, new QCheckBox(this));
    autoLogin_->setGeometry(Template(157, 132, 9, 10));
    status_ = AddControl(IDC_STATUS, new CLabel(this));
    status_->setGeometry(Template(7, 175, 247, 12));
    connect(remember_, &QCheckBox::clicked, this, [this] { OnCommand(IDC_REMEMBER); });
    connect(autoLogin_, &QCheckBox::clicked, this, [this] { OnCommand(IDC_AUTO_LOGIN); });
    // Typing a name drops any password; choosing one from the list keeps it.
    connect(account_->Edit(), &QLineEdit::textEdited, this, [this] { password_->SetPassword({}); });
}

void CDlgLogin::OnInitDialog() {
    SkinControls();
    LoadFromConfig();
    account_->setFocus(Qt::OtherFocusReason);
}

void CDlgLogin::SkinControls() {
    account_->SetFrameOption(false);
    account_->SetHighlightFrame(false);
    static_cast<CImageButton*>(Control(IDC_SIGN_IN))->SetPicture(QString());
}

void CDlgLogin::LoadFromConfig() {
    const account::LoginOpening opening = account::OpeningFromConfig(
        app::ReadConfigString(app::kUserInfoSection, app::kCurrentUserKey),
        app::ReadConfigFlag(app::kUserInfoSection, app::kRememberPasswordKey),
        app::ReadConfigFlag(app::kUserInfoSection, app::kAutoLoginKey));
    status_->hide();
    remember_->setChecked(opening.choices.rememberPassword);
    autoLogin_->setChecked(opening.choices.autoLogin);
    // The list first: adding to an empty combo would put its first name into the field.
    for (const std::string& name : account::AccountListNames(Host().SavedNames())) {
        account_->AddString(FromUtf8(name));
    }
    account_->setCurrentIndex(-1);
    account_->setEditText(FromUtf8(opening.name));
    if (opening.presetPassword) {
        password_->SetPassword(account::REMEMBERED_PASSWORD_PLACEHOLDER);
    }
}

bool CDlgLogin::IsOwnKey(QObject* watched) const {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget != nullptr && widget->window() == this;
}

// Keys are looked at before the focused control sees them: Enter anywhere asks for the sign-in,
// and Backspace in the password field empties it whole before it is processed as usual.
bool CDlgLogin::eventFilter(QObject* watched, QEvent* event) {
    // Only physical keys: the on-screen keyboard's Backspace deletes one character.
    if (event->type() != QEvent::KeyPress || !event->spontaneous() || !IsOwnKey(watched)) {
        return QDialog::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        RequestLogin();
        return true;
    }
    if (key == Qt::Key_Backspace && watched == password_->Edit()) {
        password_->SetPassword({});
    }
    return QDialog::eventFilter(watched, event);
}
