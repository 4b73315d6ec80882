/*
 * Tests signing in with a stored token, switching between saved accounts and refreshing a profile,
 * all against a running portal process. A test registers accounts at the portal, runs the session
 * functions and then checks what they returned, and where it matters the configuration and the
 * requests the portal received. The portal is shared by the suite, so each test begins by
 * resetting it and uses account names from UniqueName. The worker functions return a profile, and
 * the test itself then updates the AccountSession.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/CommonUtils.h"
#include "config/ConfigFile.h"
#include "platform/MachineFacts.h"
#include "session/AccountMenu.h"
#include "session/AccountSession.h"
#include "session/SignInWork.h"
#include "tests/support/ConfigTestEnv.h"
#include "tests/support/FakeMachine.h"
#include "tests/support/PortalAccounts.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"

namespace {

using namespace session;
using testsupport::Field;
using testsupport::QueryFields;
using testsupport::RegisterAccount;
using testsupport::UniqueName;

// Both sides need the same value: the portal gets it as an argument, the client through
// ORVIX_SIGN_KEY.
constexpr char kSignKey[] = "Sess.Key-0123456789";

// A reference portal for the suite; per test a fresh current directory, configuration home and
// scenario, and the client pointed at the portal.
class SignInWorkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // PBKDF2 takes time in proportion to its iteration count, so 1000 keeps registering
        // accounts quick.
        portal = std::make_unique<testsupport::PortalProcess>(
            kSignKey, std::vector<std::string>{"--pbkdf2-iterations", "1000"});
        platform::SetMachineFacts(std::make_shared<testsupport::FakeMachine>());
    }
    static void TearDownTestSuite() {
        portal.reset();
        platform::SetMachineFacts(nullptr);
    }
    void SetUp() override {
        ASSERT_TRUE(portal->Running());
        ASSERT_TRUE(portal->Reset());
    }

    // The fields of the newest request of an action.
    static QueryFields LastFields(const std::string& action) {
        // Without the testsupport:: prefix the name would find this one-argument member and not
        // compile.
        return testsupport::LastFields(portal->Requests(), action);
    }
    // Values that mark a profile as untouched: a failed sign-in has to give back exactly these, so
    // overwriting any one of the four shows up.
    static UserProfile OldProfile() {
        UserProfile old;
        old.coin = "old-coin";
        old.helper_level = "3";
        old.ssid = "old-token";
        old.answerText = "old-answer";
        return old;
    }

    static std::unique_ptr<testsupport::PortalProcess> portal;
    testsupport::ConfigTestEnv env;
    testsupport::ScopedEnv apiBase{"ORVIX_API_BASE", portal->BaseUrl()};
    testsupport::ScopedEnv signKey{"ORVIX_SIGN_KEY", kSignKey};
};

std::unique_ptr<testsupport::PortalProcess> SignInWorkTest::portal;

TEST_F(SignInWorkTest, AStoredTokenSignsInAtStartUpWithoutAPassword) {
    const std::string name = UniqueName("auto");
    const std::string token = RegisterAccount(name);
    ASSERT_TRUE(app::WriteConfigString(app::kUserInfoSection, app::kCurrentUserKey, name));
    ASSERT_TRUE(app::WriteConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey, token));
    ASSERT_TRUE(app::WriteConfigFlag(app::kUserInfoSection, app::kAutoLoginKey, true));

    const AutoSignInSettings settings = ReadAutoSignInSettings();
    ASSERT_TRUE(settings.autoSignIn);
    const SignInOutcome outcome = AutoSignInWork(settings, {});
    ASSERT_TRUE(outcome.signedIn);
    EXPECT_EQ(outcome.profile.ssid, token);
    // A separate query supplies the expected values, so the test needs no fixed figures for coins
    // or experience.
    const std::optional<UserProfile> info = FetchUserInfo(outcome.profile);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(outcome.profile.coin, info->coin);
    EXPECT_EQ(outcome.profile.helper_level, info->helper_level);
    EXPECT_EQ(outcome.profile.experience, info->experience);
    EXPECT_EQ(outcome.profile.face_logo, info->face_logo);
    EXPECT_FALSE(outcome.profile.face_logo.empty());

    const QueryFields login = LastFields("user.login");
    EXPECT_EQ(Field(login, "ssid"), token);
    EXPECT_FALSE(Field(login, "password").has_value());
    // The main page then opens with the profile's token.
    EXPECT_NE(CCommonUtils::GetGameServerURL(outcome.profile.ssid).find("ssid=" + token),
              std::string::npos);
}

TEST_F(SignInWorkTest, RefusalsAndBadAnswersFailSilentlyAndKeepTheProfile) {
    const std::string name = UniqueName("refused");
    const std::string token = RegisterAccount(name);
    struct Case {
        const char* what;
        std::string scenario;  // "" revokes the token instead
    };
    // The failures reach different depths: a status, text that does not parse, a well-formed
    // refusal, and JSON that parses but has the wrong type, such as [0] where error should be
    // text.
    const Case cases[] = {
        {"a revoked token", ""},
        {"a server error", R"({"actions":{"user.login":{"status":500}}})"},
        {"not JSON", R"({"actions":{"user.login":{"body":"not json"}}})"},
        {"an empty answer", R"({"actions":{"user.login":{"body":""}}})"},
        {"a refusal", R"({"actions":{"user.login":{"body":"{\"error\":\"1\",\"code\":\"x\"}"}}})"},
        {"an error that is no text", R"({"actions":{"user.login":{"body":"{\"error\":[0]}"}}})"},
        {"an answer that is a list", R"({"actions":{"user.login":{"body":"[1,2]"}}})"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(portal->Reset());
        ASSERT_TRUE(portal->SetScenario(
            c.scenario.empty() ? R"({"revoke_tokens_of":")" + name + R"("})" : c.scenario))
            << c.what;
        // The old profile goes in and has to come out unchanged, answerText included, so even the
        // text of a refusal is not stored.
        const SignInOutcome outcome = SignInWithToken("", token, OldProfile());
        EXPECT_FALSE(outcome.signedIn) << c.what;
        EXPECT_EQ(outcome.profile, OldProfile()) << c.what;
    }

    // Hides the fixture's address for the rest of the test, so the call meets no portal at all,
    // unlike the cases above, where one answers.
    testsupport::ScopedEnv nowhere("ORVIX_API_BASE", "http://127.0.0.1:1/api/");
    EXPECT_FALSE(SignInWithToken("", token, OldProfile()).signedIn);
}

// The window's switch, step by step: menu entry, guard, worker, then the window's own thread.
TEST_F(SignInWorkTest, SwitchingToASavedAccountSignsInWithItsTokenAndRecordsIt) {
    const std::string first = UniqueName("first");
    const std::string second = UniqueName("second");
    const std::string firstToken = RegisterAccount(first);
    const std::string secondToken = RegisterAccount(second);
    ASSERT_TRUE(app::WriteConfigString(app::kUserInfoSection, app::kCurrentUserKey, first));
    ASSERT_TRUE(
        app::WriteConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey, firstToken));
    ASSERT_TRUE(app::AppendSavedAccount(first, firstToken));
    ASSERT_TRUE(app::AppendSavedAccount(second, secondToken));
    // The saved lists as raw text, read before the switch and compared at the end: switching must
    // neither reorder nor rewrite them.
    const std::string names = app::ReadConfigText(app::kUserInfoSection, app::kSavedNamesKey);
    const std::string tokens = app::ReadConfigText(app::kUserInfoSection, app::kSavedTokensKey);

    AccountSession accounts;
    accounts.LoadSavedAccounts();
    accounts.SetCurrentUser(first);
    accounts.RecordSignIn(firstToken);
    const auto savedNames = accounts.savedNames();

    const std::vector<MenuItem> menu = BuildAccountMenu(accounts.savedNames());
    ASSERT_EQ(menu[0].items.size(), 2u);
    ASSERT_EQ(menu[0].items[1].text, second);
    // The path from click to account: entry 1 of the submenu is second, its id is decoded with the
    // list sizes into SwitchAccount and a position, and AccountAt turns that position into a saved
    // account.
    const AccountCommand command = DecideAccountCommand(
        menu[0].items[1].id, true, accounts.savedNames().size(), accounts.savedTokens().size());
    ASSERT_EQ(command.action, AccountAction::SwitchAccount);
    const std::optional<SavedAccount> target = accounts.AccountAt(command.account);
    ASSERT_TRUE(target.has_value());

    SwitchGuard guard;
    ASSERT_TRUE(guard.TryBegin());
    // The worker is not handed accounts: the session changes only below, once signedIn is known to
    // be true.
    const SignInOutcome outcome = SwitchAccountWork(*target, OldProfile());
    ASSERT_TRUE(outcome.signedIn);
    // The name comes first, as RecordSignIn takes only a token and has to file it under the
    // current user.
    accounts.SetCurrentUser(target->name);
    // False because second is already in the saved list with this token, so nothing is added.
    EXPECT_FALSE(accounts.RecordSignIn(outcome.profile.ssid));
    ASSERT_TRUE(SaveSwitchedAccount(target->name, outcome.profile.ssid));
    guard.End();

    const QueryFields login = LastFields("user.login");
    EXPECT_EQ(Field(login, "ssid"), secondToken);
    EXPECT_FALSE(Field(login, "userName").has_value());
    EXPECT_EQ(accounts.currentUserName(), second);
    EXPECT_EQ(accounts.savedNames(), savedNames);
    EXPECT_EQ(app::ReadConfigString(app::kUserInfoSection, app::kCurrentUserKey), second);
    EXPECT_EQ(app::ReadConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey), secondToken);
    // The token must not stand in the file as plain text, although ReadConfigToken has just given
    // it back.
    EXPECT_EQ(env.ReadConfigFile().find(secondToken), std::string::npos);
    EXPECT_EQ(app::ReadConfigText(app::kUserInfoSection, app::kSavedNamesKey), names);
    EXPECT_EQ(app::ReadConfigText(app::kUserInfoSection, app::kSavedTokensKey), tokens);
}

TEST_F(SignInWorkTest, AFailedSwitchChangesNothing) {
    const std::string first = UniqueName("stay");
    const std::string second = UniqueName("gone");
    const std::string firstToken = RegisterAccount(first);
    const std::string secondToken = RegisterAccount(second);
    ASSERT_TRUE(app::WriteConfigString(app::kUserInfoSection, app::kCurrentUserKey, first));
    ASSERT_TRUE(
        app::WriteConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey, firstToken));
    ASSERT_TRUE(app::AppendSavedAccount(second, secondToken));
    // Taken before the session records anything, so the comparison at the end covers RecordSignIn
    // as well as the failed switch.
    const std::string file = env.ReadConfigFile();
    ASSERT_TRUE(portal->SetScenario(R"({"revoke_tokens_of":")" + second + R"("})"));

    AccountSession accounts;
    accounts.LoadSavedAccounts();
    accounts.SetCurrentUser(first);
    accounts.RecordSignIn(firstToken);
    // This has to be second: its tokens alone are revoked, so a switch to first would succeed.
    const std::optional<SavedAccount> target = accounts.AccountAt(1);
    ASSERT_TRUE(target.has_value());
    const SignInOutcome outcome = SwitchAccountWork(*target, OldProfile());
    EXPECT_FALSE(outcome.signedIn);
    EXPECT_EQ(outcome.profile, OldProfile());
    EXPECT_EQ(accounts.currentUserName(), first);
    EXPECT_EQ(accounts.GetSavedSession(second), secondToken);
    EXPECT_EQ(env.ReadConfigFile(), file);
}

TEST_F(SignInWorkTest, ARefreshReadsNewBalancesAndARefusalKeepsTheOldOnes) {
    const std::string name = UniqueName("refresh");
    const std::string token = RegisterAccount(name);
    SignInOutcome signedIn = SignInWithToken("", token, {});
    ASSERT_TRUE(signedIn.signedIn);
    ASSERT_EQ(CCommonUtils::GetUserSign(token), 1);  // the check-in bonus changes the balances
    const std::optional<UserProfile> refreshed = FetchUserInfo(signedIn.profile);
    ASSERT_TRUE(refreshed.has_value());
    EXPECT_EQ(refreshed->ssid, token);
    EXPECT_NE(refreshed->answerText, signedIn.profile.answerText);
    EXPECT_EQ(Field(LastFields("user.info"), "ssid"), token);

    // Without an answer the profile stays as it is; a refusal changes only the answer text.
    ASSERT_TRUE(portal->SetScenario(R"({"actions":{"user.info":{"status":500}}})"));
    // No value means no usable answer, while a refusal further down does give a profile; callers
    // have to tell the two apart.
    EXPECT_FALSE(FetchUserInfo(*refreshed).has_value());
    ASSERT_TRUE(portal->Reset());
    ASSERT_TRUE(portal->SetScenario(R"({"revoke_tokens_of":")" + name + R"("})"));
    const std::optional<UserProfile> refused = FetchUserInfo(*refreshed);
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->answerText.find("ssid_check_error"), std::string::npos);
    // Only answerText is taken over from the refusal, so the comparison would show a change in the
    // balances or the token.
    UserProfile expected = *refreshed;
    expected.answerText = refused->answerText;
    EXPECT_EQ(*refused, expected);
}

}  // namespace
