#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/CommonUtils.h"
#include "config/ConfigFile.h"
#include "platform/MachineFacts.h"
#include "tests/config/ConfigTestEnv.h"
#include "tests/support/FakeMachine.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"
#include "session/AccountMenu.h"
#include "session/AccountSession.h"
#include "session/SignInWork.h"

namespace {

using namespace session;
using Fields = std::vector<std::pair<std::string, std::string>>;

constexpr char kSignKey[] = "Sess.Key-0123456789";

// A reference portal for the suite; per test a fresh current directory, configuration home and
// scenario, and the client pointed at the portal.
class SignInWorkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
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

    // A new account and the token of its first sign-in.
    static std::string Register(const std::string& name) {
        std::string answer;
        UserProfile profile;
        EXPECT_EQ(CCommonUtils::Register(name, "secret 1", answer), 1);
        EXPECT_TRUE(ParseUserProfile(profile, answer, false)) << answer;
        return profile.ssid;
    }
    static std::string Unique(const std::string& stem) {
        static int counter = 0;
        return stem + std::to_string(CCommonUtils::GetCurrentUnixTime()) + "_" +
               std::to_string(++counter);
    }
    // The fields of the newest request of an action.
    static Fields LastFields(const std::string& action) {
        const std::vector<Json::Value> requests = portal->Requests();
        for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
            if ((*it)["action"].asString() == action) {
                return testsupport::ParseQuery((*it)["query"].asString());
            }
        }
        return {};
    }
    static std::optional<std::string> Field(const Fields& fields, const std::string& name) {
        for (const auto& [key, value] : fields) {
            if (key == name) {
                return value;
            }
        }
        return std::nullopt;
    }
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
    const std::string name = Unique("auto");
    const std::string token = Register(name);
    ASSERT_TRUE(app::WriteConfigString(app::kUserInfoSection, app::kCurrentUserKey, name));
    ASSERT_TRUE(app::WriteConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey, token));
    ASSERT_TRUE(app::WriteConfigFlag(app::kUserInfoSection, app::kAutoLoginKey, true));

    const AutoSignInSettings settings = ReadAutoSignInSettings();
    ASSERT_TRUE(settings.autoSignIn);
    const SignInOutcome outcome = AutoSignInWork(settings, {});
    ASSERT_TRUE(outcome.signedIn);
    EXPECT_EQ(outcome.profile.ssid, token);
    const std::optional<UserProfile> info = FetchUserInfo(outcome.profile);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(outcome.profile.coin, info->coin);
    EXPECT_EQ(outcome.profile.helper_level, info->helper_level);
    EXPECT_EQ(outcome.profile.experience, info->experience);
    EXPECT_EQ(outcome.profile.face_logo, info->face_logo);
    EXPECT_FALSE(outcome.profile.face_logo.empty());

    const Fields login = LastFields("user.login");
    EXPECT_EQ(Field(login, "ssid"), token);
    EXPECT_FALSE(Field(login, "password").has_value());
    // The main page then opens with the profile's token.
    EXPECT_NE(CCommonUtils::GetGameServerURL(outcome.profile.ssid).find("ssid=" + token),
              std::string::npos);
}

TEST_F(SignInWorkTest, RefusalsAndBadAnswersFailSilentlyAndKeepTheProfile) {
    const std::string name = Unique("refused");
    const std::string token = Register(name);
    struct Case {
        const char* what;
        std::string scenario;  // "" revokes the token instead
    };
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
        const SignInOutcome outcome = SignInWithToken("", token, OldProfile());
        EXPECT_FALSE(outcome.signedIn) << c.what;
        EXPECT_EQ(outcome.profile, OldProfile()) << c.what;
    }

    testsupport::ScopedEnv nowhere("ORVIX_API_BASE", "http://127.0.0.1:1/api/");
    EXPECT_FALSE(SignInWithToken("", token, OldProfile()).signedIn);
}

TEST_F(SignInWorkTest, AnAcceptedAnswerSignsInWhateverItsProfileHolds) {
    struct Case {
        const char* what;
        std::string body;
        std::string coin;
        std::string helper_level;
    };
    const Case cases[] = {
        // A numeric "error" passes the sign-in check but the profile reader refuses it.
        {"a numeric error", R"({\"error\":0,\"res\":{\"coin\":\"9\"}})", "old-coin", "3"},
        // Fields before the mistyped member take their new values.
        {"a mistyped level", R"({\"error\":\"0\",\"res\":{\"coin\":\"9\",\"helper_level\":7}})",
         "9", "3"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(
            portal->SetScenario(R"({"actions":{"user.login":{"body":")" + c.body + R"("}}})"))
            << c.what;
        const SignInOutcome outcome = SignInWithToken("", "any-token", OldProfile());
        EXPECT_TRUE(outcome.signedIn) << c.what;
        EXPECT_EQ(outcome.profile.coin, c.coin) << c.what;
        EXPECT_EQ(outcome.profile.helper_level, c.helper_level) << c.what;
    }
}

// The window's switch, step by step: menu entry, guard, worker, then the window's own thread.
TEST_F(SignInWorkTest, SwitchingToASavedAccountSignsInWithItsTokenAndRecordsIt) {
    const std::string first = Unique("first");
    const std::string second = Unique("second");
    const std::string firstToken = Register(first);
    const std::string secondToken = Register(second);
    ASSERT_TRUE(app::WriteConfigString(app::kUserInfoSection, app::kCurrentUserKey, first));
    ASSERT_TRUE(
        app::WriteConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey, firstToken));
    ASSERT_TRUE(app::AppendSavedAccount(first, firstToken));
    ASSERT_TRUE(app::AppendSavedAccount(second, secondToken));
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
    const AccountCommand command = DecideAccountCommand(
        menu[0].items[1].id, true, accounts.savedNames().size(), accounts.savedTokens().size());
    ASSERT_EQ(command.action, AccountAction::SwitchAccount);
    const std::optional<SavedAccount> target = accounts.AccountAt(command.account);
    ASSERT_TRUE(target.has_value());

    SwitchGuard guard;
    ASSERT_TRUE(guard.TryBegin());
    const SignInOutcome outcome = SwitchAccountWork(*target, OldProfile());
    ASSERT_TRUE(outcome.signedIn);
    accounts.SetCurrentUser(target->name);
    EXPECT_FALSE(accounts.RecordSignIn(outcome.profile.ssid));
    ASSERT_TRUE(SaveSwitchedAccount(target->name, outcome.profile.ssid));
    guard.End();

    const Fields login = LastFields("user.login");
    EXPECT_EQ(Field(login, "ssid"), secondToken);
    EXPECT_FALSE(Field(login, "userName").has_value());
    EXPECT_EQ(accounts.currentUserName(), second);
    EXPECT_EQ(accounts.savedNames(), savedNames);
    EXPECT_EQ(app::ReadConfigString(app::kUserInfoSection, app::kCurrentUserKey), second);
    EXPECT_EQ(app::ReadConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey), secondToken);
    EXPECT_EQ(env.ReadConfigFile().find(secondToken), std::string::npos);
    EXPECT_EQ(app::ReadConfigText(app::kUserInfoSection, app::kSavedNamesKey), names);
    EXPECT_EQ(app::ReadConfigText(app::kUserInfoSection, app::kSavedTokensKey), tokens);
}

TEST_F(SignInWorkTest, AFailedSwitchChangesNothing) {
    const std::string first = Unique("stay");
    const std::string second = Unique("gone");
    const std::string firstToken = Register(first);
    const std::string secondToken = Register(second);
    ASSERT_TRUE(app::WriteConfigString(app::kUserInfoSection, app::kCurrentUserKey, first));
    ASSERT_TRUE(
        app::WriteConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey, firstToken));
    ASSERT_TRUE(app::AppendSavedAccount(second, secondToken));
    const std::string file = env.ReadConfigFile();
    ASSERT_TRUE(portal->SetScenario(R"({"revoke_tokens_of":")" + second + R"("})"));

    AccountSession accounts;
    accounts.LoadSavedAccounts();
    accounts.SetCurrentUser(first);
    accounts.RecordSignIn(firstToken);
    const std::optional<SavedAccount> target = accounts.AccountAt(1);
    ASSERT_TRUE(target.has_value());
    const SignInOutcome outcome = SwitchAccountWork(*target, OldProfile());
    EXPECT_FALSE(outcome.signedIn);
    EXPECT_EQ(outcome.profile, OldProfile());
    EXPECT_EQ(accounts.currentUserName(), first);
    EXPECT_EQ(accounts.GetSavedSession(second), secondToken);
    EXPECT_EQ(env.ReadConfigFile(), file);
}

TEST_F(SignInWorkTest, ARefreshReadsNewBalancesOrKeepsTheWholeOldProfile) {
    const std::string name = Unique("refresh");
    const std::string token = Register(name);
    SignInOutcome signedIn = SignInWithToken("", token, {});
    ASSERT_TRUE(signedIn.signedIn);
    ASSERT_EQ(CCommonUtils::GetUserSign(token), 1);  // the check-in bonus changes the balances
    const std::optional<UserProfile> refreshed = FetchUserInfo(signedIn.profile);
    ASSERT_TRUE(refreshed.has_value());
    EXPECT_EQ(refreshed->ssid, token);
    EXPECT_NE(refreshed->answerText, signedIn.profile.answerText);
    EXPECT_EQ(Field(LastFields("user.info"), "ssid"), token);

    for (
        const std::string& scenario : std::vector<std::string>{
            R"({"actions":{"user.info":{"status":500}}})",
            R"({"actions":{"user.info":{"body":"{\"error\":\"0\",\"res\":{\"coin\":\"1\",\"helper_level\":2}}"}}})",
            R"({"revoke_tokens_of":")" + name + R"("})"}) {
        ASSERT_TRUE(portal->Reset());
        ASSERT_TRUE(portal->SetScenario(scenario)) << scenario;
        EXPECT_FALSE(FetchUserInfo(*refreshed).has_value()) << scenario;
    }
}

}  // namespace
