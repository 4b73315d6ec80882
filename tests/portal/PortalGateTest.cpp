#include <gtest/gtest.h>
#include <json/json.h>
#include <stdlib.h>

#include <filesystem>

#include "portal/Portal.h"

namespace portal {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "Test#Key!0123456789";
constexpr const char* kOrigin = "http://127.0.0.1:4567";
constexpr std::time_t kNow = 1767261600;  // 2026-01-01 10:00 UTC

using Fields = std::vector<QueryFields::Field>;

Fields Common() {
    return {{"reqTime", "1767261600"}, {"uuid", "00-1A-2B-3C-4D-5E\n"},
            {"channelId", "1"},        {"system", "unknown OperatingSystem."},
            {"ratio", "1920*1080"},    {"hardpan", "320GB"},
            {"memory", "4GB"}};
}

// action, own fields, then the common block with the launcher's signature.
std::string Signed(const std::string& action, Fields own, bool common = true) {
    Fields fields{{"action", action}};
    fields.insert(fields.end(), own.begin(), own.end());
    if (common) {
        const Fields block = Common();
        fields.insert(fields.end(), block.begin(), block.end());
    }
    fields.emplace_back("sign", SignEach(QueryFields(fields), kKey));
    std::string query;
    for (const auto& [name, value] : fields) {
        query += (query.empty() ? "" : "&") + name + "=" + PercentEncode(value);
    }
    return query;
}

Json::Value Parse(const std::string& text) {
    Json::Value root;
    std::istringstream in(text);
    in >> root;
    return root;
}

class PortalGate : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "portal-gate-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        std::string error;
        store_ = AccountStore::Open((folder_ / "p.db").string(), error);
        ASSERT_NE(store_, nullptr) << error;
        portal_ = std::make_unique<Portal>(PortalSettings{kOrigin, kKey, kMinPasswordIterations},
                                           *store_, scenario_, stopper_, [] { return kNow; });
    }
    void TearDown() override { fs::remove_all(folder_); }

    HttpAnswer Api(const std::string& query) {
        RequestNote note;
        return portal_->Api(query, note);
    }
    Json::Value ApiJson(const std::string& query) { return Parse(Api(query).body); }

    std::string RegisterToken(const std::string& name) {
        return ApiJson(Signed("user.reg", {{"userName", name}, {"password", "pw"}}))["res"]["ssid"]
            .asString();
    }

    fs::path folder_;
    std::unique_ptr<AccountStore> store_;
    ScenarioState scenario_;
    Stopper stopper_;
    std::unique_ptr<Portal> portal_;
};

TEST_F(PortalGate, ChecksSignatureThenCommonBlockThenAction) {
    std::string unsigned_ = Signed("stat.start", {});
    unsigned_ = unsigned_.substr(0, unsigned_.find("&sign="));
    std::string tampered = Signed("stat.start", {});
    tampered.replace(tampered.find("memory=4GB"), 10, "memory=8GB");
    Fields noMemory{{"action", "stat.start"}, {"reqTime", "1"}, {"uuid", ""},
                    {"channelId", "1"},       {"system", "s"},  {"ratio", "1*1"},
                    {"hardpan", "320GB"}};
    noMemory.emplace_back("sign", SignEach(QueryFields(noMemory), kKey));
    std::string noMemoryQuery;
    for (const auto& [name, value] : noMemory) {
        noMemoryQuery += "&" + name + "=" + PercentEncode(value);
    }

    const struct {
        std::string query;
        int status;
        std::string code;
    } cases[] = {
        {Signed("stat.start", {}), 200, ""},
        {unsigned_, 403, "sign_error"},
        {tampered, 403, "sign_error"},
        {noMemoryQuery.substr(1), 400, "bad_request"},
        {Signed("stat.start", {}) + "&memory=4GB", 400, "bad_request"},
        {Signed("stat.nothing", {}), 404, "unknown_action"},
        {Signed("user.playGame", {{"ssid", "x"}, {"server_id", "1"}}, false), 200,
         "ssid_check_error"},
        {"action=user.playGame&ssid=x&server_id=1", 403, "sign_error"},
    };
    for (const auto& c : cases) {
        const HttpAnswer answer = Api(c.query);
        EXPECT_EQ(answer.status, c.status) << c.query;
        EXPECT_EQ(Parse(answer.body)["code"].asString(), c.code) << c.query;
    }
    EXPECT_EQ(Api(unsigned_).body, R"({"code":"sign_error","error":"403","msg":"bad signature"})");
}

TEST_F(PortalGate, AccountRefusalsCarryTheirCodes) {
    const std::string token = RegisterToken("Erin");
    ASSERT_EQ(token.size(), 64u);

    const auto taken = ApiJson(Signed("user.reg", {{"userName", "erin"}, {"password", "x"}}));
    EXPECT_EQ(taken["error"].asString(), "1");
    EXPECT_EQ(taken["msg"].asString(), "username_exists");
    for (const auto& [name, password] : {std::pair{"", "pw"}, std::pair{"frank", ""}}) {
        EXPECT_EQ(ApiJson(Signed("user.reg", {{"userName", name}, {"password", password}}))["error"]
                      .asString(),
                  "1");
    }
    for (const auto& [name, password] : {std::pair{"Erin", "wrong"}, std::pair{"nobody", "pw"}}) {
        const auto refused =
            ApiJson(Signed("user.login", {{"userName", name}, {"password", password}}));
        EXPECT_EQ(refused["error"].asString(), "1");
        EXPECT_EQ(refused["code"].asString(), "login_error");
    }
    EXPECT_EQ(ApiJson(Signed("user.login", {{"ssid", token}}))["res"]["ssid"].asString(), token);

    ASSERT_EQ(portal_->PostScenario(R"({"revoke_tokens_of": "ERIN"})").status, 200);
    for (const char* action : {"user.login", "user.info", "user.serverList"}) {
        EXPECT_EQ(ApiJson(Signed(action, {{"ssid", token}}))["code"].asString(), "ssid_check_error")
            << action;
    }
}

TEST_F(PortalGate, OpensOnlyAddressesOfThisPortal) {
    const std::string token = RegisterToken("gina");
    const struct {
        std::string url;
        std::string location;  // empty: refused with 400
    } cases[] = {
        {std::string(kOrigin) + "/pages/pay", std::string(kOrigin) + "/pages/pay?ssid=" + token},
        {std::string(kOrigin) + "/pages/news?id=2",
         std::string(kOrigin) + "/pages/news?id=2&ssid=" + token},
        {std::string(kOrigin) + "@evil.example/", ""},
        {std::string(kOrigin) + "0/pages/pay", ""},
        {"http://evil.example/?" + std::string(kOrigin), ""},
        {std::string(kOrigin) + "/pages/pay\r\nSet-Cookie: x=1", ""},
        {"//evil.example/", ""},
    };
    for (const auto& c : cases) {
        const HttpAnswer answer = Api(Signed("user.openUrl", {{"url", c.url}, {"ssid", token}}));
        EXPECT_EQ(answer.status, c.location.empty() ? 400 : 302) << c.url;
        EXPECT_EQ(answer.location, c.location) << c.url;
    }
}

TEST_F(PortalGate, ScenarioOverridesAnswersAfterTheSignatureCheck) {
    ASSERT_EQ(portal_
                  ->PostScenario(R"({"actions": {
        "stat.remind": {"body_base64": "eyJlcnJvciI6IjAifQBqdW5r"},
        "user.getConfig": {"status": 503},
        "stat.getAds": {"body": "not json", "status": 404}}})")
                  .status,
              200);
    const HttpAnswer remind = Api(Signed("stat.remind", {}));
    EXPECT_EQ(remind.status, 200);
    EXPECT_EQ(remind.body, std::string("{\"error\":\"0\"}\0junk", 18));
    EXPECT_EQ(Api(Signed("user.getConfig", {})).status, 503);
    const HttpAnswer ads = Api(Signed("stat.getAds", {}));
    EXPECT_EQ(ads.status, 404);
    EXPECT_EQ(ads.body, "not json");
    std::string unsigned_ = Signed("stat.remind", {});
    EXPECT_EQ(Api(unsigned_.substr(0, unsigned_.find("&sign="))).status, 403);

    ASSERT_EQ(portal_->ResetScenario().status, 200);
    EXPECT_EQ(ApiJson(Signed("stat.remind", {}))["res"][0]["type"].asString(), "3");
}

TEST_F(PortalGate, ABadScenarioChangesNothing) {
    for (const char* body :
         {"", "[]", "{", R"({"notices": [], "bogus": 1})", R"({"actions": {"x": {"status": 99}}})",
          R"({"actions": {"x": {"body_base64": "%%%"}}})", R"({"servers": {}})",
          R"({"actions": {"x": {"delay_ms": -1}}})"}) {
        EXPECT_EQ(portal_->PostScenario(body).status, 400) << body;
    }
    EXPECT_EQ(ApiJson(Signed("stat.remind", {}))["res"].size(), 1u);
}

TEST_F(PortalGate, ADelayedAnswerEndsWhenTheServerStops) {
    ASSERT_EQ(portal_->PostScenario(R"({"actions": {"stat.start": {"delay_ms": 600000}}})").status,
              200);
    stopper_.Stop();
    EXPECT_EQ(Api(Signed("stat.start", {})).status, 503);
}

TEST_F(PortalGate, AnnouncesOnlyNewerVersions) {
    ASSERT_EQ(portal_
                  ->PostScenario(R"({"update": {"version": "1.2.0.0",
        "file_path": "http://127.0.0.1:4567/downloads/OrvixSetup_1.2.0.0"}})")
                  .status,
              200);
    const struct {
        const char* running;
        const char* error;
    } cases[] = {{"1.0.0.0", "0"}, {"1.1.9.9", "0"},  {"", "0"},       {"1.2.0.0", "1"},
                 {"1.2", "1"},     {"1.10.0.0", "1"}, {"2.0.0.0", "1"}};
    for (const auto& c : cases) {
        const auto answer = ApiJson(Signed("stat.update", {{"version", c.running}}));
        EXPECT_EQ(answer["error"].asString(), c.error) << c.running;
        if (std::string(c.error) == "0") {
            EXPECT_EQ(answer["res"]["version"].asString(), "1.2.0.0");
        }
    }
}

}  // namespace
}  // namespace portal
