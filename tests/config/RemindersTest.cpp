#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConfigFile.h"
#include "config/Reminders.h"
#include "tests/support/ConfigTestEnv.h"

namespace {

using namespace app;

class RemindersTest : public ::testing::Test {
protected:
    testsupport::ConfigTestEnv env;
};

TEST_F(RemindersTest, MembershipTakesWholeIdsAndSkipsEmptyPieces) {
    env.WriteConfigFile("[UserInfo]\nRemindServerID=abc,,12,\n");
    EXPECT_EQ(SplitReminderIds(ReadStoredReminders()), (std::vector<std::string>{"abc", "12"}));
    EXPECT_TRUE(IsServerReminded("abc"));
    EXPECT_TRUE(IsServerReminded("12"));
    EXPECT_FALSE(IsServerReminded("1"));    // the beginning of a stored id
    EXPECT_FALSE(IsServerReminded("ABC"));  // letter case counts
    EXPECT_FALSE(IsServerReminded(""));
}

TEST_F(RemindersTest, AValueLongerThanAStringReadIsReadWhole) {
    std::vector<std::string> ids;
    for (int i = 0; i < 60; ++i) {
        ids.push_back("server-" + std::to_string(1000 + i));  // all of one width
    }
    ASSERT_TRUE(WriteStoredReminders(ids));
    const std::string stored = ReadStoredReminders();
    EXPECT_GT(stored.size(), 300u);
    EXPECT_EQ(SplitReminderIds(stored), ids);
    EXPECT_TRUE(IsServerReminded("server-1059"));
    // The cut read ends inside an id; that beginning of an id must not count as reminded.
    const std::string cut = ReadConfigString(kUserInfoSection, kRemindServersKey);
    const std::string cutPiece = SplitReminderIds(cut).back();
    ASSERT_LT(cutPiece.size(), ids.front().size());
    EXPECT_FALSE(IsServerReminded(cutPiece));
}

TEST_F(RemindersTest, IdsThatWouldBreakTheListAreLeftOut) {
    ASSERT_TRUE(WriteStoredReminders({"a", "b,c", "line\nbreak", "tab\tid", "", "\x7f", "d"}));
    EXPECT_EQ(ReadStoredReminders(), "a,d");
    ASSERT_TRUE(WriteStoredReminders({}));
    EXPECT_NE(env.ReadConfigFile().find("RemindServerID=\n"), std::string::npos);
}

// Blanks at either end of the stored list and quotes around it are what the INI reader takes
// off a value; ids that make the list look so come back as they were at the next start.
TEST_F(RemindersTest, IdsTheReaderWouldChangeComeBackWhole) {
    const std::vector<std::vector<std::string>> lists = {
        {" lead"},      {"trail "},      {" both "},
        {"\"quoted\""}, {"'single'"},    {"\"open", "close\""},
        {"'a", "b'"},   {" "},           {"\"", "\""},
        {"x", " y "},   {"\"\"\"", "z"}, {"plain", "ids"},
    };
    for (const auto& ids : lists) {
        ASSERT_TRUE(WriteStoredReminders(ids));
        EXPECT_EQ(SplitReminderIds(ReadStoredReminders()), ids) << env.ReadConfigFile();
        for (const std::string& id : ids) {
            EXPECT_TRUE(IsServerReminded(id)) << "[" << id << "]";
        }
    }
    ASSERT_TRUE(WriteStoredReminders({"plain", "ids"}));
    EXPECT_NE(env.ReadConfigFile().find("RemindServerID=plain,ids\n"), std::string::npos)
        << "a list the reader keeps as it is is written as it is";
}

}  // namespace
