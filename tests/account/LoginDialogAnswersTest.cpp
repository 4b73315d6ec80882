// The login dialog when the reference portal answers a typed sign-in with 100 000 levels of
// nesting: the worker reads it as a failed sign-in, the dialog says so and nothing is written.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <filesystem>

#include "RecordingHost.h"
#include "session/LoginRules.h"
#include "tests/support/ConfigTestEnv.h"
#include "tests/support/PortalAccounts.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/SignInKit.h"
#include "ui/account/CDlgLogin.h"
#include "ui/account/CPasswordControl.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/CSkinEdit.h"

namespace {

// Signs in with a correct name and password to a portal of its own whose user.login answer has
// been replaced, then checks both sides. The dialog must stay open with the failure text, the host
// must hear of no sign-in and no file may appear. The portal's request log shows that the attempt
// really went out.
TEST(LoginDialogAnswers, ANestedAnswerToATypedSignInIsAFailedSignIn) {
    testsupport::PortalProcess portal("", {"--pbkdf2-iterations", "1000"});
    ASSERT_TRUE(portal.Running());
    testsupport::ConfigTestEnv env;
    testsupport::ScopedEnv api("ORVIX_API_BASE", portal.BaseUrl());
    const std::string name = testsupport::UniqueName("nested");
    // Registered with the same password that is typed later, so wrong credentials cannot be the
    // cause of the failure.
    ASSERT_FALSE(testsupport::RegisterAccount(name, "secret-1").empty());
    // All the brackets are closed and the error field is "0", so only the depth of res sets this
    // answer apart.
    ASSERT_TRUE(portal.SetRawAnswer(
        "user.login",
        R"({"error":"0","res":)" + std::string(100000, '[') + std::string(100000, ']') + "}"));

    RecordingHost host;
    CDlgLogin dialog(host);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_TRUE(testsupport::SignInAndWait(dialog, name, "secret-1"));

    EXPECT_TRUE(host.signedIn.empty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.StatusLine()->text().toStdString(), account::kLoginFailedText);
    EXPECT_FALSE(std::filesystem::exists(env.configFile())) << "nothing is written";
    // Without this check the test would also pass if the dialog had failed before sending
    // anything.
    EXPECT_EQ(
        testsupport::Field(testsupport::LastFields(portal.Requests(), "user.login"), "userName"),
        name)
        << "a typed sign-in went out";
}

}  // namespace
