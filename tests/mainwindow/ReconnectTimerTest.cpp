// The network's news is asked of the system bus (NetworkManager); a bus that takes the connection
// and never answers must not hold the window's thread.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/ScopedEnv.h"
#include "tests/support/SilentServer.h"
#include "ui/main/NetworkWatch.h"
#include "ui/main/ReconnectTimer.h"

namespace {

// "tcp:host=127.0.0.1,port=N" for a server at "http://127.0.0.1:N".
std::string BusAddress(const testsupport::SilentServer& server) {
    const std::string origin = server.Origin();
    return "tcp:host=127.0.0.1,port=" + origin.substr(origin.rfind(':') + 1);
}

TEST(ReconnectTimerTest, ASilentSystemBusHoldsNothingUp) {
    auto bus = std::make_unique<testsupport::SilentServer>();
    testsupport::ScopedEnv address("DBUS_SYSTEM_BUS_ADDRESS", BusAddress(*bus));
    ReconnectTimer timer(nullptr);

    // A bus call would wait 25 s for its answer; the timer hands the watch to a thread of its own.
    QElapsedTimer clock;
    clock.start();
    timer.Failed();
    EXPECT_LT(clock.elapsed(), 2000);
    ASSERT_NE(timer.Network(), nullptr);
    QSignalSpy loaded(timer.Network(), &NetworkWatch::Loaded);
    ASSERT_TRUE(QTest::qWaitFor([&bus] { return bus->Accepted() >= 1; }, 10000))
        << "the watch asks the bus";
    bool turned = false;
    QTimer::singleShot(0, [&turned] { turned = true; });
    EXPECT_TRUE(QTest::qWaitFor([&turned] { return turned; }, 2000));
    EXPECT_TRUE(loaded.isEmpty()) << "the bus has not answered yet";

    // Once the bus goes away the watch's load ends, and its news would reach the timer.
    bus.reset();
    EXPECT_TRUE(!loaded.isEmpty() || loaded.wait(30000));
}

}  // namespace
