/*
 * Checks the log from the single file up to the process-wide functions. LogFile is driven directly
 * for permissions and for rotation with a small limit, and FormatLogLine is called without a file
 * to check the shape of a line. The process log is then opened, written and closed in that order,
 * and its text read back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/DebugLog.h"
#include "platform/Log.h"
#include "platform/LogFile.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::LogLevel;
using testsupport::ReadFile;

// Gives the permission bits together with set-id and sticky, so an unexpected extra bit fails a
// comparison too. A failed stat gives 0, which matches none of the expected modes.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

TEST(LogFileTest, FolderAndFilesAreThePlayersAlone) {
    testsupport::TempFolder temp;
    const fs::path folder = temp.path() / "state/orvix";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::all);  // an older, looser folder is narrowed
    platform::LogFile log(folder, 1000, 2);
    ASSERT_TRUE(log.Open());
    log.Write("one\n");
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(folder / platform::kLogFileName), 0600u);
    // Programs the launcher starts (a setup program, the file manager) do not inherit it.
    EXPECT_TRUE(::fcntl(log.Descriptor(), F_GETFD) & FD_CLOEXEC);
}

TEST(LogFileTest, RotatesBySizeKeepingAFewOlderFiles) {
    testsupport::TempFolder temp;
    platform::LogFile log(temp.path(), 100, 2);
    ASSERT_TRUE(log.Open());
    for (int n = 0; n < 20; ++n) {
        log.Write("line " + std::to_string(n) + " of the log, thirty bytes\n");
    }
    const fs::path current = temp.path() / "orvix.log";
    for (const char* name : {"orvix.log", "orvix.log.1", "orvix.log.2"}) {
        ASSERT_TRUE(fs::exists(temp.path() / name)) << name;
        EXPECT_LE(fs::file_size(temp.path() / name), 100u) << name;
        EXPECT_EQ(ModeOf(temp.path() / name), 0600u) << name;
    }
    // Twenty lines fill seven files in turn, so the oldest ones must have been dropped, not
    // renamed further.
    EXPECT_FALSE(fs::exists(temp.path() / "orvix.log.3"));
    EXPECT_NE(ReadFile(current).find("line 19 "), std::string::npos);
    EXPECT_NE(ReadFile(temp.path() / "orvix.log.1").find("line 17 "), std::string::npos);
}

TEST(LogFileTest, LineHasTimeLevelAreaAndStaysOneLine) {
    const std::string line =
        platform::FormatLogLine(std::chrono::system_clock::now(), LogLevel::Warning, "web",
                                "console: bad\nthing\x1b at http://h/p?ssid=abcdef");
    // The line break and the escape byte must come out as the visible texts \n and \x1b, and the
    // ssid value as three asterisks. regex_match covers the whole line, so the only real line
    // break is the last character.
    const std::regex shape(
        R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d{4} WARN  web: console: bad\\nthing\\x1b at http://h/p\?ssid=\*\*\*\n)");
    EXPECT_TRUE(std::regex_match(line, shape)) << line;

    // One huge message must not fill the log: 100000 characters come out as fewer than 5000, with
    // a mark where text was left out.
    const std::string flood = platform::FormatLogLine(
        std::chrono::system_clock::now(), LogLevel::Info, "web", std::string(100000, 'x'));
    EXPECT_LT(flood.size(), 5000u);
    EXPECT_NE(flood.find("[cut]"), std::string::npos);
}

TEST(LogFileTest, ProcessLogTakesDebugLinesOnlyWhenVerbose) {
    for (const bool verbose : {false, true}) {
        testsupport::TempFolder temp;
        ASSERT_TRUE(platform::OpenLog({.folder = temp.path(), .verbose = verbose}));
        platform::LogDebug("session", "a detail");
        platform::LogInfo("session", "signed in");
        platform::DebugOutput("orvix.api", "HTTP error code 302");
        // Closing comes before the last call, which must then leave nothing in the file.
        platform::CloseLog();
        platform::LogInfo("session", "after the end");
        const std::string text = ReadFile(temp.path() / "orvix.log");
        // Comparing with `verbose` checks both rounds: the detail is absent in the first and
        // present in the second.
        EXPECT_EQ(text.find("DEBUG session: a detail") != std::string::npos, verbose);
        EXPECT_NE(text.find("INFO  session: signed in"), std::string::npos);
        // Unlike the LogDebug line, this one is expected in both rounds.
        EXPECT_NE(text.find("orvix.api: HTTP error code 302"), std::string::npos);
        EXPECT_EQ(text.find("after the end"), std::string::npos);
    }
}

TEST(LogFileTest, DefaultFolderFollowsTheStateHome) {
    {
        testsupport::ScopedEnv state("XDG_STATE_HOME", "/var/tmp/st");
        EXPECT_EQ(platform::DefaultLogFolder(), fs::path("/var/tmp/st/orvix"));
    }
    // A relative state home is passed over, and the folder comes from HOME instead.
    testsupport::ScopedEnv relative("XDG_STATE_HOME", "relative/st");
    testsupport::ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(platform::DefaultLogFolder(), fs::path("/home/player/.local/state/orvix"));
}

}  // namespace
