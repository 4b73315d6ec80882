// Configured pages and the signed addresses handed to the browser.
#include <curl/curl.h>

#include "api/QueryEncoding.h"
#include "platform/Shell.h"
#include "tests/api/ApiTestFixture.h"
#include "tests/support/TestAuthority.h"

namespace {

class PagesTest : public ApiTest {
protected:
    // The base comes first so that the portal is up and reset. TearDown goes the other way round
    // and drops the opener first, as it captured this fixture and writes to opened.
    void SetUp() override {
        ApiTest::SetUp();
        platform::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        platform::SetUrlOpener(nullptr);
        ApiTest::TearDown();
    }
    std::vector<std::string> opened;
};

// Plays the browser's part for an address the client has signed. It returns the HTTP status, or 0
// when no answer came, and trusts the test authority so that an https portal can be verified.
long FetchStatus(const std::string& url) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    curl_easy_setopt(curl, CURLOPT_CAINFO, testsupport::TestCertificates().authority.c_str());
    // The body is dropped, but its full size must be returned, as libcurl takes any other number
    // for a write error. The plus turns the lambda into a plain function pointer, which a variadic
    // call needs.
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION,
        +[](char*, std::size_t size, std::size_t count, void*) { return size * count; });
    long status = 0;
    if (curl_easy_perform(curl) == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    }
    curl_easy_cleanup(curl);
    return status;
}

// The page table lives for the whole process, so its story is told in one test.
TEST_F(PagesTest, InitUrlStoresOnceAndKeepsWhatItStoredBeforeAnOddMember) {
    // Holds only while nothing earlier in the process has stored this page, so a test that fills
    // the table must not run before this one.
    EXPECT_EQ(CCommonUtils::GetSpecURL(URL_FIND_PWD), "");

    // Read order: find_pwd, change_face_log, change_pwd, ...; change_pwd is not text.
    ASSERT_TRUE(portal->SetScenario(R"({"config":{"find_pwd":"http://a/find",
        "change_face_log":"http://a/face","change_pwd":["x"],"privile_help":"http://a/help"}})"));
    CCommonUtils::InitURL();
    EXPECT_EQ(CCommonUtils::GetSpecURL(URL_FIND_PWD), "http://a/find");
    EXPECT_EQ(CCommonUtils::GetSpecURL(URL_CHANGE_FACE_LOG), "http://a/face");
    EXPECT_EQ(CCommonUtils::GetSpecURL(URL_CHANGE_PWD), "");
    EXPECT_EQ(CCommonUtils::GetSpecURL(URL_PRIVILE_HELP), "");

    // A number is no text either: the reading stops at pay_url, before exchange_url.
    ASSERT_TRUE(portal->SetScenario(R"({"config":{"find_pwd":"http://b/find",
        "change_face_log":"http://b/face","change_pwd":"http://b/pwd","bbs_url":"https://b/bbs",
        "pay_url":7,"exchange_url":"http://b/exchange"}})"));
    // The second reading fills only what is still empty: find_pwd keeps its address from the
    // first, while change_pwd now gets one. The absent privile_help leaves its entry empty without
    // ending the reading, so bbs_url is still stored.
    CCommonUtils::InitURL();
    EXPECT_EQ(CCommonUtils::GetSpecURL(URL_FIND_PWD), "http://a/find") << "never replaced";
    EXPECT_EQ(CCommonUtils::GetSpecURL(URL_CHANGE_PWD), "http://b/pwd");
    EXPECT_EQ(CCommonUtils::GetSpecURL(URL_PRIVILE_HELP), "") << "missing member";
    EXPECT_EQ(CCommonUtils::GetSpecURL(URL_PAY), "");
    EXPECT_EQ(CCommonUtils::GetSpecURL(URL_EXCHANGE), "");
    // Numbers that stand for no page give an empty address too.
    EXPECT_EQ(CCommonUtils::GetSpecURL(static_cast<URL_TYPE>(8)), "");
    EXPECT_EQ(CCommonUtils::GetSpecURL(static_cast<URL_TYPE>(0)), "");

    // Five jumps open three pages. The forum address opens bare without a token and with an
    // escaped ssid when there is one, and URL_PAY has no address to open.
    CCommonUtils::JumpSpecURL(URL_BBS, "");
    CCommonUtils::JumpSpecURL(URL_BBS, "t&k n");
    CCommonUtils::JumpSpecURL(URL_PAY, "tok");
    CCommonUtils::JumpSpecURL(URL_FIND_PWD, "tok");  // in clear to another host: not with a token
    CCommonUtils::JumpSpecURL(URL_FIND_PWD, "");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://b/bbs", "https://b/bbs?ssid=t%26k%20n",
                                                "http://a/find"}));
}

TEST_F(PagesTest, InitUrlIgnoresAnswersWithoutAddresses) {
    auto table = [] {
        std::vector<std::string> addresses;
        for (int type = URL_FIND_PWD; type <= URL_BBS; ++type) {
            addresses.push_back(CCommonUtils::GetSpecURL(static_cast<URL_TYPE>(type)));
        }
        return addresses;
    };
    // An earlier test may have filled the table, so it is compared with its own state from before
    // and not with empty entries.
    const auto before = table();
    const char* answers[] = {R"(not json)", R"({"error":"0","res":[]})", R"({"res":{}})",
                             R"({"res":"text"})", R"([1,2])"};
    for (const char* body : answers) {
        // The body is JSON text carried as a string inside the scenario's JSON, so it has to be
        // quoted and escaped first.
        ASSERT_TRUE(portal->SetScenario(R"({"actions":{"user.getConfig":{"body":)" +
                                        Json::valueToQuotedString(body) + "}}}"));
        CCommonUtils::InitURL();  // must neither crash nor store
    }
    EXPECT_EQ(table(), before);
}

TEST_F(PagesTest, OpenUrlHandsTheSignedAddressToTheBrowser) {
    // The target has a query of its own. Unless it is encoded as a whole, its x=1 would become a
    // field of the outer address.
    const std::string target = portal->Origin() + "/pages/pay_url?from=box&x=1";
    std::string answer = "untouched";
    const std::size_t before = portal->Requests().size();
    EXPECT_TRUE(CCommonUtils::OpenURL(target, "tok", answer));
    EXPECT_EQ(answer, "untouched");
    EXPECT_EQ(portal->Requests().size(), before) << "no request of its own";

    ASSERT_EQ(opened.size(), 1u);
    const std::string prefix = portal->BaseUrl() +
                               "?action=user.openUrl&url=" + api::EncodeQueryValue(target) +
                               "&ssid=tok&reqTime=";
    // Only the front can be compared, since the time and the signature after it change from call
    // to call.
    EXPECT_EQ(opened[0].substr(0, prefix.size()), prefix);

    // Only the portal's log matters here, so the status is ignored. The log shows whether the
    // address verifies once it is really requested.
    FetchStatus(opened[0]);
    EXPECT_EQ(LastRequest()["action"].asString(), "user.openUrl");
    EXPECT_TRUE(LastRequest()["sign_ok"].asBool());
    const auto fields = LastFields();
    ASSERT_GE(fields.size(), 2u);
    EXPECT_EQ(fields[1], std::make_pair(std::string("url"), target));
}

TEST_F(PagesTest, GameServerAddressIsSignedAndServed) {
    const std::size_t before = portal->Requests().size();
    const std::string address = CCommonUtils::GetGameServerURL("tok");
    EXPECT_EQ(portal->Requests().size(), before);
    // Unlike OpenURL, this call only returns the address, and its path is /api directly under the
    // portal's origin.
    const std::string prefix = portal->Origin() + "/api?action=user.gameServers&ssid=tok&reqTime=";
    EXPECT_EQ(address.substr(0, prefix.size()), prefix);
    EXPECT_EQ(FetchStatus(address), 200);
    EXPECT_TRUE(LastRequest()["sign_ok"].asBool());
}

}  // namespace
