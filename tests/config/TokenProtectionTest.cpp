/*
 * Checks that tokens in Orvix.ini are protected by a key file, and what becomes of them when that
 * key is missing, damaged or unreadable. The tests store a token through the config functions,
 * alter the key file or its folder, then read the same entry back. Where the key no longer opens
 * the stored text, that text itself comes back as the token. The last test leaves Orvix.ini out
 * and asks the protector directly which blobs it opens.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "config/ConfigFile.h"
#include "platform/TokenProtector.h"
#include "tests/support/ConfigTestEnv.h"

namespace {

using namespace app;

class TokenProtectionTest : public ::testing::Test {
protected:
    // Drops the file type bits of st_mode, so the result compares with plain modes such as 0600. A
    // failed stat is reported and gives 0, as info starts zeroed.
    mode_t ModeOf(const std::filesystem::path& path) {
        struct stat info {};
        EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
        return info.st_mode & 0777;
    }

    // Stores a token in Orvix.ini and gives its stored form.
    std::string StoreToken(const std::string& token) {
        // The second call reads the entry raw, without opening it, so a test can write the same
        // text back later.
        EXPECT_TRUE(WriteConfigToken(kUserInfoSection, kCurrentUserTokenKey, token));
        return ReadConfigText(kUserInfoSection, kCurrentUserTokenKey);
    }

    std::string ReadToken() { return ReadConfigToken(kUserInfoSection, kCurrentUserTokenKey); }

    testsupport::ConfigTestEnv env;
};

TEST_F(TokenProtectionTest, TheKeyIsPrivateToTheUser) {
    const std::filesystem::path key = env.keyFile();
    const std::filesystem::path parent = env.root() / "config";
    // The folder does not exist yet, so the modes checked below are those that storing the token
    // gave it.
    EXPECT_FALSE(std::filesystem::exists(parent));
    StoreToken("t");
    EXPECT_EQ(std::filesystem::file_size(key), 32u);
    EXPECT_EQ(ModeOf(key), 0600u);
    EXPECT_EQ(ModeOf(key.parent_path()), 0700u);
    EXPECT_EQ(ModeOf(parent), 0700u);
}

TEST_F(TokenProtectionTest, WithoutTheKeyStoredTokensAreTakenUnchanged) {
    const std::string stored = StoreToken("secret");
    std::filesystem::remove(env.keyFile());
    EXPECT_EQ(ReadToken(), stored);
    EXPECT_FALSE(std::filesystem::exists(env.keyFile()));  // reading makes no key
}

TEST_F(TokenProtectionTest, ADamagedKeyIsReplacedForNewTokens) {
    const std::string old = StoreToken("old-secret");
    const char* damages[] = {"short", ""};
    for (const char* damage : damages) {
        std::ofstream(env.keyFile(), std::ios::binary | std::ios::trunc) << damage;
        // From the second round on, the entry holds the stored form of "new-secret", so the old
        // one is put back first.
        ASSERT_TRUE(WriteConfigString(kUserInfoSection, kCurrentUserTokenKey, old));
        EXPECT_EQ(ReadToken(), old) << "with key \"" << damage << "\"";
        StoreToken("new-secret");
        EXPECT_EQ(ReadToken(), "new-secret");
        EXPECT_EQ(std::filesystem::file_size(env.keyFile()), 32u);
        EXPECT_EQ(ModeOf(env.keyFile()), 0600u);
    }
}

// A key file that cannot be opened (here a link, which the key is never read through) is not a
// missing one: it is kept, and the tokens it protects open again once it can be read.
TEST_F(TokenProtectionTest, AKeyThatCannotBeReadIsKept) {
    const std::string old = StoreToken("old-secret");
    // The key stays whole and merely moves, so following the link would open the old token.
    const std::filesystem::path moved = env.root() / "key-elsewhere";
    std::filesystem::rename(env.keyFile(), moved);
    std::filesystem::create_symlink(moved, env.keyFile());

    EXPECT_EQ(ReadToken(), old) << "taken as plain text for this run";
    StoreToken("new-secret");
    EXPECT_EQ(ReadToken(), "new-secret");
    EXPECT_TRUE(std::filesystem::is_symlink(env.keyFile()));
    EXPECT_EQ(std::filesystem::file_size(moved), 32u);

    // This removes the link, not the file it leads to, which then returns to its old place.
    std::filesystem::remove(env.keyFile());
    std::filesystem::rename(moved, env.keyFile());
    ASSERT_TRUE(WriteConfigString(kUserInfoSection, kCurrentUserTokenKey, old));
    EXPECT_EQ(ReadToken(), "old-secret");
}

TEST_F(TokenProtectionTest, AKeyFolderThatCannotBeMadeStillKeepsTokensOutOfTheFile) {
    // A plain file in the middle of the path makes creating a folder below it fail, even for root.
    std::ofstream(env.root() / "not-a-folder") << "x";
    env.SetConfigHome(env.root() / "not-a-folder" / "config");
    const std::string stored = StoreToken("secret");
    EXPECT_EQ(stored.find("secret"), std::string::npos);
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(ReadToken(), "secret");  // for the rest of this run
}

TEST_F(TokenProtectionTest, BlobsOfAnotherShapeOrKeyDoNotOpen) {
    const auto protector = platform::MakeKeyFileProtector([&] { return env.keyFile(); });
    const auto blob = protector->Protect("secret");
    ASSERT_TRUE(blob.has_value());
    EXPECT_EQ(protector->Unprotect(*blob), "secret");

    platform::Blob retagged = *blob;
    // The length stays the same, so only the changed tag can cause the refusal.
    retagged[1] = '2';  // another version of the scheme
    EXPECT_EQ(protector->Unprotect(retagged), std::nullopt);
    platform::Blob cut(blob->begin(), blob->end() - 1);
    EXPECT_EQ(protector->Unprotect(cut), std::nullopt);
    EXPECT_EQ(protector->Unprotect(platform::Blob{}), std::nullopt);

    // Uses a key file of its own, so its blob has the right shape but another key.
    const auto stranger =
        platform::MakeKeyFileProtector([&] { return env.root() / "other" / "key"; });
    const auto foreign = stranger->Protect("secret");
    ASSERT_TRUE(foreign.has_value());
    EXPECT_EQ(protector->Unprotect(*foreign), std::nullopt);
}

}  // namespace
