// The start report goes out first: what follows it waits for its answer, but only a moment when
// the portal keeps the answer back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/PortalClient.h"
#include "session/StartReport.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"

namespace {

std::vector<std::string> Actions(testsupport::PortalProcess& portal) {
    std::vector<std::string> actions;
    for (const Json::Value& request : portal.Requests()) {
        actions.push_back(request["action"].asString());
    }
    return actions;
}

TEST(StartReportTest, WhatFollowsWaitsForTheAnswerOnlyAMoment) {
    testsupport::PortalProcess portal;
    ASSERT_TRUE(portal.Running());
    testsupport::ScopedEnv api("ORVIX_API_BASE", portal.BaseUrl());
    session::PortalClient& client = session::DefaultPortalClient();
    std::string answer;

    session::StartReport report;
    report.Wait();  // none sent: nothing to wait for
    report.Send(client);
    report.Send(client);  // once per start
    report.Wait();
    EXPECT_TRUE(report.Answered());
    client.GetRelateURL(answer);
    EXPECT_EQ(Actions(portal), (std::vector<std::string>{"stat.start", "user.getConfig"}));

    ASSERT_TRUE(portal.SetScenario(R"({"actions":{"stat.start":{"delay_ms":20000}}})"));
    session::StartReport late;
    late.Send(client);
    late.Wait();
    EXPECT_FALSE(late.Answered()) << "the wait ended before the answer";
}

}  // namespace
