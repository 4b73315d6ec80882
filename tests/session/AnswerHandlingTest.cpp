// What the launcher does with portal answers, in-process against a fake portal client: odd ones
// keep it running and count as failures at every reader; a sign-in takes only a whole profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "api/Answer.h"
#include "api/PageTable.h"
#include "session/LoginAttempt.h"
#include "session/PrivilegeIcons.h"
#include "session/SignInWork.h"
#include "tests/support/ConfigTestEnv.h"
#include "tests/support/FakePortalClient.h"

namespace {

using namespace session;

const std::string kProfile =
    R"({"coin":"12","nick_name":"n","helper_level":"3","sign_num":"1","ssid":"new-token",)"
    R"("level_experience":100,"next_level_experience":300,"integral":"5","experience":"150",)"
    R"("face_logo":"f"})";

UserProfile OldProfile() {
    UserProfile old;
    old.coin = "old-coin";
    old.helper_level = "3";
    old.ssid = "old-token";
    old.answerText = "old-answer";
    return old;
}

// The profile as a failed reading leaves it: only the answer text may have changed.
bool OnlyAnswerTextChanged(const UserProfile& profile) {
    UserProfile expected = OldProfile();
    expected.answerText = profile.answerText;
    return profile == expected;
}

std::string Nested(int depth) {
    return R"({"error":"0","res":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// A whole success past the reader's size bound.
std::string Oversized() {
    return R"({"error":"0","res":{"coin":"1","nick_name":")" +
           std::string(api::kMaxAnswerBytes, 'x') + R"(","find_pwd":"http://a/"}})";
}

struct Body {
    const char* what;
    std::string text;
};

const Body kOddBodies[] = {
    {"empty", ""},
    {"not JSON", "<html>502 Bad Gateway</html>"},
    {"an error of the wrong type", R"({"error":[0],"code":"","res":)" + kProfile + "}"},
    {"members of the wrong type",
     R"({"error":"0","code":"","res":{"coin":{},"find_pwd":{"a":1},"ssid":["t"]}})"},
    {"res a list", R"({"error":"0","code":"","res":[)" + kProfile + "]}"},
    {"res a text", R"({"error":"0","code":"","res":"http://a/"})"},
    {"nested 100 000 deep", Nested(100000)},
    {"several MB", Oversized()},
};

// One reader of portal answers: runs it against the fake and says whether it took the answer.
// A reader of a list brings its own whole answer.
struct Reader {
    const char* what;
    const char* action;
    std::function<bool(testsupport::FakePortalClient&)> run;
    const char* whole = nullptr;
};

std::vector<std::string> PageTable() {
    std::vector<std::string> addresses;
    for (int type = URL_FIND_PWD; type <= URL_BBS; ++type) {
        addresses.push_back(api::StoredPageAddress(static_cast<URL_TYPE>(type)));
    }
    return addresses;
}

const Reader kReaders[] = {
    {"configuration", "user.getConfig",
     [](testsupport::FakePortalClient& portal) {
         const std::vector<std::string> before = PageTable();
         portal.InitURL();
         return PageTable() != before;
     }},
    {"typed sign-in", "user.login",
     [](testsupport::FakePortalClient& portal) {
         account::LoginAttempt attempt;
         attempt.name = "player";
         attempt.password = account::SecretText("password");
         return account::DoLogin(attempt, portal).ok;
     }},
    {"automatic sign-in", "user.login",
     [](testsupport::FakePortalClient& portal) {
         const SignInOutcome outcome =
             AutoSignInWork({"player", "old-token", true}, OldProfile(), portal);
         return outcome.signedIn || outcome.profile != OldProfile();
     }},
    {"switch", "user.login",
     [](testsupport::FakePortalClient& portal) {
         const SignInOutcome outcome = SwitchAccountWork({"other", "saved"}, OldProfile(), portal);
         return outcome.signedIn || outcome.profile != OldProfile();
     }},
    {"user info", "user.info",
     [](testsupport::FakePortalClient& portal) {
         const std::optional<UserProfile> refreshed = FetchUserInfo(OldProfile(), portal);
         return refreshed && !OnlyAnswerTextChanged(*refreshed);
     }},
    {"privilege icons", "user.getPrivileIco",
     [](testsupport::FakePortalClient& portal) {
         std::string answer;
         portal.GetPrivileIco("token", answer);
         const std::optional<std::vector<PrivilegeEntry>> entries = ReadPrivilegeList(answer);
         return entries &&
                std::any_of(entries->begin(), entries->end(),
                            [](const PrivilegeEntry& entry) { return !entry.url.empty(); });
     },
     R"({"error":"0","res":[{"img":"http://a/i.png","url":"http://a/page"}]})"},
};

TEST(OddAnswers, EveryReaderTreatsThemAsAFailedAnswer) {
    testsupport::ConfigTestEnv env;
    for (const Reader& reader : kReaders) {
        for (const Body& body : kOddBodies) {
            testsupport::FakePortalClient portal;
            portal.SetAnswer(reader.action, body.text);
            EXPECT_FALSE(reader.run(portal)) << reader.what << ": " << body.what;
            EXPECT_EQ(portal.Calls().size(), 1u) << reader.what << ": " << body.what;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(env.configFile())) << "nothing is written";
}

// The same readers take a whole answer, so the table above fails for the right reason.
TEST(OddAnswers, EveryReaderTakesAWholeAnswer) {
    const std::string whole = R"({"error":"0","code":"","res":)" +
                              kProfile.substr(0, kProfile.size() - 1) +
                              R"(,"find_pwd":"http://a/find"}})";
    for (const Reader& reader : kReaders) {
        testsupport::FakePortalClient portal;
        portal.SetAnswer(reader.action, reader.whole != nullptr ? reader.whole : whole);
        EXPECT_TRUE(reader.run(portal)) << reader.what;
    }
    EXPECT_EQ(api::StoredPageAddress(URL_FIND_PWD), "http://a/find");
}

// A sign-in needs both a success and a profile that reads whole; otherwise nothing changes.
TEST(SignInAnswers, ASignInTakesOnlyAWholeProfile) {
    struct Case {
        const char* what;
        std::string body;
        bool signedIn;
    };
    const Case cases[] = {
        {"a whole profile", R"({"error":"0","res":)" + kProfile + "}", true},
        // "error" reads as 0 for the verdict, but the profile reader wants it as text.
        {"a numeric error", R"({"error":0,"res":)" + kProfile + "}", false},
        {"a mistyped level", R"({"error":"0","res":{"coin":"9","helper_level":7}})", false},
    };
    for (const Case& c : cases) {
        testsupport::FakePortalClient portal;
        portal.SetAnswer("user.login", c.body);
        const SignInOutcome automatic =
            AutoSignInWork({"player", "old-token", true}, OldProfile(), portal);
        const SignInOutcome switched = SwitchAccountWork({"other", "saved"}, OldProfile(), portal);
        for (const SignInOutcome& outcome : {automatic, switched}) {
            EXPECT_EQ(outcome.signedIn, c.signedIn) << c.what;
            if (c.signedIn) {
                EXPECT_EQ(outcome.profile.ssid, "new-token") << c.what;
                EXPECT_EQ(outcome.profile.answerText, c.body) << c.what;
            } else {
                EXPECT_EQ(outcome.profile, OldProfile()) << c.what;
            }
        }
    }
}

TEST(SignInAnswers, ARefreshKeepsWhatItReadBeforeAFaultAndTheAnswer) {
    const std::string body = R"({"error":"0","res":{"coin":"1","nick_name":"n","helper_level":2}})";
    testsupport::FakePortalClient portal;
    portal.SetAnswer("user.info", body);
    const std::optional<UserProfile> refreshed = FetchUserInfo(OldProfile(), portal);
    ASSERT_TRUE(refreshed.has_value());
    UserProfile expected = OldProfile();
    expected.coin = "1";
    expected.nick_name = "n";
    expected.answerText = body;
    EXPECT_EQ(*refreshed, expected);
    ASSERT_EQ(portal.Calls().size(), 1u);
    EXPECT_EQ(portal.Calls()[0].fields, std::vector<std::string>{"old-token"});
}

}  // namespace
