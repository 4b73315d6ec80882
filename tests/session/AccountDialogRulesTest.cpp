// What the registration and add-account dialogs decide from the form and from the portal's
// answer (in-process, against a fake portal client), and what an added account leaves in
// Orvix.ini and in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConfigFile.h"
#include "config/SavedAccounts.h"
#include "config/TokenText.h"
#include "session/AccountSession.h"
#include "session/AddAccountAttempt.h"
#include "session/RegisterAttempt.h"
#include "tests/support/ConfigTestEnv.h"
#include "tests/support/FakePortalClient.h"

namespace {

using namespace account;
using Names = std::vector<std::string>;

const std::string kProfile =
    R"("res":{"coin":"0","nick_name":"n","ssid":"tok-1","level_experience":0,)"
    R"("next_level_experience":100})";

TEST(RegisterRulesTest, FormIsCheckedBeforeAnythingIsSent) {
    struct Case {
        const char *name, *password, *confirmation;
        RegisterCheck check;
    };
    const Case cases[] = {
        {"", "pw", "pw", RegisterCheck::Incomplete},
        {"amy", "", "", RegisterCheck::Incomplete},
        {"amy", "Secret", "secret", RegisterCheck::Mismatch},
        {"amy", "pw", "", RegisterCheck::Mismatch},
        {"amy", "pw", "pw ", RegisterCheck::Mismatch},
        {"amy", "密码", "密码", RegisterCheck::Send},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckRegisterInput(c.name, c.password, c.confirmation), c.check)
            << c.name << "/" << c.password << "/" << c.confirmation;
    }
}

TEST(RegisterRulesTest, OnlyAnAcceptedAnswerWithASessionRegisters) {
    struct Case {
        std::string answer;
        RegisterOutcome outcome;
    };
    const Case cases[] = {
        {R"({"error":"0","msg":"",)" + kProfile + "}", RegisterOutcome::Registered},
        {"{" + kProfile + "}", RegisterOutcome::Registered},  // neither "error" nor "msg"
        {R"({"error":"1","msg":"username_exists"})", RegisterOutcome::NameTaken},
        {R"({"error":"1","msg":"USERNAME_Exists"})", RegisterOutcome::NameTaken},
        {R"({"msg":"username_exists",)" + kProfile + "}", RegisterOutcome::NameTaken},
        // A refusal with another code once signed the player in with no session.
        {R"({"error":"1","code":"reg_error","msg":"user name or password not allowed"})",
         RegisterOutcome::Failed},
        {R"({"error":"0","res":{"ssid":""}})", RegisterOutcome::Failed},
        {R"({"error":"0"})", RegisterOutcome::Failed},
        {R"({"error":"0","res":{"ssid":"t","helper_level":3}})", RegisterOutcome::Failed},
        {R"({"error":"0","msg":["username_exists"],)" + kProfile + "}", RegisterOutcome::Failed},
        {"[1,2]", RegisterOutcome::Failed},
        {"not json", RegisterOutcome::Failed},
        {"", RegisterOutcome::Failed},  // no answer came back
        {std::string(100000, '['), RegisterOutcome::Failed},
    };
    for (const Case& c : cases) {
        testsupport::FakePortalClient portal;
        portal.SetAnswer("user.reg", c.answer);
        const RegisterResult result = DoRegister("amy", "pw", portal);
        EXPECT_EQ(result.outcome, c.outcome) << c.answer.substr(0, 80);
        EXPECT_EQ(result.profile.ssid.empty(), c.outcome != RegisterOutcome::Registered);
    }
}

TEST(AddAccountRulesTest, AnswersThatSignInShowTheTextOrStaySilent) {
    struct Case {
        std::string answer;
        AddAccountOutcome outcome;
    };
    const Case cases[] = {
        {R"({"error":"0",)" + kProfile + "}", AddAccountOutcome::SignedIn},
        {R"({"error":"1","code":"login_error"})", AddAccountOutcome::Refused},
        {R"({"error":"-2"})", AddAccountOutcome::Refused},
        // Accepted, but no profile with a session in it: nothing may be remembered.
        {R"({"error":"0"})", AddAccountOutcome::Refused},
        {R"({"error":"0","res":{"ssid":7}})", AddAccountOutcome::Refused},
        {R"({"error":0,)" + kProfile + "}", AddAccountOutcome::Refused},
        {"", AddAccountOutcome::Silent},  // no answer came back
        {"<html>", AddAccountOutcome::Silent},
        {std::string(100000, '['), AddAccountOutcome::Silent},
    };
    for (const Case& c : cases) {
        testsupport::FakePortalClient portal;
        portal.SetAnswer("user.login", c.answer);
        const AddAccountResult result = DoAddAccount("amy", "pw", portal);
        EXPECT_EQ(result.outcome, c.outcome) << c.answer.substr(0, 80);
        if (c.outcome == AddAccountOutcome::SignedIn) {
            EXPECT_EQ(result.profile.ssid, "tok-1");
            EXPECT_EQ(result.profile.accountName, "amy");
        } else {
            EXPECT_EQ(result.profile, UserProfile());
        }
    }
}

// An account already saved is appended to both lists again, before the four keys are written.
TEST(AddAccountRulesTest, AddedAccountIsAppendedEvenWhenSaved) {
    testsupport::ConfigTestEnv env;
    ASSERT_TRUE(app::AppendSavedAccount("amy", "tok-0"));
    SaveAddedAccount("amy", "tok-1", false, true);
    const app::SavedAccountLists lists = app::ReadSavedAccountLists();
    EXPECT_EQ(lists.names, (Names{"amy", "amy"}));
    EXPECT_EQ(lists.tokens, (Names{"tok-0", "tok-1"}));
    EXPECT_EQ(app::ReadConfigString(app::kUserInfoSection, app::kCurrentUserKey), "amy");
    EXPECT_EQ(app::ReadConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey), "tok-1");
    EXPECT_EQ(app::ReadConfigFlag(app::kUserInfoSection, app::kAutoLoginKey), 0);
    EXPECT_EQ(app::ReadConfigFlag(app::kUserInfoSection, app::kRememberPasswordKey), 1);
    EXPECT_EQ(env.ReadConfigFile().find("tok-1"), std::string::npos);  // stored form only
}

// The five keys go in one replacement of the file: a value the file cannot hold leaves all of
// them, and the lists, as they were.
TEST(AddAccountRulesTest, AddedAccountIsWrittenAllOrNothing) {
    testsupport::ConfigTestEnv env;
    const std::string before = "[UserInfo]\r\ncurrentUser=kim\r\nautoLogin=0\r\n";
    for (const std::string name : {"line\nbreak", "carriage\rreturn"}) {
        env.WriteConfigFile(before);
        EXPECT_FALSE(SaveAddedAccount(name, "tok-1", true, true));
        EXPECT_EQ(env.ReadConfigFile(), before);
    }
    EXPECT_TRUE(SaveAddedAccount("amy", "tok-1", true, false));
    EXPECT_EQ(app::ReadSavedAccountLists().names, Names{"amy"});
    EXPECT_EQ(app::ReadConfigString(app::kUserInfoSection, app::kCurrentUserKey), "amy");
    EXPECT_EQ(app::ReadConfigFlag(app::kUserInfoSection, app::kAutoLoginKey), 1);
}

// The window's sign-in adds a new name first; the dialog then appends it once more. A name the
// map holds keeps its old token for this run.
TEST(AddAccountRulesTest, InMemoryListsGrowAndTheMapNeverReplaces) {
    testsupport::ConfigTestEnv env;
    session::AccountSession accounts;
    accounts.LoadSavedAccounts();  // just the empty current entry

    accounts.SetCurrentUser("amy");
    accounts.RecordSignIn("tok-1");
    accounts.AddSavedAccount("amy", "tok-1");
    accounts.SetCurrentUser("amy");
    accounts.RecordSignIn("tok-2");
    accounts.AddSavedAccount("amy", "tok-2");

    EXPECT_EQ(accounts.savedNames(), (Names{"", "amy", "amy", "amy"}));
    EXPECT_EQ(accounts.savedTokens(), (Names{"", "tok-1", "tok-1", "tok-2"}));
    EXPECT_EQ(accounts.GetSavedSession("amy"), "tok-1");
}

}  // namespace
