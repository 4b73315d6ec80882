#include "platform/Process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

extern char** environ;

namespace platform {
namespace {

// What a failed start reports through the pipe: errno and whether exec was what failed.
struct Report {
    int error;
    int atExec;
};

void WaitFor(pid_t pid, int& status) {
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// The watcher: a fork of a process with other threads, so from here on only async-signal-safe
// calls, on what was prepared before the fork. It keeps none of the launcher's files open (a lock
// held here would outlive the launcher), starts the program and waits for its end.
[[noreturn]] void Watch(const char* program, const char* folder, char* const argv[], int report) {
    close_range(3, static_cast<unsigned>(report) - 1, 0);
    close_range(static_cast<unsigned>(report) + 1, ~0u, 0);
    const pid_t child = fork();
    if (child == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        setsid();
        const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (input >= 0) {
            dup2(input, STDIN_FILENO);
        }
        execve(program, argv, environ);
        const Report failed{errno, 1};
        (void)!write(report, &failed, sizeof failed);
        _exit(127);
    }
    if (child < 0) {
        const Report failed{errno, 0};
        (void)!write(report, &failed, sizeof failed);
    }
    close(report);  // the program holds it until its exec: the starter reads to the end
    if (child > 0) {
        int status = 0;
        WaitFor(child, status);
    }
    unlink(program);
    rmdir(folder);
    _exit(0);
}

}  // namespace

StartError StartDetachedThenRemove(const std::string& program) {
    const std::string folder = std::filesystem::path(program).parent_path().string();
    std::string argument0 = program;
    char* const argv[] = {argument0.data(), nullptr};
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return {errno, false};
    }
    // Forked twice: the watcher belongs to no process of the launcher's, which ends right after.
    const pid_t first = fork();
    if (first == 0) {
        close(report[0]);
        setsid();
        const pid_t watcher = fork();
        if (watcher == 0) {
            Watch(program.c_str(), folder.c_str(), argv, report[1]);
        }
        _exit(watcher < 0 ? 1 : 0);
    }
    const int forkError = errno;
    close(report[1]);
    StartError result{first < 0 ? forkError : 0, false};
    if (first > 0) {
        int status = 0;
        WaitFor(first, status);
        Report failed{0, 0};
        ssize_t got = 0;
        do {
            got = read(report[0], &failed, sizeof failed);
        } while (got < 0 && errno == EINTR);
        if (got == static_cast<ssize_t>(sizeof failed)) {
            result = {failed.error, failed.atExec != 0};
        } else if (got != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            result = {ECHILD, false};  // the watcher did not come to start it
        }
    }
    close(report[0]);
    return result;
}

}  // namespace platform
