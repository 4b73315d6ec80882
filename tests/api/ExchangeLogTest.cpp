// What the log and the diagnostic facts keep of exchanges: action, status, time and size, never a
// field's value.
#include <filesystem>
#include <string>

#include "api/ExchangeRecord.h"
#include "platform/Log.h"
#include "tests/api/ApiTestFixture.h"
#include "tests/support/TempFolder.h"

namespace {

// The action is taken only from the very front of the query. An empty one, or one behind another
// field, is recorded as "?".
TEST(ExchangeRecordTest, ActionComesFromTheQuerysFront) {
    const std::pair<const char*, const char*> kCases[] = {
        {"action=user.login&userName=a&password=b", "user.login"},
        {"action=stat.start", "stat.start"},
        {"action=&x=1", "?"},
        {"userName=a&action=user.login", "?"},
    };
    for (const auto& [query, action] : kCases) {
        EXPECT_EQ(api::ActionOfQuery(query), action) << query;
    }
}

TEST_F(ApiTest, ExchangesAreLoggedAndKeptWithoutTheirValues) {
    testsupport::TempFolder folder;
    ASSERT_TRUE(platform::OpenLog({.folder = folder.path(), .verbose = true}));
    const std::string name = "logged" + std::to_string(CCommonUtils::GetCurrentUnixTime());
    std::string answer;
    ASSERT_EQ(CCommonUtils::Register(name, "pa55-word!", answer), 1);
    Json::Value root;
    ASSERT_TRUE(Json::Reader().parse(answer, root));
    const std::string token = root["res"]["ssid"].asString();
    ASSERT_EQ(CCommonUtils::Login("", "", token, answer), 1);
    // Has to run right after the login, because LastFields reads the newest request and the calls
    // below would replace it.
    const std::string sign = [] {
        for (const auto& [field, value] : LastFields()) {
            if (field == "sign") {
                return value;
            }
        }
        return std::string();
    }();
    ASSERT_TRUE(portal->SetScenario(R"({"actions":{"user.info":{"status":404}}})"));
    EXPECT_EQ(CCommonUtils::GetUserInfo(token, answer), 0);
    {
        // Nothing is expected to listen on port 1, so the connection fails and the exchange is
        // recorded as not sent. The override is confined to this block.
        testsupport::ScopedEnv dead("ORVIX_API_BASE", "http://127.0.0.1:1/api/");
        EXPECT_EQ(CCommonUtils::GetRecentServerList(token, answer), 0);
    }
    platform::CloseLog();

    const std::vector<api::ExchangeRecord> recent = api::RecentExchanges();
    ASSERT_GE(recent.size(), 4u);
    // The list may also hold exchanges of earlier tests in the process, so the four made here are
    // counted from its end: register, login, the 404 and the one never sent.
    const auto last = recent.end() - 4;
    EXPECT_EQ(last[0].action, "user.reg");
    EXPECT_EQ(last[1].action, "user.login");
    EXPECT_EQ(last[1].status, 200);
    EXPECT_GT(last[1].bytes, 0u);
    EXPECT_EQ(last[2].status, 404);
    EXPECT_FALSE(last[3].sent);

    const std::string log = testsupport::ReadFile(folder.path() / "orvix.log");
    EXPECT_NE(log.find("INFO  api: user.login 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("WARN  api: user.info 404 "), std::string::npos) << log;
    EXPECT_NE(log.find("WARN  api: user.serverList not sent ("), std::string::npos) << log;
    // An empty text is found at position 0 of any string, so a sign that was not captured would
    // make the loop below report a leak that is not there.
    ASSERT_FALSE(sign.empty());
    for (const std::string& secret : {std::string("pa55-word!"), token, sign}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
    }
}

}  // namespace
