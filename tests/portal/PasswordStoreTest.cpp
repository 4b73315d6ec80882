#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "portal/AccountStore.h"
#include "portal/Secrets.h"

namespace portal {
namespace {

namespace fs = std::filesystem;

// Few iterations keep the tests quick; the count is stored with each hash anyway.
constexpr int kIterations = kMinPasswordIterations;

class PortalPasswordStore : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "portal-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::unique_ptr<AccountStore> OpenStore() {
        std::string error;
        auto store = AccountStore::Open(DbPath(), error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
    std::string DbPath() const { return (folder_ / "portal.db").string(); }

    // Creates the account and signs it in with its password, as user.login does.
    static std::optional<std::string> CreateAndSignIn(AccountStore& store, const std::string& name,
                                                      const std::string& password) {
        const auto record = HashPassword(password, kIterations);
        if (!record || store.Create(name, *record, {}) != CreateResult::Created) {
            return std::nullopt;
        }
        const auto found = store.FindForLogin(name);
        if (!found || !VerifyPassword(password, found->second)) {
            return std::nullopt;
        }
        return store.StartSession(found->first.id, 1700000000);
    }

    fs::path folder_;
};

TEST(PortalPasswordHash, VerifiesOnlyTheSamePassword) {
    const auto record = HashPassword("s3cret pass", kIterations);
    ASSERT_TRUE(record);
    EXPECT_TRUE(VerifyPassword("s3cret pass", *record));
    for (const char* other : {"s3cret pass ", "S3cret pass", "", "s3cret pas"}) {
        EXPECT_FALSE(VerifyPassword(other, *record)) << other;
    }
}

TEST(PortalPasswordHash, SaltsEveryHashAndStoresNoPlainText) {
    const auto first = HashPassword("same", kIterations);
    const auto second = HashPassword("same", kIterations);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->salt, second->salt);
    EXPECT_NE(first->hash, second->hash);
    EXPECT_EQ(first->hash.find("same"), std::string::npos);
    EXPECT_EQ(first->iterations, kIterations);
}

TEST(PortalPasswordHash, RefusesDamagedRecordsAndTooFewIterations) {
    auto record = HashPassword("pw", kIterations);
    ASSERT_TRUE(record);
    auto flipped = *record;
    flipped.hash[0] = static_cast<char>(flipped.hash[0] ^ 1);
    EXPECT_FALSE(VerifyPassword("pw", flipped));
    auto otherCount = *record;
    otherCount.iterations += 1;
    EXPECT_FALSE(VerifyPassword("pw", otherCount));
    auto cut = *record;
    cut.hash.pop_back();
    EXPECT_FALSE(VerifyPassword("pw", cut));
    EXPECT_FALSE(HashPassword("pw", kMinPasswordIterations - 1));
}

TEST_F(PortalPasswordStore, NamesAreUniqueWhateverTheirLetterCase) {
    auto store = OpenStore();
    const auto record = HashPassword("pw", kIterations);
    ASSERT_TRUE(store && record);
    EXPECT_EQ(store->Create("Alice", *record, {}), CreateResult::Created);
    EXPECT_EQ(store->Create("alice", *record, {}), CreateResult::NameTaken);
    EXPECT_EQ(store->Create("ALICE", *record, {}), CreateResult::NameTaken);
    EXPECT_TRUE(store->Exists("aLiCe"));
    EXPECT_FALSE(store->Exists("alice "));
    EXPECT_EQ(store->Create("alice ", *record, {}), CreateResult::Created);
}

TEST_F(PortalPasswordStore, TokensAreRandomPerSignInAndRevokedTogether) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    const auto first = CreateAndSignIn(*store, "bob", "pw1");
    ASSERT_TRUE(first);
    const auto found = store->FindForLogin("bob");
    ASSERT_TRUE(found);
    const auto second = store->StartSession(found->first.id, 1700000001);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->size(), 64u);
    EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(*first, *second);

    // Two machines signed in at once: both tokens work.
    EXPECT_EQ(store->FindByToken(*first)->name, "bob");
    EXPECT_EQ(store->FindByToken(*second)->name, "bob");
    EXPECT_FALSE(store->FindByToken(""));
    EXPECT_FALSE(store->FindByToken(first->substr(1)));

    EXPECT_EQ(store->RevokeSessions("BOB"), 2);
    EXPECT_FALSE(store->FindByToken(*first));
    EXPECT_FALSE(store->FindByToken(*second));
}

TEST_F(PortalPasswordStore, TheFileHoldsNeitherPasswordsNorTokens) {
    std::optional<std::string> token;
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        token = CreateAndSignIn(*store, "carol", "plain-password-7");
        ASSERT_TRUE(token);
    }
    std::string bytes;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        std::ifstream in(entry.path(), std::ios::binary);
        bytes +=
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(bytes.find("carol"), std::string::npos);
    EXPECT_EQ(bytes.find("plain-password-7"), std::string::npos);
    EXPECT_EQ(bytes.find(*token), std::string::npos);

    // And what was stored is there after reopening.
    auto reopened = OpenStore();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->FindByToken(*token)->name, "carol");
}

TEST_F(PortalPasswordStore, DailySignCountsOncePerDay) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    ASSERT_TRUE(CreateAndSignIn(*store, "dave", "pw"));
    const auto id = store->FindForLogin("dave")->first.id;
    const StartingNumbers bonus{1, 5, 10, 0};
    EXPECT_EQ(store->Sign(id, "2026-01-01", bonus), SignResult::Signed);
    EXPECT_EQ(store->Sign(id, "2026-01-01", bonus), SignResult::AlreadySigned);
    EXPECT_EQ(store->Sign(id, "2026-01-02", bonus), SignResult::Signed);
    const auto account = store->FindById(id);
    EXPECT_EQ(account->signNum, 2);
    EXPECT_EQ(account->integral, 10);
    EXPECT_EQ(account->experience, 20);
}

TEST_F(PortalPasswordStore, AFileThatIsNotADatabaseIsRefusedAndKept) {
    {
        std::ofstream junk(DbPath(), std::ios::binary);
        junk << std::string(4096, 'x');
    }
    std::string error;
    EXPECT_EQ(AccountStore::Open(DbPath(), error), nullptr);
    EXPECT_NE(error, "");
    EXPECT_EQ(fs::file_size(DbPath()), 4096u);
}

}  // namespace
}  // namespace portal
