// The account dialogs as a player without a pointer and assistive technology meet them: every
// control named with its role, Tab and Shift+Tab through all of them, Enter on a focused button.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

#include "RecordingHost.h"
#include "tests/support/ConfigTestEnv.h"
#include "ui/account/CDLgAddUser.h"
#include "ui/account/CDlgLogin.h"
#include "ui/account/CDlgRegister.h"
#include "ui/account/CPasswordControl.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CButtonST.h"
#include "ui/skin/CSkinEdit.h"

namespace {

struct Named {
    int id;
    QAccessible::Role role;
    const char* name;
};

// The control that holds the focus now: a combo box or password control for its edit.
QWidget* FocusedControl(QWidget* dialog) {
    for (QWidget* w = QApplication::focusWidget(); w != nullptr && w != dialog;
         w = w->parentWidget()) {
        if (w->parentWidget() == dialog) {
            return w;
        }
    }
    return nullptr;
}

class DialogKeysTest : public ::testing::Test {
protected:
    template <typename Dialog>
    Dialog* Open() {
        auto dialog = std::make_unique<Dialog>(host_);
        Dialog* shown = dialog.get();
        dialog_ = std::move(dialog);
        shown->show();
        shown->activateWindow();  // there is no window manager to do it under Xvfb
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
        return shown;
    }

    // The names, each of its control's role; and the order Tab takes them in from the first,
    // round the end, and Shift+Tab back.
    template <typename Dialog>
    void ExpectNamedAndInTabOrder(Dialog* dialog, const std::vector<Named>& controls) {
        for (const Named& control : controls) {
            QWidget* widget = dialog->Control(control.id);
            ASSERT_NE(widget, nullptr) << control.name;
            if (auto* password = qobject_cast<CPasswordControl*>(widget)) {
                widget = password->Edit();
            }
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(accessible, nullptr) << control.name;
            EXPECT_EQ(accessible->role(), control.role) << control.name;
            EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(control.name));
        }
        dialog->Control(controls.front().id)->setFocus(Qt::TabFocusReason);
        for (std::size_t i = 1; i <= controls.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(FocusedControl(dialog), dialog->Control(controls[i % controls.size()].id))
                << "Tab after " << controls[i - 1].name;
        }
        for (std::size_t i = controls.size(); i > 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(FocusedControl(dialog), dialog->Control(controls[i - 1].id))
                << "Shift+Tab to " << controls[i - 1].name;
        }
    }

    testsupport::ConfigTestEnv env_;
    RecordingHost host_;
    std::unique_ptr<QDialog> dialog_;
};

// The form first and its sending, then what else the dialog offers; the check boxes' captions
// are named too, but only the boxes take the focus.
TEST_F(DialogKeysTest, LoginDialogNamesEveryControlAndTabsThroughAll) {
    CDlgLogin* dialog = Open<CDlgLogin>();
    ExpectNamedAndInTabOrder(dialog,
                             {{CDlgLogin::IDC_CLOSE, QAccessible::Button, "关闭"},
                              {CDlgLogin::IDC_ACCOUNT, QAccessible::ComboBox, "账号"},
                              {CDlgLogin::IDC_PASSWORD, QAccessible::EditableText, "密码"},
                              {CDlgLogin::IDC_REMEMBER, QAccessible::CheckBox, "记住密码"},
                              {CDlgLogin::IDC_AUTO_LOGIN, QAccessible::CheckBox, "自动登录"},
                              {CDlgLogin::IDC_SIGN_IN, QAccessible::Button, "登录"},
                              {CDlgLogin::IDC_REGISTER, QAccessible::Button, "注册账号"},
                              {CDlgLogin::IDC_FIND_PASSWORD, QAccessible::Button, "找回密码"},
                              {CDlgLogin::IDC_KEYBOARD, QAccessible::Button, "软键盘"}});
    for (int caption : {CDlgLogin::IDC_REMEMBER_CAPTION, CDlgLogin::IDC_AUTO_LOGIN_CAPTION}) {
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(dialog->Control(caption))
                         ->text(QAccessible::Name)
                         .isEmpty());
    }
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(dialog->PasswordControl()->Edit())
                    ->state()
                    .passwordEdit);
}

TEST_F(DialogKeysTest, AddAccountDialogTabsThroughAll) {
    CDLgAddUser* dialog = Open<CDLgAddUser>();
    ExpectNamedAndInTabOrder(dialog,
                             {{CDLgAddUser::IDC_CLOSE, QAccessible::Button, "关闭"},
                              {CDLgAddUser::IDC_ACCOUNT, QAccessible::ComboBox, "账号"},
                              {CDLgAddUser::IDC_PASSWORD, QAccessible::EditableText, "密码"},
                              {CDLgAddUser::IDC_REMEMBER, QAccessible::CheckBox, "记住密码"},
                              {CDLgAddUser::IDC_AUTO_LOGIN, QAccessible::CheckBox, "自动登录"},
                              {CDLgAddUser::IDC_SIGN_IN, QAccessible::Button, "登录"},
                              {CDLgAddUser::IDC_REGISTER, QAccessible::Button, "注册账号"},
                              {CDLgAddUser::IDC_FIND_PASSWORD, QAccessible::Button, "找回密码"},
                              {CDLgAddUser::IDC_KEYBOARD, QAccessible::Button, "软键盘"}});
}

TEST_F(DialogKeysTest, RegistrationDialogNamesEveryControlAndTabsThroughAll) {
    CDlgRegister* dialog = Open<CDlgRegister>();
    ExpectNamedAndInTabOrder(
        dialog, {{CDlgRegister::IDC_NAME, QAccessible::EditableText, "用户名"},
                 {CDlgRegister::IDC_PASSWORD, QAccessible::EditableText, "密码"},
                 {CDlgRegister::IDC_CONFIRMATION, QAccessible::EditableText, "确认密码"},
                 {CDlgRegister::IDC_REGISTER, QAccessible::Button, "立即注册"},
                 {CDlgRegister::IDC_CLOSE, QAccessible::Button, "关闭"}});
}

// Enter anywhere sends the form, but on a focused button it presses that button: here the close
// button, which closes the dialog and sends nothing.
TEST_F(DialogKeysTest, EnterPressesTheFocusedButton) {
    CDlgLogin* dialog = Open<CDlgLogin>();
    dialog->AccountCombo()->setEditText(QStringLiteral("someone"));
    dialog->CloseButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog->CloseButton(), Qt::Key_Return);
    EXPECT_TRUE(dialog->IsClosed());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->IsAttemptRunning());

    CDlgRegister* registration = Open<CDlgRegister>();
    registration->Control(CDlgRegister::IDC_CLOSE)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(registration->Control(CDlgRegister::IDC_CLOSE), Qt::Key_Enter);
    EXPECT_TRUE(registration->IsClosed());
    EXPECT_FALSE(registration->IsAttemptRunning());
}

TEST_F(DialogKeysTest, EscapeClosesTheDialog) {
    CDlgLogin* dialog = Open<CDlgLogin>();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->IsClosed());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

}  // namespace
