#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "config/ConfigFile.h"
#include "session/AccountSession.h"
#include "session/SignInWork.h"
#include "tests/support/ConfigTestEnv.h"

namespace {

using namespace session;
using Names = std::vector<std::string>;

class AccountSessionTest : public ::testing::Test {
protected:
    // "alice" signed in last; "bob" and "alice" again in the lists, "carol" saved but never
    // current.
    void WriteSavedAccounts() {
        ASSERT_TRUE(app::WriteConfigString(app::kUserInfoSection, app::kCurrentUserKey, "alice"));
        ASSERT_TRUE(
            app::WriteConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey, "t-alice-new"));
        ASSERT_TRUE(app::WriteConfigFlag(app::kUserInfoSection, app::kAutoLoginKey, true));
        ASSERT_TRUE(app::AppendSavedAccount("bob", "t-bob"));
        ASSERT_TRUE(app::AppendSavedAccount("alice", "t-alice-old"));
        ASSERT_TRUE(app::AppendSavedAccount("carol", "t-carol"));
    }

    testsupport::ConfigTestEnv env;
};

TEST_F(AccountSessionTest, LoadingTakesTheCurrentUserFirstAndItsFreshestToken) {
    WriteSavedAccounts();
    AccountSession accounts;
    accounts.LoadSavedAccounts();
    EXPECT_EQ(accounts.savedNames(), (Names{"alice", "bob", "alice", "carol"}));
    EXPECT_EQ(accounts.savedTokens(), (Names{"t-alice-new", "t-bob", "t-alice-old", "t-carol"}));
    EXPECT_EQ(accounts.GetSavedSession("alice"), "t-alice-new");
    EXPECT_EQ(accounts.GetSavedSession("carol"), "t-carol");
    EXPECT_EQ(accounts.GetSavedSession("dave"), "");
    EXPECT_FALSE(accounts.signedIn());
    EXPECT_EQ(accounts.currentUserName(), "");

    // Loading again replaces what was there.
    env.WriteConfigFile("");
    accounts.LoadSavedAccounts();
    EXPECT_EQ(accounts.savedNames(), Names{""});
    EXPECT_EQ(accounts.GetSavedSession("carol"), "");
}

TEST_F(AccountSessionTest, ASignInAddsAnUnsavedNameInMemoryOnly) {
    WriteSavedAccounts();
    const std::string file = env.ReadConfigFile();
    AccountSession accounts;
    accounts.LoadSavedAccounts();

    accounts.SetCurrentUser("dave");
    EXPECT_TRUE(accounts.RecordSignIn("t-dave"));
    EXPECT_TRUE(accounts.signedIn());
    EXPECT_EQ(accounts.savedNames().back(), "dave");
    EXPECT_EQ(accounts.savedTokens().back(), "t-dave");
    EXPECT_EQ(accounts.GetSavedSession("dave"), "t-dave");

    // A saved name keeps the token it has, whatever the new sign-in brought.
    accounts.SetCurrentUser("bob");
    EXPECT_FALSE(accounts.RecordSignIn("t-bob-fresh"));
    EXPECT_EQ(accounts.savedNames().size(), 5u);
    EXPECT_EQ(accounts.GetSavedSession("bob"), "t-bob");
    EXPECT_EQ(accounts.AccountAt(1)->token, "t-bob");

    EXPECT_EQ(env.ReadConfigFile(), file);
}

TEST_F(AccountSessionTest, SigningOutKeepsTheUserTheListsAndTheFile) {
    WriteSavedAccounts();
    const std::string file = env.ReadConfigFile();
    AccountSession accounts;
    accounts.LoadSavedAccounts();
    accounts.SetCurrentUser("alice");
    accounts.RecordSignIn("t-alice-new");
    const Names names = accounts.savedNames();

    accounts.SignOut();
    EXPECT_FALSE(accounts.signedIn());
    EXPECT_EQ(accounts.currentUserName(), "alice");
    EXPECT_EQ(accounts.savedNames(), names);
    EXPECT_EQ(accounts.GetSavedSession("alice"), "t-alice-new");
    EXPECT_EQ(env.ReadConfigFile(), file);
}

TEST_F(AccountSessionTest, OnlyPositionsBothListsReachCanBeSwitchedTo) {
    // Two names but one token: the lists stay as read, unpaired.
    env.WriteConfigFile("[UserInfo]\ncurrentUser=alice\nusername=bob,carol\nssid=t-bob\n");
    AccountSession accounts;
    accounts.LoadSavedAccounts();
    ASSERT_EQ(accounts.savedNames(), (Names{"alice", "bob", "carol"}));
    EXPECT_EQ(accounts.AccountAt(0)->name, "alice");
    EXPECT_EQ(accounts.AccountAt(0)->token, "");
    EXPECT_EQ(accounts.AccountAt(1)->name, "bob");
    EXPECT_EQ(accounts.AccountAt(1)->token, "t-bob");
    EXPECT_FALSE(accounts.AccountAt(2).has_value());
    EXPECT_FALSE(accounts.AccountAt(3).has_value());
    EXPECT_EQ(accounts.GetSavedSession("bob"), "");
}

TEST_F(AccountSessionTest, ASwitchWritesOnlyTheCurrentUserAndItsProtectedToken) {
    WriteSavedAccounts();
    ASSERT_TRUE(app::WriteConfigFlag(app::kUserInfoSection, app::kRememberPasswordKey, true));
    const std::string names = app::ReadConfigText(app::kUserInfoSection, app::kSavedNamesKey);
    const std::string tokens = app::ReadConfigText(app::kUserInfoSection, app::kSavedTokensKey);

    ASSERT_TRUE(SaveSwitchedAccount("carol", "t-carol-fresh"));
    EXPECT_EQ(app::ReadConfigString(app::kUserInfoSection, app::kCurrentUserKey), "carol");
    const std::string stored =
        app::ReadConfigText(app::kUserInfoSection, app::kCurrentUserTokenKey);
    EXPECT_EQ(stored.find("t-carol-fresh"), std::string::npos);
    EXPECT_EQ(env.ReadConfigFile().find("t-carol-fresh"), std::string::npos);
    EXPECT_EQ(app::ReadConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey),
              "t-carol-fresh");
    EXPECT_EQ(app::ReadConfigText(app::kUserInfoSection, app::kSavedNamesKey), names);
    EXPECT_EQ(app::ReadConfigText(app::kUserInfoSection, app::kSavedTokensKey), tokens);
    EXPECT_EQ(app::ReadConfigFlag(app::kUserInfoSection, app::kAutoLoginKey), 1);
    EXPECT_EQ(app::ReadConfigFlag(app::kUserInfoSection, app::kRememberPasswordKey), 1);
}

TEST_F(AccountSessionTest, AutoSignInIsOnForAnyAutoLoginAboveZero) {
    struct Case {
        const char* stored;
        bool on;
    };
    const Case cases[] = {{"1", true},   {"5", true},    {"0", false},
                          {"-1", false}, {"yes", false}, {"", false}};
    for (const Case& c : cases) {
        env.WriteConfigFile(std::string("[UserInfo]\ncurrentUser=alice\nautoLogin=") + c.stored +
                            "\n");
        ASSERT_TRUE(
            app::WriteConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey, "t-alice"));
        const AutoSignInSettings settings = ReadAutoSignInSettings();
        EXPECT_EQ(settings.autoSignIn, c.on) << c.stored;
        EXPECT_EQ(settings.currentUser, "alice");
        EXPECT_EQ(settings.token, "t-alice");
    }
    env.WriteConfigFile("");
    EXPECT_FALSE(ReadAutoSignInSettings().autoSignIn);
}

TEST(SwitchGuardTest, ASecondSwitchIsRefusedUntilTheFirstEnds) {
    SwitchGuard guard;
    EXPECT_TRUE(guard.TryBegin());
    EXPECT_TRUE(guard.Running());
    EXPECT_FALSE(guard.TryBegin());
    guard.End();
    EXPECT_FALSE(guard.Running());
    EXPECT_TRUE(guard.TryBegin());
}

TEST(SwitchGuardTest, OfManyAttemptsAtOnceExactlyOneStarts) {
    for (int round = 0; round < 50; ++round) {
        SwitchGuard guard;
        std::atomic<int> started{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i) {
            threads.emplace_back([&] {
                while (!go.load()) {
                    std::this_thread::yield();
                }
                started += guard.TryBegin() ? 1 : 0;
            });
        }
        go = true;
        for (std::thread& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(started.load(), 1);
    }
}

}  // namespace
