/*
 * Exercises reading and writing the launcher's config file, from single values to protected tokens
 * and the lists of saved accounts. Each case works on a file in a folder of its own, and many
 * compare the file's raw text as well as the value read back. A write reads the whole file,
 * changes the keys concerned and replaces it, so the cases also watch what a write must leave
 * alone. Names and tokens are kept as two separate lists joined only by position, which is why
 * whatever would put them out of step is refused.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "config/ConfigFile.h"
#include "config/SavedAccounts.h"
#include "tests/support/ConfigTestEnv.h"

namespace {

using namespace app;

class ConfigFileTest : public ::testing::Test {
protected:
    testsupport::ConfigTestEnv env;
};

// Reading must not create the file. The lists are not empty even so: the current user stands first
// in them, here with an empty name and an empty token, and that pair is the one map entry.
TEST_F(ConfigFileTest, WithoutAFileEveryReadGivesItsDefault) {
    EXPECT_EQ(ReadConfigString(kUserInfoSection, kCurrentUserKey), "");
    EXPECT_EQ(ReadConfigToken(kUserInfoSection, kCurrentUserTokenKey), "");
    EXPECT_EQ(ReadConfigFlag(kUserInfoSection, kAutoLoginKey), 0);
    EXPECT_EQ(ReadConfigFlag(kVersionSection, kUpdateKey), 0);
    const SavedAccounts saved = ReadSavedAccounts();
    EXPECT_EQ(saved.savedNames, std::vector<std::string>{""});
    EXPECT_EQ(saved.savedTokens, std::vector<std::string>{""});
    EXPECT_EQ(saved.tokenByName.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(env.configFile()));
}

// Leading blanks and a sign are accepted and reading stops at the first other character, so " 7
// days" gives 7 and "x" gives 0. A number too large for an int is held at INT_MAX.
TEST_F(ConfigFileTest, FlagsReadAsAtoiDoes) {
    struct Case {
        const char* stored;
        int value;
    };
    const Case cases[] = {{"5", 5},
                          {"-1", -1},
                          {"x", 0},
                          {" 7 days", 7},
                          {"", 0},
                          {"+3", 3},
                          {"99999999999", INT_MAX}};
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteConfigString(kUserInfoSection, kAutoLoginKey, c.stored));
        EXPECT_EQ(ReadConfigFlag(kUserInfoSection, kAutoLoginKey), c.value) << c.stored;
    }
    ASSERT_TRUE(WriteConfigFlag(kUserInfoSection, kRememberPasswordKey, true));
    EXPECT_EQ(ReadConfigString(kUserInfoSection, kRememberPasswordKey), "1");
    ASSERT_TRUE(WriteConfigFlag(kUserInfoSection, kRememberPasswordKey, false));
    EXPECT_EQ(ReadConfigString(kUserInfoSection, kRememberPasswordKey), "0");
}

TEST_F(ConfigFileTest, AWriteLeavesTheRestOfAHandWrittenFileAlone) {
    // Odd on purpose: blanks around the section, the key in another case, quotes around the value
    // and autoLogin twice. Only the first autoLogin changes, from 1 to 0; the second keeps its 7.
    const std::string before =
        "; kept\n  [userinfo]  \nCurrentUser = \"alice\"\nautoLogin=1\nautoLogin=7\n[Other]\nx=1\n";
    env.WriteConfigFile(before);
    ASSERT_TRUE(WriteConfigFlag(kUserInfoSection, kAutoLoginKey, false));
    EXPECT_EQ(env.ReadConfigFile(),
              "; kept\n  [userinfo]  \nCurrentUser = \"alice\"\nautoLogin=0\nautoLogin=7\n"
              "[Other]\nx=1\n");
    EXPECT_EQ(ReadConfigString(kUserInfoSection, kCurrentUserKey), "alice");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(env.workDir()), {}), 1);
}

TEST_F(ConfigFileTest, ValuesThatWouldSpanLinesAreRefused) {
    EXPECT_FALSE(WriteConfigString(kUserInfoSection, kCurrentUserKey, "eve\nautoLogin=1"));
    // Had the line break been let through, the text after it would have become a setting of its
    // own and this would read 1.
    EXPECT_EQ(ReadConfigFlag(kUserInfoSection, kAutoLoginKey), 0);
    EXPECT_FALSE(std::filesystem::exists(env.configFile()));
}

// Keys written together land in one replacement, or none of them does.
TEST_F(ConfigFileTest, KeysWrittenTogetherLandTogether) {
    env.WriteConfigFile("[userinfo]\nautoLogin=1\n");
    ASSERT_TRUE(
        WriteConfigStrings(kUserInfoSection, {{kCurrentUserKey, "alice"}, {kAutoLoginKey, "0"}}));
    // A key that exists is changed where it stands, and a new one goes after the section's last
    // line.
    EXPECT_EQ(env.ReadConfigFile(), "[userinfo]\nautoLogin=0\ncurrentUser=alice\n");

    // The second value holds a line break, so the first is not written either: alice stays, not
    // bob.
    EXPECT_FALSE(WriteConfigStrings(kUserInfoSection,
                                    {{kCurrentUserKey, "bob"}, {kAutoLoginKey, "1\nx=1"}}));
    EXPECT_EQ(env.ReadConfigFile(), "[userinfo]\nautoLogin=0\ncurrentUser=alice\n");
}

TEST_F(ConfigFileTest, AFileThatCannotBeReadIsNotOverwritten) {
    // A directory under the file's name makes reading fail. That must not be treated like a
    // missing file, which a write would simply create.
    std::filesystem::create_directory(env.configFile());
    EXPECT_FALSE(WriteConfigString(kUserInfoSection, kCurrentUserKey, "alice"));
    EXPECT_TRUE(std::filesystem::is_directory(env.configFile()));
}

// ReadConfigString cuts at 259 bytes, while ReadConfigText returns the value whole.
TEST_F(ConfigFileTest, StringReadsStopAt259BytesOnACharacterBoundary) {
    const std::string ascii(300, 'a');
    ASSERT_TRUE(WriteConfigString(kUserInfoSection, kCurrentUserKey, ascii));
    EXPECT_EQ(ReadConfigString(kUserInfoSection, kCurrentUserKey), ascii.substr(0, 259));
    EXPECT_EQ(ReadConfigText(kUserInfoSection, kCurrentUserKey), ascii);

    // 258 letters and a character of three bytes make 261. The 259th byte would be the first of
    // that character, so the cut moves back to 258.
    const std::string split = std::string(258, 'a') + "\xE5\xBC\xA0";  // the cut falls inside 张
    ASSERT_TRUE(WriteConfigString(kUserInfoSection, kCurrentUserKey, split));
    EXPECT_EQ(ReadConfigString(kUserInfoSection, kCurrentUserKey), std::string(258, 'a'));
}

// The token is written in both places that hold one, as the current user's and in the saved list,
// before the file is searched for it.
TEST_F(ConfigFileTest, TokensNeverStandInTheClearAndComeBack) {
    const std::string token = "7f3c9a0e5b1d4c8a9e2f6b3d1a0c5e7f";
    ASSERT_TRUE(WriteConfigToken(kUserInfoSection, kCurrentUserTokenKey, token));
    ASSERT_TRUE(AppendSavedAccount("alice", token));
    const std::string file = env.ReadConfigFile();
    EXPECT_EQ(file.find(token), std::string::npos) << file;
    const std::string stored = ReadConfigText(kUserInfoSection, kCurrentUserTokenKey);
    // A protected token is made of lower-case hex digits alone, so it can never contain the comma
    // that separates the list or a line break.
    EXPECT_EQ(stored.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(ReadConfigToken(kUserInfoSection, kCurrentUserTokenKey), token);
    // These lists hold the saved accounts only, without the current user that ReadSavedAccounts
    // puts in front.
    EXPECT_EQ(ReadSavedAccountLists().tokens, std::vector<std::string>{token});

    // Upper-case digits read as well.
    std::string upper = stored;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    ASSERT_TRUE(WriteConfigString(kUserInfoSection, kCurrentUserTokenKey, upper));
    EXPECT_EQ(ReadConfigToken(kUserInfoSection, kCurrentUserTokenKey), token);
}

TEST_F(ConfigFileTest, AValueThatDoesNotUnprotectIsTakenUnchanged) {
    // The first two cannot be hex pairs. The others can, and still come back exactly as written,
    // upper case included, since they are no protected values.
    const char* plain[] = {"plain-token", "abc", "deadbeef", "DEADBEEF00", "76310000"};
    for (const char* value : plain) {
        ASSERT_TRUE(WriteConfigString(kUserInfoSection, kCurrentUserTokenKey, value));
        EXPECT_EQ(ReadConfigToken(kUserInfoSection, kCurrentUserTokenKey), value);
    }
    // A protected value with one digit changed does not authenticate.
    ASSERT_TRUE(WriteConfigToken(kUserInfoSection, kCurrentUserTokenKey, "secret"));
    std::string stored = ReadConfigText(kUserInfoSection, kCurrentUserTokenKey);
    // Swaps the last digit for a different one, so length and alphabet stay valid and only the
    // authentication can reject it. The stored text then comes back, not "secret".
    stored.back() = stored.back() == '0' ? '1' : '0';
    ASSERT_TRUE(WriteConfigString(kUserInfoSection, kCurrentUserTokenKey, stored));
    EXPECT_EQ(ReadConfigToken(kUserInfoSection, kCurrentUserTokenKey), stored);
}

// Appending does not look for repeats: alice is listed twice with t1 and t3, and which one counts
// is settled when the lists are paired.
TEST_F(ConfigFileTest, AppendingStartsWithoutASeparatorAndOnlyGrows) {
    ASSERT_TRUE(AppendSavedAccount("alice", "t1"));
    EXPECT_EQ(ReadConfigText(kUserInfoSection, kSavedNamesKey), "alice");
    EXPECT_EQ(ReadConfigText(kUserInfoSection, kSavedTokensKey).find(','), std::string::npos);
    ASSERT_TRUE(AppendSavedAccount("bob", "t2"));
    ASSERT_TRUE(AppendSavedAccount("alice", "t3"));  // no check for repeats here
    EXPECT_EQ(ReadConfigText(kUserInfoSection, kSavedNamesKey), "alice,bob,alice");
    EXPECT_EQ(ReadSavedAccountLists().tokens, (std::vector<std::string>{"t1", "t2", "t3"}));

    // A name that would put the lists out of step is refused and changes nothing.
    const std::string before = env.ReadConfigFile();
    // An empty name would leave t4 without a partner, "carol,dave" would count as two names for
    // one token, and a line break would end the list early.
    EXPECT_FALSE(AppendSavedAccount("", "t4"));
    EXPECT_FALSE(AppendSavedAccount("carol,dave", "t4"));
    EXPECT_FALSE(AppendSavedAccount("eve\n[Version]", "t4"));
    EXPECT_EQ(env.ReadConfigFile(), before);
}

TEST_F(ConfigFileTest, SavedListsAreReadWholeBeyond259Bytes) {
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) {
        names.push_back("player-number-" + std::to_string(i));
        ASSERT_TRUE(AppendSavedAccount(names.back(), "token-" + std::to_string(i)));
    }
    // The names take 10 * 15 + 20 * 16 = 470 bytes, and the 29 commas make 499. A read cut at 259
    // would lose the later accounts, so the last one is looked up below.
    ASSERT_GT(ReadConfigText(kUserInfoSection, kSavedNamesKey).size(), 259u);
    const SavedAccounts saved = ReadSavedAccounts();
    ASSERT_EQ(saved.tokenByName.size(), 31u);  // the 30 accounts and the empty current user
    EXPECT_EQ(saved.tokenByName.at("player-number-29"), "token-29");
}

// Empty pieces are left out before pairing, so "alice,,bob" and "t1,t2" still match. If the counts
// then differ, no saved account is paired and only the current user remains. Where a name repeats
// the first token stays, and the current user comes before the whole list: cur keeps tc, not t1.
TEST_F(ConfigFileTest, SavedAccountsPairByPosition) {
    using Map = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        const char* names;
        const char* tokens;  // plain tokens read back unchanged
        Map expected;
    };
    const Case cases[] = {
        {"empty piece skipped",
         "alice,,bob",
         "t1,t2",
         {{"cur", "tc"}, {"alice", "t1"}, {"bob", "t2"}}},
        {"separators at the ends",
         ",alice,bob,",
         "t1,,t2",
         {{"cur", "tc"}, {"alice", "t1"}, {"bob", "t2"}}},
        {"mismatched counts", "alice,bob", "t1", {{"cur", "tc"}}},
        {"first occurrence wins",
         "alice,bob,alice",
         "t1,t2,t3",
         {{"cur", "tc"}, {"alice", "t1"}, {"bob", "t2"}}},
        {"current user first", "cur,bob", "t1,t2", {{"cur", "tc"}, {"bob", "t2"}}},
    };
    for (const Case& c : cases) {
        // The raw strings are written directly because AppendSavedAccount would refuse some of
        // these lists.
        ASSERT_TRUE(WriteConfigString(kUserInfoSection, kCurrentUserKey, "cur"));
        ASSERT_TRUE(WriteConfigString(kUserInfoSection, kCurrentUserTokenKey, "tc"));
        ASSERT_TRUE(WriteConfigString(kUserInfoSection, kSavedNamesKey, c.names));
        ASSERT_TRUE(WriteConfigString(kUserInfoSection, kSavedTokensKey, c.tokens));
        const SavedAccounts saved = ReadSavedAccounts();
        EXPECT_EQ(saved.tokenByName, c.expected) << c.name;
        // The pieces stay in the lists even when they do not pair.
        EXPECT_EQ(saved.savedNames.front(), "cur") << c.name;
        // The extra one is the current user at the front. With mismatched counts that makes three
        // names but two tokens.
        EXPECT_EQ(saved.savedNames.size(), 1 + SplitSavedList(c.names).size()) << c.name;
        EXPECT_EQ(saved.savedTokens.size(), 1 + SplitSavedList(c.tokens).size()) << c.name;
    }
}

// A write replaces the whole file, so two writers starting from the same text would undo each
// other's change unless reading and replacing happen as one step.
TEST_F(ConfigFileTest, ConcurrentWritersLoseNothing) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 25;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, since the loop goes on changing it while the
        // threads run.
        writers.emplace_back([t] {
            for (int i = 0; i < kRounds; ++i) {
                // Each thread has a key of its own, so its final value must be that of its last
                // round, 24, whatever the others did meanwhile.
                WriteConfigString(kUserInfoSection, "key" + std::to_string(t), std::to_string(i));
                AppendSavedAccount("user" + std::to_string(t) + "-" + std::to_string(i), "tok");
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(ReadConfigString(kUserInfoSection, "key" + std::to_string(t)),
                  std::to_string(kRounds - 1));
    }
    const SavedAccountLists lists = ReadSavedAccountLists();
    // 4 threads with 25 rounds make 100 accounts. A smaller count means a lost append, and unequal
    // lists mean that a name and its token were not written together.
    EXPECT_EQ(lists.names.size(), static_cast<std::size_t>(kThreads * kRounds));
    EXPECT_EQ(lists.tokens.size(), lists.names.size());
}

}  // namespace
