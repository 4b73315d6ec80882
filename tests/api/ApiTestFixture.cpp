/*
 * Keeps one portal process and one fake machine for a whole suite, and resets the portal before
 * each test. The environment variables lead the client to that portal and give both sides the same
 * signing key, without which no request would verify.
 */
#include "tests/api/ApiTestFixture.h"

#include "platform/DebugLog.h"

testsupport::PortalProcess* ApiTest::portal = nullptr;

void ApiTest::SetUpTestSuite() {
    // Password hashing at its full cost takes seconds a sign-in under the sanitizers.
    portal = new testsupport::PortalProcess(kSignKey, {"--pbkdf2-iterations", "1000"});
    platform::SetMachineFacts(std::make_shared<testsupport::FakeMachine>());
}

void ApiTest::TearDownTestSuite() {
    delete portal;
    portal = nullptr;
    platform::SetMachineFacts(nullptr);
}

void ApiTest::SetUp() {
    ASSERT_TRUE(portal->Running());
    ASSERT_TRUE(portal->Reset());
    apiBase.emplace("ORVIX_API_BASE", portal->BaseUrl());
    signKey.emplace("ORVIX_SIGN_KEY", kSignKey);
    platform::SetDebugSink(
        [this](std::string_view, std::string_view line) { debugLines.emplace_back(line); });
}

void ApiTest::TearDown() {
    // The sink captured this fixture, so it has to go before the fixture does.
    platform::SetDebugSink(nullptr);
}

Json::Value ApiTest::LastRequest() {
    const auto requests = portal->Requests();
    // With no request logged yet the result is a null value, whose query then reads as empty text.
    return requests.empty() ? Json::Value() : requests.back();
}

std::vector<std::pair<std::string, std::string>> ApiTest::LastFields() {
    return testsupport::ParseQuery(LastRequest()["query"].asString());
}

std::vector<std::string> ApiTest::Names(
    const std::vector<std::pair<std::string, std::string>>& fields) {
    std::vector<std::string> names;
    for (const auto& field : fields) {
        names.push_back(field.first);
    }
    return names;
}
