// The program's end with an exchange the portal holds: stopping the transfers ends it at once
// and its worker with it, so the end never waits out the exchange's time-out, and no exchange
// starts afterwards. Each case runs in a child process, as the stop is for good.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "api/HttpClient.h"
#include "platform/Workers.h"
#include "tests/support/SilentServer.h"

namespace {

using Clock = std::chrono::steady_clock;

bool WaitForConnection(const testsupport::SilentServer& server) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (server.Accepted() == 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return server.Accepted() > 0;
}

// 0 when a minute-long exchange held by the server and its worker ended within 3 s of the stop.
int StopAHeldExchange() {
    testsupport::SilentServer server;
    platform::StartWorker([origin = server.Origin()] {
        api::HttpOptions options;
        options.totalTimeoutMs = 60000;
        options.lowSpeedSeconds = 60;
        api::HttpGet(origin + "/movie.swf", options, {});
    });
    if (!WaitForConnection(server)) {
        return 2;
    }
    const auto stopped = Clock::now();
    api::StopAllTransfers();
    if (!platform::WaitForWorkers(std::chrono::seconds(3))) {
        return 3;
    }
    const api::HttpResponse late = api::HttpGet(server.Origin() + "/", {}, {});
    const bool refusedAtOnce = !late.sent && !late.complete && server.Accepted() == 1;
    return Clock::now() - stopped < std::chrono::seconds(3) && refusedAtOnce ? 0 : 4;
}

TEST(ProgramEndTest, StoppingTheTransfersEndsAHeldExchangeAndItsWorker) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(StopAHeldExchange()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
