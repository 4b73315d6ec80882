// The login dialog's decisions without its window: reading the portal's answer, opening from
// Orvix.ini, the account list, placement, and what a successful sign-in writes.
#include <gtest/gtest.h>

#include "config/ConfigFile.h"
#include "config/TokenText.h"
#include "session/LoginAttempt.h"
#include "session/LoginRules.h"
#include "tests/support/ConfigTestEnv.h"
#include "ui/account/DialogPlacement.h"

using namespace account;

namespace {

// A fragment, not a whole object: it starts at the "res" member and leaves out the outer braces,
// so a row can put its own members before it and close the object itself.
const std::string kProfile =
    R"("res":{"coin":"12","nick_name":"n","helper_level":"3","sign_num":"1","ssid":"tok",)"
    R"("level_experience":100,"next_level_experience":300,"integral":"5","experience":"150",)"
    R"("face_logo":"f"})";

struct AnswerCase {
    const char* label;
    std::string answer;
    // Handed to ReadLoginAnswer as the kind of attempt, and expected back unchanged in
    // sessionAttempt, for refused and unreadable answers too.
    bool session;
    bool ok;
    // Set in one row: the ssid_check_error code answers an attempt made with a saved session. The
    // same code after a password attempt is a plain refusal.
    bool tokenRejected;
};

TEST(LoginAnswer, ReadingTable) {
    const AnswerCase cases[] = {
        {"success", R"({"error":"0","code":"",)" + kProfile + "}", false, true, false},
        {"no error member", "{" + kProfile + "}", true, true, false},
        {"refused", R"({"error":"1","code":"login_error"})", false, false, false},
        {"error with a sign", R"({"error":"-2"})", false, false, false},
        {"error not a number", R"({"error":"x",)" + kProfile + "}", false, true, false},
        {"stale token", R"({"error":"1","code":"ssid_check_error"})", true, false, true},
        {"stale code on a password attempt", R"({"error":"1","code":"ssid_check_error"})", false,
         false, false},
        {"error of no text type", R"({"error":[0],)" + kProfile + "}", false, false, false},
        {"code of no text type", R"({"error":"0","code":{},)" + kProfile + "}", false, false,
         false},
        {"profile member of the wrong type", R"({"error":"0","res":{"coin":"1","ssid":[]}})", false,
         false, false},
        {"numeric zero error (the profile reader wants text)", R"({"error":0,)" + kProfile + "}",
         false, false, false},
        {"array at the top", R"([{"error":"0"}])", false, false, false},
        {"not JSON", "<html>", false, false, false},
        {"empty", "", true, false, false},
    };
    for (const AnswerCase& c : cases) {
        const LoginResult result = ReadLoginAnswer(c.answer, c.session);
        EXPECT_EQ(result.ok, c.ok) << c.label;
        EXPECT_EQ(result.tokenRejected, c.tokenRejected) << c.label;
        EXPECT_EQ(result.sessionAttempt, c.session) << c.label;
        // The profile is compared for successes alone; "tok" is the ssid inside kProfile.
        if (c.ok) {
            EXPECT_EQ(result.profile.ssid, "tok") << c.label;
        }
    }
}

// An empty saved token means there is no session to use. Once one is there, typing takes
// precedence, so the last check is false although savedToken is still "t".
TEST(LoginAnswer, SavedTokenUnlessThePlayerTyped) {
    LoginAttempt attempt;
    EXPECT_FALSE(UsesSavedSession(attempt));
    attempt.savedToken = "t";
    EXPECT_TRUE(UsesSavedSession(attempt));
    attempt.typedAtRequest = true;
    EXPECT_FALSE(UsesSavedSession(attempt));
}

TEST(LoginOpening, FromConfigTable) {
    struct Case {
        std::string user;
        int remember, autoLogin;
        std::string name;
        bool preset, rememberBox, autoBox;
    };
    // Remember 5 counts as on and -1 as off, so the test is for a positive value, not for
    // non-zero. A name is kept, and a password preset, when remember is on and the user is not
    // empty; the empty user still gets the remember box ticked.
    const Case cases[] = {
        {"ann", 1, 0, "ann", true, true, false},  {"ann", 5, 1, "ann", true, true, true},
        {"ann", 0, 1, "", false, false, true},  // the boxes are read independently
        {"ann", -1, -1, "", false, false, false}, {"", 1, 0, "", false, true, false},
    };
    for (const Case& c : cases) {
        const LoginOpening opening = OpeningFromConfig(c.user, c.remember, c.autoLogin);
        EXPECT_EQ(opening.name, c.name) << c.remember << c.autoLogin;
        EXPECT_EQ(opening.presetPassword, c.preset) << c.remember << c.autoLogin;
        EXPECT_EQ(opening.choices.rememberPassword, c.rememberBox);
        EXPECT_EQ(opening.choices.autoLogin, c.autoBox);
    }
}

// The first appearance decides the order, and names differing in letter case stay apart: of the
// two "b" and two "a" the later ones go, while "A" remains.
TEST(LoginOpening, AccountListSkipsEmptiesAndRepeats) {
    EXPECT_EQ(AccountListNames({"", "b", "a", "b", "", "A", "a"}),
              (std::vector<std::string>{"b", "a", "A"}));
    EXPECT_TRUE(AccountListNames({"", ""}).empty());
}

TEST(DialogPlacement, CentreTruncatesTowardZero) {
    // Across, the centre is (100 + 940) / 2 = 520, less half of 400 gives 320; down, (50 + 768) /
    // 2 = 409, less 150 gives 259.
    EXPECT_EQ(CentreOn(QRect(100, 50, 840, 718), QSize(400, 300)), QPoint(320, 259));
    EXPECT_EQ(CentreOn(QRect(0, 0, 841, 719), QSize(401, 301)), QPoint(220, 209));
    // (-100 + -99) / 2 is -99 truncated, not -100 as flooring would give.
    EXPECT_EQ(CentreOn(QRect(-100, -100, 1, 1), QSize(0, 0)), QPoint(-99, -99));
    EXPECT_EQ(TrimmedDialogSize(QSize(279, 195), 19, 17), QSize(400, 300));
}

TEST(SaveSignIn, WritesTheKeysAndAppendsOnlyNewAccounts) {
    testsupport::ConfigTestEnv env;
    SaveSignIn("ann", "tok1", false, true, false);
    SaveSignIn("bob", "tok2", true, true, false);
    SaveSignIn("ann", "tok3", false, false, true);
    const auto text = [](std::string_view key) {
        return app::ReadConfigText(app::kUserInfoSection, key);
    };
    EXPECT_EQ(text(app::kCurrentUserKey), "ann");
    EXPECT_EQ(app::ReadConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey), "tok3");
    // The raw text in the file differs from the token; ReadConfigToken turns it back into "tok3".
    EXPECT_NE(text(app::kCurrentUserTokenKey), "tok3");
    EXPECT_EQ(text(app::kAutoLoginKey), "0");
    EXPECT_EQ(text(app::kRememberPasswordKey), "0");
    // The name and token lists run in parallel. Signing in as "ann" again adds no second entry,
    // and her place in the list keeps "tok1" although the current token is now "tok3".
    EXPECT_EQ(text(app::kSavedNamesKey), "ann,bob");
    const std::string tokens = text(app::kSavedTokensKey);
    // Splitting at the first comma relies on the protected form of a token containing none.
    const std::size_t comma = tokens.find(',');
    ASSERT_NE(comma, std::string::npos);
    EXPECT_EQ(app::UnprotectToken(tokens.substr(0, comma)), "tok1");
    EXPECT_EQ(app::UnprotectToken(tokens.substr(comma + 1)), "tok2");
}

}  // namespace
