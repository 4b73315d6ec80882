// A keyring that holds the token key locked and whose unlock prompt is never answered (the player
// leaves it open): the window is built, shows and signs a player in while the prompt stays open.
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

#include "config/ConfigFile.h"
#include "config/TokenText.h"
#include "tests/support/LockedKeyring.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/PortalAccounts.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/SignInKit.h"
#include "ui/account/CDlgLogin.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/MainWindowLayout.h"

namespace {

class KeyringWindowTest : public testsupport::MainWindowFixture {
protected:
    std::string FirstScenario() const override { return kNoNotices; }
};

TEST_F(KeyringWindowTest, AnUnansweredUnlockPromptHoldsNothingUp) {
    testsupport::LockedKeyring keyring;
    if (keyring.Address().empty()) {
        GTEST_SKIP() << "keyring test skipped: " << keyring.Problem();
    }
    testsupport::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", keyring.Address());
    const std::string name = testsupport::UniqueName("locked");
    ASSERT_FALSE(testsupport::RegisterAccount(name, "pw-1").empty());
    // The current user's token as the keyring's key sealed it ("v2"): only that key opens it.
    ASSERT_TRUE(app::WriteConfigString(app::kUserInfoSection, app::kCurrentUserKey, name));
    ASSERT_TRUE(app::WriteConfigString(app::kUserInfoSection, app::kCurrentUserTokenKey,
                                       "7632" + std::string(88, '0')));
    ASSERT_TRUE(app::WriteConfigFlag(app::kUserInfoSection, app::kAutoLoginKey, true));
    // As the launcher's start does: the key is asked for on a worker while the window is built.
    std::thread([] { app::PrepareTokenKey(); }).detach();

    // The prompt keeps the keyring's answer 25 s; the window does not wait for it.
    QElapsedTimer clock;
    clock.start();
    window = std::make_unique<COrvixDlg>(&dispatch);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_LT(clock.elapsed(), 10000);

    ASSERT_TRUE(testsupport::RunModalDialog<CDlgLogin>(
        [&] { window->OnCommand(mainlayout::IDC_SIGN_IN); },
        [&](CDlgLogin& dialog) { testsupport::TypeSignIn(dialog, name, "pw-1"); }));
    EXPECT_TRUE(window->IsSignedIn());
    EXPECT_EQ(window->currentUserName(), name);
    EXPECT_FALSE(uibase::OrderedJobsEnded()) << "Orvix.ini waits for the keyring, not the window";
    EXPECT_LT(clock.elapsed(), 20000);

    // Once the prompt gives up, the sign-in is written all the same (under the key file's key).
    ASSERT_TRUE(QTest::qWaitFor(uibase::OrderedJobsEnded, 60000));
    EXPECT_EQ(app::ReadConfigString(app::kUserInfoSection, app::kCurrentUserKey), name);
    EXPECT_EQ(app::ReadConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey),
              window->Session().profile().GetSsid());
}

}  // namespace
