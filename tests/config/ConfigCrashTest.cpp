/*
 * Kills a process in the middle of rewriting the config file and checks that the file is whole
 * afterwards. StartWriter launches the helper and waits on a pipe until it reports its first
 * write; the test then lets it run for a random time, kills it and compares the entire file. The
 * rounds share one file, so each helper starts from what the last one left.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "config/IniText.h"
#include "tests/config/ConfigWriterValues.h"
#include "tests/support/ConfigTestEnv.h"

extern char** environ;

namespace {

const std::string kInitial =
    "; hand-written\n[UserInfo]\ncurrentUser=alice\nRemindServerID=0:\nautoLogin=1\n"
    "[Version]\nUpdate=0\n";

// Starts the writer helper and returns once it has written its first value.
pid_t StartWriter(const std::filesystem::path& folder) {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    // The child gets the pipe's write end as its standard output and drops the read end, which
    // only the parent uses.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string program = ORVIX_CONFIG_WRITER;
    std::string argument = folder.string();
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ) != 0) {
        child = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write end, or read would never see the end of the pipe if
    // the child died early.
    close(fds[1]);
    char ready[6] = {};
    std::size_t got = 0;
    // A read may bring fewer than the six bytes asked for, so they are gathered until the buffer
    // is full or the pipe ends.
    while (child > 0 && got < sizeof ready) {
        const ssize_t n = read(fds[0], ready + got, sizeof ready - got);
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    close(fds[0]);
    return got == sizeof ready ? child : -1;
}

TEST(ConfigCrashTest, AWriterKilledMidStreamLeavesTheOldOrTheNewFile) {
    testsupport::ConfigTestEnv env;
    env.WriteConfigFile(kInitial);
    // Printed with each failure, so the same series of pauses can be drawn again.
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // In microseconds, so a writer runs for up to 30 ms more before it is killed.
    std::uniform_int_distribution<int> pause(0, 30000);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = StartWriter(env.workDir());
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        // SIGKILL cannot be caught, so the writer has no chance to finish or tidy up.
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A writer that ended by itself would not have been interrupted, and the round would prove
        // nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;

        const std::string text = env.ReadConfigFile();
        const std::optional<std::string> value =
            app::FindIniValue(text, "UserInfo", "RemindServerID");
        ASSERT_TRUE(value.has_value()) << "seed " << seed << ", round " << round;
        ASSERT_TRUE(testsupport::WriterRound(*value).has_value())
            << "seed " << seed << ", round " << round << ": " << value->substr(0, 40);
        // Only this one key may differ from the initial text. Setting the value found in the
        // original must give the same bytes, the comment line and the other section included.
        ASSERT_EQ(text, app::SetIniValue(kInitial, "UserInfo", "RemindServerID", *value))
            << "seed " << seed << ", round " << round;
    }
}

}  // namespace
