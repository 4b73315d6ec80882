/*
 * Checks that a fatal signal leaves a backtrace in the log and a mark with the signal's name, and
 * still ends the process. For each signal a forked child opens the log, installs the trace and
 * crashes, with a folder of its own; the parent waits, then reads the results there.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/CrashTrace.h"
#include "platform/Log.h"
#include "tests/support/TempFolder.h"

namespace {

using testsupport::ReadFile;

// A child process crashes with the trace installed; the parent reads what it left.
TEST(CrashTraceTest, CrashWritesBacktraceAndMarkThenDiesOfTheSameSignal) {
    const struct {
        int signal;
        const char* name;
    } kCrashes[] = {{SIGSEGV, "SIGSEGV"},
                    {SIGABRT, "SIGABRT"},
                    {SIGFPE, "SIGFPE"},
                    {SIGBUS, "SIGBUS"},
                    {SIGILL, "SIGILL"}};
    for (const auto& crash : kCrashes) {
        testsupport::TempFolder temp;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::OpenLog({.folder = temp.path()});
            platform::InstallCrashTrace(temp.path());
            platform::LogInfo("test", "about to crash");
            // SIGABRT comes from std::abort, the way a failed assertion ends a program; the other
            // signals are raised directly.
            if (crash.signal == SIGABRT) {
                std::abort();
            }
            ::raise(crash.signal);
            _exit(0);  // not reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child that got as far as _exit(0) counts as exited, not signalled, and stops the test
        // here.
        ASSERT_TRUE(WIFSIGNALED(status)) << crash.name;
        EXPECT_EQ(WTERMSIG(status), crash.signal);

        const std::string log = ReadFile(temp.path() / "orvix.log");
        const std::string header = std::string("ERROR crash: ") + crash.name + " (signal " +
                                   std::to_string(crash.signal) + "), backtrace:\n";
        // The position keeps the search for a frame to the text from the header on.
        const std::size_t at = log.find(header);
        ASSERT_NE(at, std::string::npos) << log;
        // backtrace_symbols_fd's frames: "program(+0x…) [0x…]"
        EXPECT_NE(log.find("[0x", at), std::string::npos) << log;

        EXPECT_EQ(platform::TakeCrashMark(temp.path()), crash.name);
        // Taking the mark uses it up, so one crash is reported once.
        EXPECT_EQ(platform::TakeCrashMark(temp.path()), std::nullopt);
    }
}

}  // namespace
