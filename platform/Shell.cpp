#include "platform/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <thread>

extern char** environ;

namespace platform {
namespace {

std::mutex openerMutex;
UrlOpener currentOpener;

// The address goes to xdg-open as one argument, never through a shell.
void OpenWithXdgOpen(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        return;
    }
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
}

}  // namespace

void OpenUrl(const std::string& url) {
    UrlOpener opener;
    {
        std::lock_guard lock(openerMutex);
        opener = currentOpener;
    }
    if (opener) {
        opener(url);
    } else {
        OpenWithXdgOpen(url);
    }
}

UrlOpener SetUrlOpener(UrlOpener opener) {
    std::lock_guard lock(openerMutex);
    std::swap(currentOpener, opener);
    return opener;
}

}  // namespace platform
