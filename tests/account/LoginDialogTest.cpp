// The login dialog against a running reference portal, typed into and clicked like a player
// would, each case in its own folder with its own Orvix.ini and token key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <memory>
#include <optional>

#include "SignInDialogFixture.h"
#include "api/CommonUtils.h"
#include "config/ConfigFile.h"
#include "config/TokenText.h"
#include "platform/Shell.h"
#include "session/LoginRules.h"
#include "tests/support/ConfigTestEnv.h"
#include "tests/support/PortalAccounts.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/SignInKit.h"
#include "ui/account/CDlgLogin.h"
#include "ui/account/CPasswordControl.h"
#include "ui/account/CPasswordKeyboard.h"
#include "ui/base/BackgroundWork.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/CSkinEdit.h"

namespace {

// Each case signs up its own player, "玩家1", "玩家2", ..., on the shared portal.
std::string NextName() {
    // The counter lives as long as the process, so a name is never handed out twice in one run. A
    // case that needs a second account calls again and gets the next number.
    static int count = 0;
    return "玩家" + std::to_string(++count);
}
using testsupport::kPassword;

using testsupport::Type;

// Adds an account name per case and helpers for both ends of a sign-in. Register and
// RememberAccount prepare the portal, the file and the host before the dialog is opened;
// KeyAndWait drives an attempt; Logins, Fields and Key read back what was sent and what was
// stored.
class LoginDialogTest : public SignInDialogFixture<CDlgLogin> {
protected:
    void SetUp() override {
        SignInDialogFixture::SetUp();
        name_ = NextName();
    }

    // Registers an account through the web API and gives its token.
    std::string Register(const std::string& name, const std::string& password) {
        // Checked with EXPECT because ASSERT needs a function returning void. After a failed
        // registration the caller goes on with an empty token.
        const std::string token = testsupport::RegisterAccount(name, password);
        EXPECT_FALSE(token.empty()) << name;
        return token;
    }

    // Makes name_ known in two places that have to agree: the file names it as current user with a
    // protected token, and the host lists it with the plain one. The host's list of names is
    // replaced, not extended.
    void RememberAccount(const std::string& token) {
        env_.WriteConfigFile("[UserInfo]\ncurrentUser=" + name_ + "\ncurrentUserssid=" +
                             app::ProtectToken(token) + "\nrememmberPwd=1\n");
        host_.savedNames = {name_};
        host_.tokenByName[name_] = token;
    }

    // Presses a key and waits for the attempt it starts to come back.
    bool KeyAndWait(QWidget* target, Qt::Key key) {
        // The spy is connected before the key is sent, so it is already listening when the attempt
        // ends. A key that starts no attempt uses up the full 30 seconds and gives false, so cases
        // that expect a refusal send the key directly.
        QSignalSpy finished(dialog_.get(), &CDlgLogin::AttemptFinished);
        QTest::keyClick(target, key);
        return finished.wait(30000) && !dialog_->IsAttemptRunning();
    }

    // The sign-in requests of this case.
    std::vector<Json::Value> Logins() const {
        std::vector<Json::Value> logins;
        const std::vector<Json::Value> requests = testsupport::SignInPortal().Requests();
        // The portal is shared and its log holds earlier requests too. With requestsBefore_ at 5
        // and 7 requests logged, only entries 5 and 6 are looked at.
        for (std::size_t i = requestsBefore_; i < requests.size(); ++i) {
            if (requests[i]["action"].asString() == "user.login") {
                logins.push_back(requests[i]);
            }
        }
        return logins;
    }

    // A map lets the cases prove that a field was not sent, with count() equal to 0. If a field
    // came twice, the last value would win.
    static std::map<std::string, std::string> Fields(const Json::Value& request) {
        std::map<std::string, std::string> fields;
        for (const auto& [name, value] : testsupport::ParseQuery(request["query"].asString())) {
            fields[name] = value;
        }
        return fields;
    }

    // Gives the text as it stands in the file, so a token comes back in its protected form;
    // ReadConfigToken or UnprotectToken is needed to compare it with a real one.
    std::string Key(std::string_view key) const {
        return app::ReadConfigText(app::kUserInfoSection, key);
    }
};

// Follows a typed sign-in from the keys to the host, the file and the portal's log. The remember
// box is ticked, so the file has something to keep for the next start.
TEST_F(LoginDialogTest, NewAccountSignsInWithNameAndPassword) {
    Register(name_, kPassword);
    Open();
    EXPECT_EQ(host_.openDialogs, std::vector<QWidget*>{dialog_.get()});
    Type(NameField(), name_);
    QTest::keyClick(NameField(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), PasswordField());
    Type(PasswordField(), kPassword);
    QTest::mouseClick(Box(CDlgLogin::IDC_REMEMBER), Qt::LeftButton);
    ASSERT_TRUE(KeyAndWait(PasswordField(), Qt::Key_Return));

    ASSERT_EQ(host_.signedIn, std::vector<std::string>{name_});
    // Taken from the profile the host received, not from the registration, because this is the
    // token that must end up in the host and in the file.
    const std::string token = host_.profile.ssid;
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(host_.profile.coin, dialog_->m_profile.coin);
    EXPECT_EQ(host_.tokenByName[name_], token);
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    // The closing null tells the host to let go of its pointer to the dialog.
    EXPECT_EQ(host_.openDialogs.back(), nullptr);
    EXPECT_FALSE(host_.calledOffThread);

    // AttemptFinished does not wait for the file, so reading the keys right away could still find
    // the old contents.
    ASSERT_TRUE(
        QTest::qWaitFor(uibase::OrderedJobsEnded, 30000));  // the file is written on a worker
    EXPECT_EQ(Key(app::kCurrentUserKey), name_);
    // This line and the next belong together: the stored text differs from the token, yet reading
    // it back gives the token again.
    EXPECT_NE(Key(app::kCurrentUserTokenKey), token);
    EXPECT_EQ(app::ReadConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey), token);
    EXPECT_EQ(Key(app::kAutoLoginKey), "0");
    EXPECT_EQ(Key(app::kRememberPasswordKey), "1");
    EXPECT_EQ(Key(app::kSavedNamesKey), name_);
    EXPECT_EQ(app::UnprotectToken(Key(app::kSavedTokensKey)), token);
    // Remembering works through the token, so the password must not appear anywhere in the file,
    // even with the box ticked.
    EXPECT_EQ(env_.ReadConfigFile().find(kPassword), std::string::npos);

    const auto logins = Logins();
    ASSERT_EQ(logins.size(), 1u);
    const auto fields = Fields(logins[0]);
    EXPECT_EQ(fields.at("userName"), name_);
    EXPECT_EQ(fields.at("password"), kPassword);
    EXPECT_EQ(fields.count("ssid"), 0u);
}

// The asterisks in the password field are only a placeholder. Return on an untouched field must
// send the saved token as ssid, and neither the name nor the asterisks as a password.
TEST_F(LoginDialogTest, RememberedAccountSignsInWithItsTokenAlone) {
    const std::string token = Register(name_, kPassword);
    RememberAccount(token);
    Open();
    EXPECT_EQ(NameField()->text().toStdString(), name_);
    EXPECT_EQ(PasswordField()->text(), "********");
    EXPECT_TRUE(Box(CDlgLogin::IDC_REMEMBER)->isChecked());
    EXPECT_FALSE(Box(CDlgLogin::IDC_AUTO_LOGIN)->isChecked());
    ASSERT_TRUE(KeyAndWait(NameField(), Qt::Key_Return));

    ASSERT_EQ(host_.signedIn, std::vector<std::string>{name_});
    EXPECT_TRUE(dialog_->m_bSessionAttempt);
    const auto logins = Logins();
    ASSERT_EQ(logins.size(), 1u);
    const auto fields = Fields(logins[0]);
    EXPECT_EQ(fields.at("ssid"), token);
    EXPECT_EQ(fields.count("password"), 0u);
    EXPECT_EQ(fields.count("userName"), 0u);
    ASSERT_TRUE(
        QTest::qWaitFor(uibase::OrderedJobsEnded, 30000));  // the file is written on a worker
    // A saved account keeps its list entries; the current user's keys take the new sign-in.
    EXPECT_EQ(Key(app::kSavedNamesKey), "");
    // Compared with the token in the new profile, not with the one registered at the start, since
    // the sign-in's answer is what has to be stored.
    EXPECT_EQ(app::ReadConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey),
              host_.profile.ssid);
    EXPECT_EQ(host_.tokenByName[name_], host_.profile.ssid);
}

// The saved token would be accepted here, so the case proves that typed text takes precedence over
// it.
TEST_F(LoginDialogTest, TypingOverThePlaceholderMakesAPasswordAttempt) {
    const std::string token = Register(name_, kPassword);
    RememberAccount(token);
    Open();
    QTest::keyClick(NameField(), Qt::Key_Tab);  // the field takes the focus with its text selected
    Type(PasswordField(), kPassword);
    ASSERT_TRUE(KeyAndWait(PasswordField(), Qt::Key_Return));

    ASSERT_EQ(host_.signedIn, std::vector<std::string>{name_});
    EXPECT_FALSE(dialog_->m_bSessionAttempt);
    const auto fields = Fields(Logins().at(0));
    EXPECT_EQ(fields.at("password"), kPassword);
    EXPECT_EQ(fields.count("ssid"), 0u);
}

// The two Backspace keys differ on purpose: the real one clears the whole placeholder in one
// stroke, while the on-screen one takes a single character, "abc" to "ab".
TEST_F(LoginDialogTest, BackspaceEmptiesTheFieldButTheKeyboardsBackspaceDeletesOne) {
    RememberAccount("0123");
    Open();
    QTest::keyClick(PasswordField(), Qt::Key_Backspace);
    EXPECT_TRUE(PasswordField()->text().isEmpty());
    EXPECT_EQ(dialog_->PasswordControl()->ReadPassword(), "");
    // A field the player has emptied asks for a password instead of falling back to the saved
    // token.
    QTest::keyClick(PasswordField(), Qt::Key_Return);
    EXPECT_EQ(Status().toStdString(), account::kEnterPasswordText);
    EXPECT_FALSE(dialog_->IsAttemptRunning());

    QTest::keyClicks(PasswordField(), "abc");
    dialog_->OnCommand(CDlgLogin::IDC_KEYBOARD);
    CPasswordKeyboard* keyboard = dialog_->PasswordControl()->Keyboard();
    const QRect backspace = keyboard->Model().Layout().Backspace();
    // The layout gives the key in its own coordinates, and ToWidget turns its centre into the
    // widget position that the click needs.
    QTest::mouseClick(keyboard, Qt::LeftButton, {}, keyboard->ToWidget(backspace.center()));
    EXPECT_EQ(PasswordField()->text(), "ab");
    EXPECT_TRUE(Logins().empty());
}

TEST_F(LoginDialogTest, RefusedTokenAsksForThePassword) {
    Register(name_, kPassword);
    // As long as a real token but made up, so the portal itself has to turn it down.
    RememberAccount(std::string(64, 'a'));
    Open();
    // Kept for comparison: a refused token must leave the remembered entry in the file exactly as
    // it was.
    const std::string fileBefore = env_.ReadConfigFile();
    ASSERT_TRUE(KeyAndWait(NameField(), Qt::Key_Return));
    EXPECT_EQ(Status().toStdString(), account::kSessionRejectedText);
    EXPECT_EQ(dialog_->StatusLine()->BackgroundColour(), QColor(255, 251, 220));
    EXPECT_EQ(dialog_->StatusLine()->TextColour(), QColor(255, 106, 106));
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_FALSE(dialog_->Control(CDlgLogin::IDC_ANIMATION)->isVisible());
    EXPECT_TRUE(host_.signedIn.empty());
    EXPECT_EQ(env_.ReadConfigFile(), fileBefore);
    // After the refusal the placeholder must not have gone out as if it were a password.
    EXPECT_EQ(Fields(Logins().at(0)).count("password"), 0u);
}

TEST_F(LoginDialogTest, WrongPasswordIsReportedAndTheFieldKeepsWorking) {
    Register(name_, kPassword);
    host_.tokenByName[name_] = std::string(64, 'b');  // saved, but the player types a password
    Open();
    Type(NameField(), name_);
    QTest::keyClicks(PasswordField(), "wrong");
    ASSERT_TRUE(KeyAndWait(PasswordField(), Qt::Key_Return));
    EXPECT_EQ(Status().toStdString(), account::kLoginFailedText);
    EXPECT_TRUE(host_.signedIn.empty());
    EXPECT_FALSE(std::filesystem::exists(env_.configFile()));
    EXPECT_EQ(dialog_->PasswordControl()->m_szPassword[0], '\0');  // wiped after the attempt

    // The attempt took the typed text; pressing Enter again, untyped, uses the saved token as
    // it would for any saved name, while the field still holds its text for a typed retry.
    ASSERT_TRUE(KeyAndWait(PasswordField(), Qt::Key_Return));
    auto logins = Logins();
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(Fields(logins[1]).at("ssid"), std::string(64, 'b'));
    EXPECT_EQ(Fields(logins[1]).count("password"), 0u);
    EXPECT_EQ(Status().toStdString(), account::kSessionRejectedText);

    // End drops any selection and puts the cursor last, so the 2 is appended and gives "wrong2"
    // instead of replacing the text.
    QTest::keyClick(PasswordField(), Qt::Key_End);
    QTest::keyClicks(PasswordField(), "2");
    ASSERT_TRUE(KeyAndWait(PasswordField(), Qt::Key_Return));
    logins = Logins();
    // One request per Return: "wrong", then the saved token, then "wrong2".
    ASSERT_EQ(logins.size(), 3u);
    EXPECT_EQ(Fields(logins[2]).at("password"), "wrong2");
    EXPECT_EQ(Status().toStdString(), account::kLoginFailedText);
}

// After a failed typed attempt, another saved name chosen from the list signs in with its own
// token, not with the text left in the field.
TEST_F(LoginDialogTest, AfterAFailedAttemptAnotherSavedNameUsesItsToken) {
    // Both accounts exist on the portal, but only the second is in the host's list, so index 0 in
    // the combo box is that one.
    Register(name_, kPassword);
    const std::string other = NextName();
    const std::string token = Register(other, kPassword);
    host_.savedNames = {other};
    host_.tokenByName[other] = token;
    Open();
    Type(NameField(), name_);
    QTest::keyClicks(PasswordField(), "wrong");
    ASSERT_TRUE(KeyAndWait(PasswordField(), Qt::Key_Return));
    EXPECT_EQ(Status().toStdString(), account::kLoginFailedText);

    dialog_->AccountCombo()->setCurrentIndex(0);
    ASSERT_EQ(NameField()->text().toStdString(), other);
    ASSERT_TRUE(KeyAndWait(NameField(), Qt::Key_Return));
    ASSERT_EQ(host_.signedIn, std::vector<std::string>{other});
    // Entry 0 is the failed typed attempt and entry 1 the one made after choosing from the list.
    const auto fields = Fields(Logins().at(1));
    EXPECT_EQ(fields.at("ssid"), token);
    EXPECT_EQ(fields.count("password"), 0u);
}

// The name is checked before the password: with both empty, or with only a password typed, the
// dialog asks for the name.
TEST_F(LoginDialogTest, EmptyFieldsAreReportedWithoutARequest) {
    struct Case {
        QString name, password;
        const char* status;
    };
    const Case cases[] = {
        {"", "", account::kEnterNameText},
        {"", "pw", account::kEnterNameText},
        {"somebody", "", account::kEnterPasswordText},
    };
    for (const Case& c : cases) {
        // Opened anew for each row; otherwise the "pw" typed for the second row would still be
        // there when the third expects an empty password.
        Open();
        QTest::keyClicks(NameField(), c.name);
        QTest::keyClicks(PasswordField(), c.password);
        QTest::mouseClick(dialog_->Control(CDlgLogin::IDC_SIGN_IN), Qt::LeftButton);
        EXPECT_EQ(Status().toStdString(), c.status) << c.name.toStdString();
    }
    EXPECT_TRUE(Logins().empty());
}

// A portal address in clear to another host: the dialog says so and sends nothing, where the
// attempt would otherwise carry the password in clear and end as a wrong password.
TEST_F(LoginDialogTest, APortalInClearGetsNoPassword) {
    // Replaces the address before the dialog opens. The .invalid domain is reserved and never
    // resolves, so even a request that was sent would reach no host.
    api_.emplace("ORVIX_API_BASE", "http://portal.invalid/api/");
    Open();
    Type(NameField(), name_);
    Type(PasswordField(), kPassword);
    QTest::mouseClick(dialog_->Control(CDlgLogin::IDC_SIGN_IN), Qt::LeftButton);
    EXPECT_EQ(Status().toStdString(), account::kInsecurePortalText);
    EXPECT_FALSE(dialog_->IsAttemptRunning());
}

// Automatic sign-in needs a remembered account, so auto is never on without remember. Clearing
// remember therefore clears both, ticking auto ticks both, and clearing auto leaves remember as it
// is. A click on a caption counts as one on its box.
TEST_F(LoginDialogTest, CheckBoxRules) {
    using Boxes = std::pair<bool, bool>;  // remember, auto
    struct Case {
        Boxes before;
        int command;
        Boxes after;
    };
    const Case cases[] = {
        {{true, true}, CDlgLogin::IDC_REMEMBER, {false, false}},
        {{false, false}, CDlgLogin::IDC_AUTO_LOGIN, {true, true}},
        {{true, false}, CDlgLogin::IDC_AUTO_LOGIN, {true, true}},
        {{true, true}, CDlgLogin::IDC_AUTO_LOGIN, {true, false}},
        {{true, true}, CDlgLogin::IDC_REMEMBER_CAPTION, {false, false}},
        {{false, false}, CDlgLogin::IDC_REMEMBER_CAPTION, {true, false}},
        {{false, false}, CDlgLogin::IDC_AUTO_LOGIN_CAPTION, {true, true}},
        {{true, true}, CDlgLogin::IDC_AUTO_LOGIN_CAPTION, {true, false}},
    };
    Open();
    for (const Case& c : cases) {
        // Sets the starting state directly, so the click below is the only player action. Each
        // starting pair in the table already keeps the rule that auto implies remember.
        Box(CDlgLogin::IDC_REMEMBER)->setChecked(c.before.first);
        Box(CDlgLogin::IDC_AUTO_LOGIN)->setChecked(c.before.second);
        QTest::mouseClick(dialog_->Control(c.command), Qt::LeftButton);
        const Boxes after{Box(CDlgLogin::IDC_REMEMBER)->isChecked(),
                          Box(CDlgLogin::IDC_AUTO_LOGIN)->isChecked()};
        EXPECT_EQ(after, c.after) << c.command << " from " << c.before.first << c.before.second;
    }
}

TEST_F(LoginDialogTest, AccountListAndNameEditing) {
    RememberAccount("0123");
    // Six entries with an empty one and two repeats must come out as three sorted names. name_ is
    // also the current user in the file and is still listed only once.
    host_.savedNames = {name_, "", "bob", name_, "Alice", "bob"};
    host_.tokenByName["bob"] = "0456";
    Open();
    QStringList listed;
    for (int i = 0; i < dialog_->AccountCombo()->count(); ++i) {
        listed << dialog_->AccountCombo()->itemText(i);
    }
    EXPECT_EQ(listed, (QStringList{"Alice", "bob", QString::fromStdString(name_)}));

    // Choosing from the list keeps the placeholder; typing in the name drops it.
    dialog_->AccountCombo()->setCurrentIndex(1);
    EXPECT_EQ(NameField()->text(), "bob");
    EXPECT_EQ(PasswordField()->text(), "********");
    // One more letter makes it a different name, so the placeholder that stood for bob's token has
    // to go.
    QTest::keyClick(NameField(), Qt::Key_X);
    EXPECT_TRUE(PasswordField()->text().isEmpty());
    // The flag stays set although the field is now empty, and the password read from it is empty
    // too, not the asterisks.
    EXPECT_TRUE(dialog_->PasswordControl()->m_bPreset);
    EXPECT_EQ(dialog_->PasswordControl()->ReadPassword(), "");
}

// The portal holds its answer back for 1500 ms, so the second Return and the click on the button
// both fall within the first attempt. One signal, one request and one call to the host show that
// neither was queued for later.
TEST_F(LoginDialogTest, SecondRequestWhileOneRunsIsIgnored) {
    Register(name_, kPassword);
    ASSERT_TRUE(
        testsupport::SignInPortal().SetScenario(R"({"actions":{"user.login":{"delay_ms":1500}}})"));
    Open();
    Type(NameField(), name_);
    Type(PasswordField(), kPassword);
    QSignalSpy finished(dialog_.get(), &CDlgLogin::AttemptFinished);
    QTest::keyClick(PasswordField(), Qt::Key_Return);
    // Checked without running the event loop in between: the attempt counts as running as soon as
    // the key has been handled.
    ASSERT_TRUE(dialog_->IsAttemptRunning());
    EXPECT_TRUE(dialog_->Control(CDlgLogin::IDC_ANIMATION)->isVisible());
    QTest::keyClick(PasswordField(), Qt::Key_Return);
    QTest::mouseClick(dialog_->Control(CDlgLogin::IDC_SIGN_IN), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(Logins().size(), 1u);
    EXPECT_EQ(host_.signedIn.size(), 1u);
}

// The dialog closes at once, while the request is still waiting for an answer delayed by 1000 ms.
// The name and password are right, so only the cancel can keep the host and the file untouched.
TEST_F(LoginDialogTest, CancelDuringTheAttemptLeavesWindowAndFileAlone) {
    Register(name_, kPassword);
    ASSERT_TRUE(
        testsupport::SignInPortal().SetScenario(R"({"actions":{"user.login":{"delay_ms":1000}}})"));
    Open();
    Type(NameField(), name_);
    Type(PasswordField(), kPassword);
    QSignalSpy finished(dialog_.get(), &CDlgLogin::AttemptFinished);
    QTest::keyClick(PasswordField(), Qt::Key_Return);
    QTest::mouseClick(dialog_->Control(CDlgLogin::IDC_CLOSE), Qt::LeftButton);
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    // The attempt still comes back after the dialog has closed, so the dialog object has to live
    // until then; dialog_ keeps it alive here.
    ASSERT_TRUE(finished.wait(30000));
    // The first argument of the first emission: a cancelled attempt reports false.
    EXPECT_EQ(finished.at(0).at(0).toBool(), false);
    EXPECT_TRUE(host_.signedIn.empty());
    EXPECT_FALSE(std::filesystem::exists(env_.configFile()));
    EXPECT_EQ(host_.openDialogs, (std::vector<QWidget*>{dialog_.get(), nullptr}));
}

TEST_F(LoginDialogTest, FindPasswordOpensThePortalsPage) {
    CCommonUtils::InitURL();
    std::vector<std::string> opened;
    // Catches the address in a list instead of starting a browser. The lambda refers to a local
    // variable, so the opener must not outlive this function.
    platform::SetUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    Open();
    QTest::mouseClick(dialog_->Control(CDlgLogin::IDC_FIND_PASSWORD), Qt::LeftButton);
    // Removed before the first ASSERT, which would return early and leave the opener holding a
    // dangling reference.
    platform::SetUrlOpener({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], CCommonUtils::GetSpecURL(URL_FIND_PWD));
    EXPECT_NE(opened[0].find("/pages/find_pwd"), std::string::npos);
}

TEST_F(LoginDialogTest, RegisterReplacesTheDialogWithTheRegistration) {
    Open();
    QString shown;
    // The click below does not return until the registration dialog closes. This timer is queued
    // first and fires inside that dialog's event loop, where it notes the class name and rejects
    // the dialog; without it the case would hang.
    QTimer::singleShot(0, [&shown] {
        QWidget* modal = QApplication::activeModalWidget();
        shown = modal != nullptr ? modal->metaObject()->className() : QString();
        if (modal != nullptr) {
            static_cast<QDialog*>(modal)->reject();
        }
    });
    QTest::mouseClick(dialog_->Control(CDlgLogin::IDC_REGISTER), Qt::LeftButton);
    EXPECT_EQ(shown, "CDlgRegister");
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(LoginDialogTest, GeometryAndCentring) {
    Open();
    EXPECT_EQ(dialog_->size(), QSize(400, 300));
    // Sizes come from the template's sizes alone (the close button then grows 2 up and 7 right).
    const std::pair<int, QRect> controls[] = {
        {CDlgLogin::IDC_CLOSE, {360, 0, 40, 22}},
        {CDlgLogin::IDC_PASSWORD, {96, 174, 185, 24}},
        {CDlgLogin::IDC_SIGN_IN, {90, 241, 209, 33}},
        {CDlgLogin::IDC_REGISTER, {326, 135, 59, 23}},
        {CDlgLogin::IDC_KEYBOARD, {279, 177, 23, 26}},
        {CDlgLogin::IDC_STATUS, {11, 284, 371, 20}},
    };
    for (const auto& [id, rect] : controls) {
        EXPECT_EQ(dialog_->Control(id)->geometry(), rect) << id;
    }
    // Centre of the main window (100, 50, 840 x 718): 520 - 200, 409 - 150.
    dialog_->repaint();
    EXPECT_EQ(dialog_->pos(), QPoint(320, 259));
    // Dragged away, it comes back with the next repaint.
    QWidget* free = dialog_.get();
    // The drag runs from (20, 150) to (60, 170), so the dialog moves by (40, 20), from (320, 259)
    // to (360, 279).
    QTest::mousePress(free, Qt::LeftButton, {}, QPoint(20, 150));
    QTest::mouseMove(free, QPoint(60, 170));
    QTest::mouseRelease(free, Qt::LeftButton, {}, QPoint(60, 170));
    EXPECT_EQ(dialog_->pos(), QPoint(360, 279));
    // repaint paints at once, where update would only queue it, so the position can be checked on
    // the next line.
    dialog_->repaint();
    EXPECT_EQ(dialog_->pos(), QPoint(320, 259));
}

}  // namespace
