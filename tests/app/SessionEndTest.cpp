// The session's end: each end signal, and the session manager's quit, asks once for the end on
// the window's thread, and the process lives on to carry it out.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <csignal>

#include "app/SessionEnd.h"

namespace {

TEST(SessionEndTest, EachEndSignalAsksOnceForTheEnd) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SessionEnd end;
        end.Watch();
        QSignalSpy asked(&end, &SessionEnd::EndRequested);
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(asked.wait(5000)) << "signal " << signal;
        EXPECT_EQ(asked.count(), 1) << "signal " << signal;
        EXPECT_TRUE(end.Requested());
    }
}

// What Qt does on the session manager's "die": a Quit event sent to the application, which would
// otherwise end nothing while the main window refuses to close.
TEST(SessionEndTest, TheSessionManagersQuitAsksForTheEndInstead) {
    SessionEnd end;
    QSignalSpy asked(&end, &SessionEnd::EndRequested);
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    EXPECT_EQ(asked.count(), 1);
    EXPECT_FALSE(QCoreApplication::closingDown());
}

}  // namespace
