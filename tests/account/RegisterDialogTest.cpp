// The registration dialog against a running reference portal, typed into like a player would,
// each case in its own folder with its own Orvix.ini.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

#include "RecordingHost.h"
#include "session/RegisterAttempt.h"
#include "tests/support/ConfigTestEnv.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/SignInKit.h"
#include "ui/account/CDlgRegister.h"
#include "ui/account/CPasswordControl.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/CSkinEdit.h"

namespace {

using testsupport::Type;

using testsupport::kPassword;

using account::Mark;

// Has CRLF line ends and a comment line, so that comparing the whole text also notices a file
// rewritten with the same values.
const std::string kConfig = "[UserInfo]\r\ncurrentUser=somebody\r\nautoLogin=0\r\n; kept\r\n";

class RegisterDialogTest : public ::testing::Test {
protected:
    // The portal is reset and the API address set before a test can create a dialog. The log
    // position is taken last, so that requests made up to then are not counted.
    void SetUp() override {
        ASSERT_TRUE(testsupport::SignInPortal().Running());
        ASSERT_TRUE(testsupport::SignInPortal().Reset());
        api_.emplace("ORVIX_API_BASE", testsupport::SignInPortal().BaseUrl());
        env_.WriteConfigFile(kConfig);
        name_ = testsupport::UniqueName("新人");
        logStart_ = testsupport::SignInPortal().Requests().size();
    }

    void TearDown() override {
        // The dialog goes first, while the API address it worked with is still set.
        dialog_.reset();
        api_.reset();
    }

    CDlgRegister& Open() {
        // The new dialog is constructed before the assignment destroys the previous one, so for a
        // moment both exist when a test calls Open repeatedly.
        dialog_ = std::make_unique<CDlgRegister>(host_);
        dialog_->show();
        dialog_->activateWindow();  // there is no window manager to do it under Xvfb
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
        return *dialog_;
    }

    // Name, Tab, password, Tab, confirmation: the form as a player fills it.
    void Fill(const std::string& name, const std::string& password,
              const std::string& confirmation) {
        Type(dialog_->NameField(), name);
        QTest::keyClick(dialog_->NameField(), Qt::Key_Tab);
        // Checks the Tab order as well: a wrong focus here means the player's next characters
        // would go elsewhere.
        EXPECT_EQ(QApplication::focusWidget(), dialog_->PasswordControl()->Edit());
        Type(dialog_->PasswordControl()->Edit(), password);
        QTest::keyClick(dialog_->PasswordControl()->Edit(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), dialog_->ConfirmationControl()->Edit());
        Type(dialog_->ConfirmationControl()->Edit(), confirmation);
    }

    bool EnterAndWait() {
        QSignalSpy finished(dialog_.get(), &CDlgRegister::AttemptFinished);
        QTest::keyClick(dialog_->ConfirmationControl()->Edit(), Qt::Key_Return);
        // The wait sees only signals emitted while it runs, so use this for forms that really send
        // a request. It is false on timeout and also while the attempt still counts as running.
        return finished.wait(30000) && !dialog_->IsAttemptRunning();
    }

    std::vector<Mark> Marks() const {
        std::vector<Mark> marks;
        // The order is fixed as name, password, confirmation, and a field without a mark is
        // skipped, so an empty result means that no marks are shown.
        for (int id : {CDlgRegister::IDC_MARK_NAME, CDlgRegister::IDC_MARK_PASSWORD,
                       CDlgRegister::IDC_MARK_CONFIRMATION}) {
            if (const Mark* mark = dialog_->MarkOf(id)) {
                EXPECT_TRUE(dialog_->Control(id)->isVisible());
                marks.push_back(*mark);
            }
        }
        return marks;
    }

    QString Status() const {
        // A hidden line counts as no status, whatever text it still holds.
        return dialog_->StatusLine()->isVisible() ? dialog_->StatusLine()->text() : QString();
    }
    bool AnimationShown() const {
        QWidget* animation = dialog_->Control(CDlgRegister::IDC_ANIMATION);
        return animation != nullptr && animation->isVisible();
    }
    std::size_t Registrations() const {
        // Counts from logStart_ on; a test that registers an account for its own setup has to move
        // logStart_ afterwards.
        return testsupport::SignInPortal().RequestsOf("user.reg", logStart_).size();
    }

    std::string name_;
    std::size_t logStart_ = 0;
    testsupport::ConfigTestEnv env_;
    std::optional<testsupport::ScopedEnv> api_;
    RecordingHost host_;
    // Declared last and therefore destroyed first, before the host_ it was given.
    std::unique_ptr<CDlgRegister> dialog_;
};

// Enter twice sends one request; the new account is signed in for this run only.
TEST_F(RegisterDialogTest, NewNameIsSignedInAtOnceAndTheFileStaysAsItWas) {
    Open();
    EXPECT_EQ(host_.openDialogs, std::vector<QWidget*>{dialog_.get()});
    Fill(name_, kPassword, kPassword);
    QSignalSpy finished(dialog_.get(), &CDlgRegister::AttemptFinished);
    QTest::keyClick(dialog_->ConfirmationControl()->Edit(), Qt::Key_Return);
    EXPECT_TRUE(AnimationShown());
    // The first attempt is still running, so this Enter must be ignored; the single request and
    // single finish signal below prove it.
    QTest::keyClick(dialog_->ConfirmationControl()->Edit(), Qt::Key_Return);
    ASSERT_TRUE(finished.wait(30000));

    ASSERT_EQ(host_.signedIn, std::vector<std::string>{name_});
    EXPECT_EQ(host_.profile.ssid.size(), 64u);
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    // The dialog registers itself with the host when it opens and a null takes its place at the
    // end.
    EXPECT_EQ(host_.openDialogs.back(), nullptr);
    EXPECT_FALSE(host_.calledOffThread);
    EXPECT_EQ(env_.ReadConfigFile(), kConfig);
    EXPECT_EQ(finished.size(), 1);
    const auto sent = testsupport::SignInPortal().RequestsOf("user.reg", logStart_);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("userName"), name_);
    EXPECT_EQ(sent[0].at("password"), kPassword);
}

TEST_F(RegisterDialogTest, TakenNameInAnyLetterCaseIsShownWithItsMarks) {
    // The two names differ only in the letter case of "Taken", and the passwords differ, so the
    // refusal rests on the name alone.
    testsupport::RegisterAccount("Taken" + name_, "other");
    logStart_ = testsupport::SignInPortal().Requests().size();
    Open();
    Fill("tAKEN" + name_, kPassword, kPassword);
    ASSERT_TRUE(EnterAndWait());

    EXPECT_EQ(Status().toStdString(), account::kNameTakenText);
    EXPECT_EQ(dialog_->StatusLine()->BackgroundColour(), QColor(255, 251, 220));
    EXPECT_EQ(dialog_->StatusLine()->TextColour(), QColor(255, 106, 106));
    // The name alone is marked wrong; both password fields keep their correct marks.
    EXPECT_EQ(Marks(), (std::vector<Mark>{Mark::Wrong, Mark::Correct, Mark::Correct}));
    EXPECT_FALSE(AnimationShown());
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_TRUE(host_.signedIn.empty());
    EXPECT_EQ(Registrations(), 1u);
}

// Checked before anything is sent: a differing confirmation shows the marks, an incomplete form
// nothing at all.
TEST_F(RegisterDialogTest, FormThatCannotRegisterSendsNothing) {
    struct Case {
        std::string name, password, confirmation;
        std::vector<Mark> marks;
    };
    const std::vector<Mark> mismatch{Mark::Correct, Mark::Correct, Mark::Wrong};
    // Passwords are compared with their letter case, so "Secret1" and "secret1" differ. An empty
    // confirmation is a mismatch with marks, but an empty name or password leaves the form
    // incomplete and without marks.
    const Case cases[] = {
        {name_, "Secret1", "secret1", mismatch},
        {name_, "Secret1", "", mismatch},
        {"", "Secret1", "Secret1", {}},
        {name_, "", "", {}},
    };
    for (const Case& c : cases) {
        Open();
        Fill(c.name, c.password, c.confirmation);
        QTest::keyClick(dialog_->ConfirmationControl()->Edit(), Qt::Key_Return);
        EXPECT_FALSE(dialog_->IsAttemptRunning());
        EXPECT_FALSE(AnimationShown());
        EXPECT_EQ(Marks(), c.marks) << c.name << "/" << c.password << "/" << c.confirmation;
        EXPECT_EQ(Status(), QString());
    }
    // Checked once after the loop, so it covers all the forms together.
    EXPECT_EQ(Registrations(), 0u);
    EXPECT_TRUE(host_.signedIn.empty());
}

// The portal refuses a name over 64 bytes with an error other than a taken name.
TEST_F(RegisterDialogTest, RefusalLeavesNobodySignedIn) {
    Open();
    // At 65 bytes the name is one over the limit. The request is sent, so the length is judged by
    // the portal and not by the dialog.
    Fill(std::string(65, 'x'), kPassword, kPassword);
    ASSERT_TRUE(EnterAndWait());
    EXPECT_EQ(Registrations(), 1u);
    EXPECT_TRUE(host_.signedIn.empty());
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_FALSE(AnimationShown());
    EXPECT_EQ(Status(), QString());
    EXPECT_EQ(env_.ReadConfigFile(), kConfig);
}

TEST_F(RegisterDialogTest, ClosingDuringTheAttemptSignsNobodyIn) {
    // The answer is held back for a second so that the click on close falls within the attempt.
    ASSERT_TRUE(
        testsupport::SignInPortal().SetScenario(R"({"actions":{"user.reg":{"delay_ms":1000}}})"));
    Open();
    Fill(name_, kPassword, kPassword);
    QSignalSpy finished(dialog_.get(), &CDlgRegister::AttemptFinished);
    QTest::keyClick(dialog_->ConfirmationControl()->Edit(), Qt::Key_Return);
    QTest::mouseClick(dialog_->Control(CDlgRegister::IDC_CLOSE), Qt::LeftButton);
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    // The attempt still finishes after the dialog was closed. Waiting for it shows that the late
    // success is dropped, not merely that it had yet to arrive.
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(host_.signedIn.empty());
    // One entry for opening and one null for closing; the late answer adds no further one.
    EXPECT_EQ(host_.openDialogs, (std::vector<QWidget*>{dialog_.get(), nullptr}));
}

}  // namespace
