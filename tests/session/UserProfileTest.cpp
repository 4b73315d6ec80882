/*
 * Checks how ParseUserProfile writes a JSON answer into an existing profile and what it leaves
 * there when a reading fails. Each case starts from recognisable old values and edits a second
 * copy into the expected result, so comparing whole profiles shows which fields were kept, emptied
 * or replaced. The last test covers the third argument, which lets a complete reading save the
 * account name and ssid to the configuration.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "config/ConfigFile.h"
#include "config/SavedAccounts.h"
#include "session/UserProfile.h"
#include "tests/support/ConfigTestEnv.h"

namespace {

// No value here equals its counterpart in Res, so a kept field cannot pass for one that was read.
UserProfile OldProfile() {
    UserProfile p;
    p.accountName = "alice";
    p.coin = "old-coin";
    p.nick_name = "old-nick";
    p.helper_level = "old-level";
    p.sign_num = "old-sign";
    p.ssid = "old-ssid";
    p.level_experience = 7;
    p.next_level_experience = 8;
    p.integral = "old-integral";
    p.experience = "old-experience";
    p.answerText = "old-answer";
    p.face_logo = "old-face";
    return p;
}

// A full "res" object, with one member's JSON swapped when asked.
std::string Res(const std::string& member = "", const std::string& json = "") {
    std::string res = R"({"coin":"120","nick_name":"小明","helper_level":"3","sign_num":"5",)"
                      R"("ssid":"s-1","level_experience":100,"next_level_experience":200,)"
                      R"("integral":"40","experience":"150","face_logo":"http://img/a.png"})";
    if (!member.empty()) {
        const std::string key = "\"" + member + "\":";
        // Start of the member's value. The member must be present in the text, and the leading
        // quote in the key keeps "experience" from matching inside "level_experience".
        const std::size_t at = res.find(key) + key.size();
        // The old value ends at the next comma or brace, which works because no value in this text
        // contains either. For ssid, "s-1" with its quotes is what gets replaced.
        res.replace(at, res.find_first_of(",}", at) - at, json);
    }
    return res;
}

std::string Answer(const std::string& member = "", const std::string& json = "") {
    return R"({"error":"0","res":)" + Res(member, json) + "}";
}

// Leaves accountName and answerText alone, as neither comes from the "res" object.
void FillAll(UserProfile& p) {
    p.coin = "120";
    p.nick_name = "小明";
    p.helper_level = "3";
    p.sign_num = "5";
    p.ssid = "s-1";
    p.level_experience = 100;
    p.next_level_experience = 200;
    p.integral = "40";
    p.experience = "150";
    p.face_logo = "http://img/a.png";
}

// A successful answer without a "res" object resets the fields to their defaults instead of
// keeping old ones; only the account name and the raw answer survive.
void EmptyAll(UserProfile& p) {
    const std::string name = p.accountName;
    const std::string answer = p.answerText;
    p = UserProfile();
    p.accountName = name;
    p.answerText = answer;
}

TEST(UserProfileTest, ReadsAnswersByTheTypeRules) {
    struct Case {
        const char* name;
        std::string answer;
        bool result;
        std::function<void(UserProfile&)> change;  // applied to the old profile
    };
    // Unchanged apart from answerText, which the loop below sets for every case.
    const auto unchanged = [](UserProfile&) {};
    // Fields up to "level_experience" read, the rest kept.
    const auto stopsAtNextLevel = [](UserProfile& p) {
        // Copied before FillAll overwrites the fields that have to be put back.
        const UserProfile old = p;
        FillAll(p);
        p.next_level_experience = old.next_level_experience;
        p.integral = old.integral;
        p.experience = old.experience;
        p.face_logo = old.face_logo;
    };
    // An "error" of false is accepted while the number 0 is refused, and text without digits
    // counts as 0. A missing or null "res" is a success that empties the fields, but one of the
    // wrong type fails and changes none of them.
    const Case cases[] = {
        {"error \"0\", full res", Answer(), true, FillAll},
        {"no error member", R"({"res":)" + Res() + "}", true, FillAll},
        {"error \"1\"", R"({"error":"1","res":{"coin":"9"}})", false, unchanged},
        {"error as the number 0", R"({"error":0,"res":{"coin":"9"}})", false, unchanged},
        {"error as an object", R"({"error":{},"res":{"coin":"9"}})", false, unchanged},
        {"error of no digits reads as 0", R"({"error":"none"})", true, EmptyAll},
        {"error false reads as 0", R"({"error":false})", true, EmptyAll},
        {"error \" -0\"", R"({"error":" -0"})", true, EmptyAll},
        {"no res", R"({"error":"0"})", true, EmptyAll},
        {"null res", R"({"error":"0","res":null})", true, EmptyAll},
        {"null root", "null", true, EmptyAll},
        {"res a string", R"({"error":"0","res":"x"})", false, unchanged},
        {"root an array", R"([{"error":"0"}])", false, unchanged},
        {"empty answer", "", false, unchanged},
        {"not JSON", "<html>502</html>", false, unchanged},
        {"cut short", R"({"error":"0","res":{"coin":"1")", false, unchanged},
        {"nested too deep", std::string(100000, '['), false, unchanged},
        {"helper_level a number", Answer("helper_level", "3"), false,
         [](UserProfile& p) {
             // Fields are stored as they are read, with no rollback: coin and nick_name precede
             // the bad helper_level and keep their new values.
             p.coin = "120";
             p.nick_name = "小明";
         }},
        {"booleans as text and integers",
         R"({"res":{"coin":true,"nick_name":false,"level_experience":true,"next_level_experience":false}})",
         true,
         [](UserProfile& p) {
             // Members absent from "res" end up empty, so the old values go first and the few
             // given ones are set on top.
             EmptyAll(p);
             p.coin = "true";
             p.nick_name = "false";
             p.level_experience = 1;
         }},
        {"reals truncate toward zero",
         R"({"res":{"level_experience":-12.9,"next_level_experience":12.9}})", true,
         [](UserProfile& p) {
             EmptyAll(p);
             p.level_experience = -12;
             p.next_level_experience = 12;
         }},
        {"integer limits",
         R"({"res":{"level_experience":-2147483648,"next_level_experience":2147483647}})", true,
         [](UserProfile& p) {
             // Both ends of the int range are still accepted; the rows below go just past them,
             // and 2147483647.5 fails although truncation would bring it back in range.
             EmptyAll(p);
             p.level_experience = -2147483648;
             p.next_level_experience = 2147483647;
         }},
        {"unsigned out of range", Answer("next_level_experience", "2147483648"), false,
         stopsAtNextLevel},
        {"real out of range", Answer("next_level_experience", "2147483647.5"), false,
         stopsAtNextLevel},
        {"negative out of range", Answer("next_level_experience", "-2147483649"), false,
         stopsAtNextLevel},
        {"integer as text", Answer("next_level_experience", R"("200")"), false, stopsAtNextLevel},
        {"last member an array", Answer("face_logo", "[]"), false,
         [](UserProfile& p) {
             // Even a failure at the very last member returns false, with all the earlier fields
             // already replaced.
             FillAll(p);
             p.face_logo = "old-face";
         }},
    };
    for (const Case& c : cases) {
        UserProfile profile = OldProfile();
        UserProfile expected = OldProfile();
        // The raw answer is stored whatever the result, even when it is empty or not JSON.
        // EmptyAll carries it over, so it can be set before the change is applied.
        expected.answerText = c.answer;
        c.change(expected);
        EXPECT_EQ(ParseUserProfile(profile, c.answer, false), c.result) << c.name;
        EXPECT_EQ(profile, expected) << c.name;
    }
}

TEST(UserProfileTest, RemembersTheAccountOnlyAfterAFullReading) {
    // Created before the first call that passes true, since such a call may write the
    // configuration file.
    testsupport::ConfigTestEnv env;
    UserProfile profile;
    profile.accountName = "bob";
    // Fails at the last member, when accountName and ssid are both already filled in; still
    // nothing may be saved.
    EXPECT_FALSE(ParseUserProfile(profile, Answer("face_logo", "1"), true));
    EXPECT_FALSE(ParseUserProfile(profile, "", true));
    EXPECT_FALSE(std::filesystem::exists(env.configFile()));

    ASSERT_TRUE(ParseUserProfile(profile, Answer("ssid", R"("s-2")"), true));
    const app::SavedAccountLists lists = app::ReadSavedAccountLists();
    EXPECT_EQ(lists.names, std::vector<std::string>{"bob"});
    EXPECT_EQ(lists.tokens, std::vector<std::string>{"s-2"});

    // With false the new ssid is read into the profile, but the saved list must stay at one name.
    ASSERT_TRUE(ParseUserProfile(profile, Answer("ssid", R"("s-3")"), false));
    EXPECT_EQ(app::ReadSavedAccountLists().names.size(), 1u);
}

}  // namespace
