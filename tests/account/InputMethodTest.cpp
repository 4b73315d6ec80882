// Chinese typed through a real input method (tests/support/with_input_method.sh: fcitx5 or IBus)
// on a virtual display: Pinyin reaches the login dialog's account field and the page's text
// field, while the password fields get the plain keys and never the method's text. Skipped
// without a method.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "RecordingHost.h"
#include "tests/support/ConfigTestEnv.h"
#include "tests/support/PortalProcess.h"
#include "ui/account/CDlgLogin.h"
#include "ui/account/CPasswordControl.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CSkinEdit.h"
#include "ui/web/CExplorer.h"
#include "ui/web/CImpIDispatch.h"

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString kChosen = QStringLiteral("你好");
const QString kPlainKeys = QStringLiteral("nihao ");

bool Xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// fcitx5's state for the focused field: 0 while none has its input context, 1 with the plain
// keyboard, 2 with Pinyin.
int Fcitx5State() {
    QProcess remote;
    remote.start(QStringLiteral("fcitx5-remote"), {});
    return remote.waitForFinished(5000) ? remote.readAllStandardOutput().trimmed().toInt() : 0;
}

bool UnderIBus() {
    return qEnvironmentVariable("ORVIX_INPUT_METHOD") == QLatin1String("ibus");
}

// Ctrl+Space, as a player switches to Pinyin, once fcitx5 has the field's input context (a key
// before that would reach the field itself) and until fcitx5 says Pinyin is on: one press only,
// a second would switch back. IBus was given Pinyin as its engine before the program started.
bool SwitchToPinyin() {
    if (UnderIBus()) {
        return true;
    }
    return QTest::qWaitFor([] { return Fcitx5State() == 1; }, 20000) &&
           Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+space")}) &&
           QTest::qWaitFor([] { return Fcitx5State() == 2; }, 20000);
}

// "nihao" and space: the first candidate, "你好", where the method takes the keys.
bool TypeNihao() {
    return Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"),
                    QStringLiteral("nihao")}) &&
           Xdotool({QStringLiteral("key"), QStringLiteral("space")});
}

class InputMethodTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("ORVIX_INPUT_METHOD")) {
            GTEST_SKIP() << "no input method (run through with_input_method.sh)";
        }
    }

    static void Activate(QWidget& window) {
        window.show();
        window.activateWindow();  // there is no window manager to do it under Xvfb
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST_F(InputMethodTest, LoginAccountFieldTakesPinyinAndPasswordTakesPlainKeys) {
    testsupport::ConfigTestEnv env;
    RecordingHost host;
    CDlgLogin dialog(host);
    Activate(dialog);
    QLineEdit* name = dialog.AccountCombo()->Edit();
    QLineEdit* password = dialog.PasswordControl()->Edit();
    name->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }));

    ASSERT_TRUE(SwitchToPinyin());
    ASSERT_TRUE(TypeNihao());
    EXPECT_TRUE(QTest::qWaitFor([&] { return name->text() == kChosen; }, 10000))
        << name->text().toStdString();

    // Pinyin is still on for the dialog; the password field, which asks the method to stay out
    // (hidden, sensitive text), takes the keys themselves.
    password->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return password->hasFocus(); }));
    ASSERT_TRUE(TypeNihao());
    EXPECT_TRUE(QTest::qWaitFor([&] { return password->text() == kPlainKeys; }, 10000))
        << password->text().toStdString();
    EXPECT_EQ(name->text(), kChosen);
}

class PageInputMethodTest : public InputMethodTest {
protected:
    QString Evaluate(CExplorer& view, const QString& script) {
        QString result;
        bool done = false;
        view.page()->runJavaScript(script, [&](const QVariant& value) {
            result = value.toString();
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000)) << script.toStdString();
        return result;
    }

    // The field's value once it equals the expected text, or its last value after ten seconds.
    QString Eventually(CExplorer& view, const QString& field, const QString& expected) {
        const QString script = QStringLiteral("document.getElementById('%1').value").arg(field);
        QString value;
        const bool reached =
            QTest::qWaitFor([&] { return (value = Evaluate(view, script)) == expected; }, 10000);
        return reached ? expected : value;
    }

    void Focus(CExplorer& view, const QString& field) {
        Evaluate(view, QStringLiteral("document.getElementById('%1').focus()").arg(field));
        const QString focused =
            QStringLiteral("document.activeElement && document.activeElement.id");
        ASSERT_TRUE(QTest::qWaitFor([&] { return Evaluate(view, focused) == field; }, 10000));
    }
};

TEST_F(PageInputMethodTest, PageTextFieldTakesPinyinAndPasswordTakesPlainKeys) {
    testsupport::PortalProcess portal("", {"--files", ORVIX_ACCOUNT_TEST_PAGES});
    ASSERT_TRUE(portal.Running());
    CImpIDispatch dispatch;
    CExplorer view(&dispatch, nullptr);
    view.resize(640, 480);
    QSignalSpy complete(&view, &CExplorer::DocumentComplete);
    view.Navigate(QString::fromStdString(portal.Origin() + "/downloads/fields.html"));
    ASSERT_TRUE(complete.wait(30000));
    Activate(view);
    view.setFocus();

    ASSERT_NO_FATAL_FAILURE(Focus(view, QStringLiteral("name")));
    ASSERT_TRUE(SwitchToPinyin());
    ASSERT_TRUE(TypeNihao());
    EXPECT_EQ(Eventually(view, QStringLiteral("name"), kChosen), kChosen);

    ASSERT_NO_FATAL_FAILURE(Focus(view, QStringLiteral("pass")));
    ASSERT_TRUE(TypeNihao());
    EXPECT_EQ(Eventually(view, QStringLiteral("pass"), kPlainKeys), kPlainKeys);
    EXPECT_EQ(Eventually(view, QStringLiteral("name"), kChosen), kChosen);
}

}  // namespace
