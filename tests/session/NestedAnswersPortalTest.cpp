// A reference portal that answers 100 000 levels of nesting where the launcher expects an answer:
// every reader keeps running and treats the answer as a failure.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/CommonUtils.h"
#include "platform/MachineFacts.h"
#include "session/LoginAttempt.h"
#include "session/SignInWork.h"
#include "tests/support/ConfigTestEnv.h"
#include "tests/support/FakeMachine.h"
#include "tests/support/PortalAccounts.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"

namespace {

using namespace session;

// The brackets balance, 100 000 opened and 100 000 closed, so only the depth of this body sets it
// apart from ordinary JSON. Its error field reads "0", so a reader can't turn it down on an error
// code.
const std::string kNested =
    R"({"error":"0","res":)" + std::string(100000, '[') + std::string(100000, ']') + "}";

class NestedAnswersPortalTest : public ::testing::Test {
protected:
    // One portal process serves the whole suite. It must be up before a fixture object exists,
    // because the apiBase member asks it for its address while the fixture is being constructed,
    // ahead of SetUp.
    static void SetUpTestSuite() {
        portal = std::make_unique<testsupport::PortalProcess>(
            "", std::vector<std::string>{"--pbkdf2-iterations", "1000"});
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

    static std::unique_ptr<testsupport::PortalProcess> portal;
    testsupport::ConfigTestEnv env;
    testsupport::ScopedEnv apiBase{"ORVIX_API_BASE", portal->BaseUrl()};
};

std::unique_ptr<testsupport::PortalProcess> NestedAnswersPortalTest::portal;

// Snapshot of the page addresses, taken before and after InitURL to see whether an answer changed
// one. The loop steps through URL_TYPE by number, so it covers the values from URL_FIND_PWD
// through URL_BBS.
std::vector<std::string> PageTable() {
    std::vector<std::string> addresses;
    for (int type = URL_FIND_PWD; type <= URL_BBS; ++type) {
        addresses.push_back(CCommonUtils::GetSpecURL(static_cast<URL_TYPE>(type)));
    }
    return addresses;
}

// The account is registered before a raw answer is set. Each reader then gets the nested body for
// its own action, and takesIt returns true when the reader wrongly made something of it.
TEST_F(NestedAnswersPortalTest, EveryReaderTreatsItAsAFailedAnswer) {
    const std::string name = testsupport::UniqueName("nested");
    const std::string token = testsupport::RegisterAccount(name);
    ASSERT_FALSE(token.empty());
    UserProfile signedIn;
    signedIn.ssid = token;
    // A marker value: if it is still there after FetchUserInfo, the nested answer did not
    // overwrite the profile.
    signedIn.coin = "before";

    struct Reader {
        const char* what;
        const char* action;
        std::function<bool()> takesIt;
    };
    const Reader readers[] = {
        {"configuration", "user.getConfig",
         [] {
             const std::vector<std::string> before = PageTable();
             DefaultPortalClient().InitURL();
             return PageTable() != before;
         }},
        {"typed sign-in", "user.login",
         [&] {
             account::LoginAttempt attempt;
             attempt.name = name;
             attempt.password = account::SecretText("secret 1");
             return account::DoLogin(attempt).ok;
         }},
        {"automatic sign-in", "user.login",
         [&] {
             return AutoSignInWork({name, token, true}, signedIn).signedIn;
         }},
        {"switch", "user.login",
         [&] {
             return SwitchAccountWork({name, token}, signedIn).signedIn;
         }},
        {"user info", "user.info",
         [&] {
             const std::optional<UserProfile> read = FetchUserInfo(signedIn);
             // Unlike the sign-ins, this reader must still return a profile: the old coin stays
             // and answerText carries the raw body. A missing profile therefore counts as wrong
             // here too.
             return !read || read->coin != "before" || read->answerText != kNested;
         }},
    };
    for (const Reader& reader : readers) {
        ASSERT_TRUE(portal->SetRawAnswer(reader.action, kNested)) << reader.what;
        const std::size_t before = portal->Requests().size();
        EXPECT_FALSE(reader.takesIt()) << reader.what;
        const std::vector<Json::Value> requests = portal->Requests();
        // Exactly one more request shows that the reader really asked and did not ask again.
        // Without this check, a reader that sent nothing would pass the expectation above.
        ASSERT_EQ(requests.size(), before + 1) << reader.what;
        EXPECT_EQ(requests.back()["action"].asString(), reader.action);
        EXPECT_EQ(requests.back()["status"].asInt(), 200) << "the whole body went out";
    }
}

}  // namespace
