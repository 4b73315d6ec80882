#pragma once

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

#include "tests/support/PortalAccounts.h"
#include "tests/support/PortalProcess.h"
#include "ui/account/CPasswordControl.h"
#include "ui/account/SignInDialog.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CSkinEdit.h"

// Signing a player in through the account dialogs as a player does, for every suite that needs
// it: the dialogs on their own and the main window that opens them.
namespace testsupport {

// A suite's portal. Cheap password hashing keeps its many sign-ups quick; accounts made by one
// case do not disturb another.
inline PortalProcess& SignInPortal() {
    static PortalProcess portal("", {"--pbkdf2-iterations", "1000"});
    return portal;
}

// The password of the accounts the suites register.
inline const std::string kPassword = "s3cret-Pw";

// Types a text key by key; characters beyond ASCII arrive as an input method would send them.
inline void Type(QWidget* target, const std::string& text) {
    for (const QChar c : QString::fromStdString(text)) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(target, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// The name, Tab, the password, Enter: the login or add-account dialog starts its attempt.
inline void TypeSignIn(SignInDialog& dialog, const std::string& name, const std::string& password) {
    QLineEdit* nameField = dialog.AccountCombo()->Edit();
    QLineEdit* passwordField = dialog.PasswordControl()->Edit();
    Type(nameField, name);
    QTest::keyClick(nameField, Qt::Key_Tab);
    Type(passwordField, password);
    QTest::keyClick(passwordField, Qt::Key_Return);
}

// TypeSignIn, then waits for the dialog to apply the answer; false when none came.
template <typename Dialog>
bool SignInAndWait(Dialog& dialog, const std::string& name, const std::string& password) {
    QSignalSpy finished(&dialog, &Dialog::AttemptFinished);
    TypeSignIn(dialog, name, password);
    return (!finished.isEmpty() || finished.wait(30000)) && !dialog.IsAttemptRunning();
}

// Runs `open`, which shows a modal dialog and returns once it has closed, and `fill` on the dialog
// as soon as it shows. False when no such dialog showed.
template <typename Dialog>
bool RunModalDialog(const std::function<void()>& open, const std::function<void(Dialog&)>& fill) {
    bool found = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        found = dialog != nullptr;
        if (dialog != nullptr) {
            fill(*dialog);
        }
    });
    open();
    return found;
}

}  // namespace testsupport
