#pragma once

#include <QTest>
#include <QWidget>

#include <string>

#include "tests/support/PortalAccounts.h"
#include "tests/support/PortalProcess.h"

// What the registration and add-account dialog tests share: one portal for the program and
// typing as a player does.
namespace accounttest {

inline const std::string kPassword = "s3cret-Pw";

inline testsupport::PortalProcess& Portal() {
    static testsupport::PortalProcess portal("", {"--pbkdf2-iterations", "1000"});
    return portal;
}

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

}  // namespace accounttest
