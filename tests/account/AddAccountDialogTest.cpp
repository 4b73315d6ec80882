// The add-account dialog against a running reference portal, typed into like a player would,
// each case in its own folder with its own Orvix.ini and token key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

#include "SignInDialogFixture.h"
#include "config/ConfigFile.h"
#include "config/SavedAccounts.h"
#include "config/TokenText.h"
#include "session/AddAccountAttempt.h"
#include "tests/support/ConfigTestEnv.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/SignInKit.h"
#include "ui/account/CDLgAddUser.h"
#include "ui/account/CDlgLogin.h"
#include "ui/account/CPasswordControl.h"
#include "ui/base/BackgroundWork.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/CSkinEdit.h"

namespace {

using testsupport::Type;

using testsupport::kPassword;

using Names = std::vector<std::string>;

// Gives each case an account name of its own and a shortcut for signing in; the dialog, the
// recording host and the configuration folder come from the base fixture.
class AddAccountDialogTest : public SignInDialogFixture<CDLgAddUser> {
protected:
    void SetUp() override {
        SignInDialogFixture::SetUp();
        // The Chinese prefix takes text beyond ASCII through the typing, the exchange and
        // Orvix.ini.
        name_ = testsupport::UniqueName("添加");
    }

    // True does not mean that the sign-in was accepted: a refused one returns true as well, so
    // each case checks the outcome itself.
    bool SignIn(const std::string& name, const std::string& password) {
        return testsupport::SignInAndWait(*dialog_, name, password);
    }
};

// Empty fields go to the portal as they are; its refusal is the dialog's one text.
TEST_F(AddAccountDialogTest, RefusedSignInShowsTheTextAndWritesNothing) {
    testsupport::RegisterAccount(name_, kPassword);
    const std::string file = "[UserInfo]\ncurrentUser=someone\nusername=someone\n";
    // The file is compared as a whole at the end, so even a rewrite with the same entries in
    // another layout would fail the case.
    env_.WriteConfigFile(file);
    const std::pair<std::string, std::string> cases[] = {{name_, "wrong"}, {"", ""}};
    for (const auto& [name, password] : cases) {
        Open();
        ASSERT_TRUE(SignIn(name, password));
        EXPECT_EQ(Status().toStdString(), account::kAddAccountFailedText) << name;
        EXPECT_EQ(dialog_->StatusLine()->TextColour(), QColor(255, 106, 106));
        EXPECT_TRUE(dialog_->isVisible());
    }
    EXPECT_EQ(env_.ReadConfigFile(), file);
    EXPECT_TRUE(host_.signedIn.empty());
    // One request for each case, so sent[1] is the one from the empty form.
    const auto sent = testsupport::SignInPortal().RequestsOf("user.login", requestsBefore_);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].at("userName"), "");
    EXPECT_EQ(sent[1].at("password"), "");
}

// An accepted answer without a profile that reads must not leave an account with no session.
TEST_F(AddAccountDialogTest, AcceptedAnswerWithoutASessionWritesNothing) {
    // The body counts as a success but has no "res", so ParseUserProfile returns false for it. The
    // scenario supplies the answer, which is why no account is registered first.
    ASSERT_TRUE(testsupport::SignInPortal().SetScenario(
        R"({"actions":{"user.login":{"body":"{\"error\":\"0\"}"}}})"));
    Open();
    ASSERT_TRUE(SignIn(name_, kPassword));
    EXPECT_EQ(Status().toStdString(), account::kAddAccountFailedText);
    // This case never wrote a configuration file, so its absence shows that the dialog saved
    // nothing.
    EXPECT_FALSE(std::filesystem::exists(env_.configFile()));
    EXPECT_TRUE(host_.signedIn.empty());
}

// Saved already, the account is appended to both lists once more, and the login dialog still
// lists it once.
TEST_F(AddAccountDialogTest, SavedAccountIsAppendedAgainAndListedOnce) {
    // The registration's token differs from the one the sign-in brings, which lets the checks
    // below tell the old entry from the appended one.
    const std::string oldToken = testsupport::RegisterAccount(name_, kPassword);
    env_.WriteConfigFile("[UserInfo]\ncurrentUser=" + name_ +
                         "\ncurrentUserssid=" + app::ProtectToken(oldToken) +
                         "\nusername=" + name_ + "\nssid=" + app::ProtectToken(oldToken) + "\n");
    Open();
    // One click on this caption ticks both boxes, which start unticked; that is why both flags are
    // expected as 1 below.
    QTest::mouseClick(dialog_->Control(CDLgAddUser::IDC_AUTO_LOGIN_CAPTION), Qt::LeftButton);
    ASSERT_TRUE(SignIn(name_, kPassword));

    ASSERT_EQ(host_.addedAccounts, Names{name_});
    const std::string newToken = host_.profile.ssid;
    EXPECT_EQ(newToken.size(), 64u);
    EXPECT_NE(newToken, oldToken);
    // The dialog ends as Rejected even after a successful sign-in, so its result says nothing
    // about success; the account reaches the host through its own records.
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_FALSE(host_.calledOffThread);
    ASSERT_TRUE(
        QTest::qWaitFor(uibase::OrderedJobsEnded, 30000));  // the file is written on a worker
    const app::SavedAccountLists lists = app::ReadSavedAccountLists();
    // Names and tokens are parallel lists: the old pair stays first and the new one follows at the
    // same index in both.
    EXPECT_EQ(lists.names, (Names{name_, name_}));
    EXPECT_EQ(lists.tokens, (Names{oldToken, newToken}));
    // Unlike the lists, the current user's token is a single value and is replaced.
    EXPECT_EQ(app::ReadConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey), newToken);
    EXPECT_EQ(app::ReadConfigFlag(app::kUserInfoSection, app::kAutoLoginKey), 1);
    EXPECT_EQ(app::ReadConfigFlag(app::kUserInfoSection, app::kRememberPasswordKey), 1);
    // Remembering the account must not put the typed password into the file in plain text.
    EXPECT_EQ(env_.ReadConfigFile().find(kPassword), std::string::npos);

    // The login dialog takes its names from the host, so the saved accounts are read back into the
    // host before the dialog is built.
    host_.savedNames = app::ReadSavedAccounts().savedNames;
    CDlgLogin login(host_);
    ASSERT_EQ(login.AccountCombo()->count(), 1);
    EXPECT_EQ(login.AccountCombo()->itemText(0).toStdString(), name_);
}

// The exchange runs in the background: the dialog's thread is free while the portal holds it.
TEST_F(AddAccountDialogTest, SignInDoesNotHoldUpTheWindow) {
    testsupport::RegisterAccount(name_, kPassword);
    // The delay keeps the attempt open long enough for the second Return and the timer below to
    // meet it while it runs.
    ASSERT_TRUE(
        testsupport::SignInPortal().SetScenario(R"({"actions":{"user.login":{"delay_ms":1500}}})"));
    Open();
    // Typed step by step because SignIn would wait for the end of the attempt.
    Type(NameField(), name_);
    Type(PasswordField(), kPassword);
    QSignalSpy finished(dialog_.get(), &CDLgAddUser::AttemptFinished);
    QTest::keyClick(PasswordField(), Qt::Key_Return);
    // The second Return arrives during the first attempt and must not start another: one signal
    // and one request are expected.
    QTest::keyClick(PasswordField(), Qt::Key_Return);
    bool ranMeanwhile = false;
    // The timer can fire only once the event loop turns inside finished.wait. Had the key press
    // blocked until the answer came, the attempt would be over by then and the flag would stay
    // false.
    QTimer::singleShot(0, [&] { ranMeanwhile = dialog_->IsAttemptRunning(); });
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(ranMeanwhile);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(testsupport::SignInPortal().RequestsOf("user.login", requestsBefore_).size(), 1u);
    EXPECT_EQ(host_.signedIn, Names{name_});
}

// The two boxes depend on each other: unticking remember also unticks auto, and ticking auto also
// ticks remember. A click on a caption has the same effect as one on its box.
TEST_F(AddAccountDialogTest, CheckBoxesFollowTheLoginDialogsRules) {
    using Boxes = std::pair<bool, bool>;  // remember, auto
    struct Case {
        Boxes before;
        int command;
        Boxes after;
    };
    const Case cases[] = {
        {{true, true}, CDLgAddUser::IDC_REMEMBER, {false, false}},
        {{false, false}, CDLgAddUser::IDC_AUTO_LOGIN, {true, true}},
        {{true, true}, CDLgAddUser::IDC_REMEMBER_CAPTION, {false, false}},
        {{false, false}, CDLgAddUser::IDC_AUTO_LOGIN_CAPTION, {true, true}},
    };
    Open();
    EXPECT_FALSE(Box(CDLgAddUser::IDC_REMEMBER)->isChecked());
    EXPECT_FALSE(Box(CDLgAddUser::IDC_AUTO_LOGIN)->isChecked());
    for (const Case& c : cases) {
        // Both boxes are set anew for each case, so no case depends on what the previous click
        // left.
        Box(CDLgAddUser::IDC_REMEMBER)->setChecked(c.before.first);
        Box(CDLgAddUser::IDC_AUTO_LOGIN)->setChecked(c.before.second);
        QTest::mouseClick(dialog_->Control(c.command), Qt::LeftButton);
        const Boxes after{Box(CDLgAddUser::IDC_REMEMBER)->isChecked(),
                          Box(CDLgAddUser::IDC_AUTO_LOGIN)->isChecked()};
        EXPECT_EQ(after, c.after) << c.command;
    }
}

TEST_F(AddAccountDialogTest, RegisterReplacesTheDialogWithTheRegistration) {
    Open();
    QString shown;
    // Queued before the click because the click does not return while the modal registration
    // dialog is open; the timer fires in that dialog's event loop, notes its class and closes it.
    // If no modal dialog is up, the name stays empty and the comparison below fails.
    QTimer::singleShot(0, [&shown] {
        QWidget* modal = QApplication::activeModalWidget();
        shown = modal != nullptr ? modal->metaObject()->className() : QString();
        if (modal != nullptr) {
            static_cast<QDialog*>(modal)->reject();
        }
    });
    QTest::mouseClick(dialog_->Control(CDLgAddUser::IDC_REGISTER), Qt::LeftButton);
    EXPECT_EQ(shown, "CDlgRegister");
    // Closing the registration does not bring the add-account dialog back.
    EXPECT_FALSE(dialog_->isVisible());
}

}  // namespace
