/*
 * Runs the program's log against a real file and reads it back as text. StartProgramLog routes
 * Qt's messages into orvix/orvix.log under XDG_STATE_HOME, which the fixture points at a temporary
 * folder. The message handler and the open log belong to the whole process, so each case must give
 * both back.
 */
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <fstream>
#include <string>

#include "app/ProgramLog.h"
#include "platform/CrashTrace.h"
#include "platform/Log.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace {

Q_LOGGING_CATEGORY(testCategory, "orvix.test")

// The program's log in a state folder of the test's own, ended with the case.
class ProgramLogTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the log is closed while its folder still exists. A
    // null handler brings Qt's default output back.
    void TearDown() override {
        qInstallMessageHandler(nullptr);
        platform::CloseLog();
    }
    std::string Log() const { return testsupport::ReadFile(temp.path() / "orvix/orvix.log"); }

    // Must be declared before the variable below, whose initializer reads its path.
    testsupport::TempFolder temp;
    testsupport::ScopedEnv state{"XDG_STATE_HOME", temp.path().string()};
};

TEST_F(ProgramLogTest, QtMessagesReachTheLogMaskedDebugOnlyWhenVerbose) {
    app::StartProgramLog({.verbose = false});
    qWarning("page http://portal/api?action=user.info&ssid=5eC2e7&server_id=3");
    qCInfo(testCategory) << "token=abc123 in an info line";
    qDebug("a detail");
    app::LogProgramEnd("the window was closed");
    const std::string log = Log();
    EXPECT_NE(log.find("INFO  program: start, process "), std::string::npos) << log;
    EXPECT_NE(log.find("WARN  qt: page http://portal/api?action=user.info&ssid=***&server_id=3"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("INFO  orvix.test: token=*** in an info line"), std::string::npos) << log;
    EXPECT_EQ(log.find("a detail"), std::string::npos) << log;
    EXPECT_NE(log.find("INFO  program: end: the window was closed"), std::string::npos) << log;
    // Searches the whole log, so the session value may not turn up on another line either.
    EXPECT_EQ(log.find("5eC2e7"), std::string::npos);
}

TEST_F(ProgramLogTest, VerboseAddsDebugLinesAndACrashOfTheLastRunIsNoted) {
    std::filesystem::create_directories(temp.path() / "orvix");
    // The unnamed stream is closed at the end of this statement, so the mark is complete before
    // the log starts.
    std::ofstream(temp.path() / "orvix" / platform::kCrashMarkFile) << "SIGBUS";
    app::StartProgramLog({.verbose = true});
    qDebug("a detail");
    const std::string log = Log();
    EXPECT_NE(log.find("DEBUG qt: a detail"), std::string::npos) << log;
    EXPECT_NE(log.find("WARN  program: the last run ended in a crash (SIGBUS)"), std::string::npos)
        << log;
    // The mark is used up by the report, so the next start does not report the same crash again.
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "orvix" / platform::kCrashMarkFile));
}

}  // namespace
