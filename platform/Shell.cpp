#include "platform/Shell.h"

#include "platform/BrowserAddress.h"
#include "platform/DebugLog.h"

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
    const std::optional<std::string> address = BrowserAddress(url);
    if (!address) {
        // The address itself may carry a session token: it stays out of the log.
        DebugOutput("shell", "refused to open an address that is not absolute http or https");
        return;
    }
    UrlOpener opener;
    {
        std::lock_guard lock(openerMutex);
        opener = currentOpener;
    }
    if (opener) {
        opener(*address);
    } else {
        OpenWithXdgOpen(*address);
    }
}

UrlOpener SetUrlOpener(UrlOpener opener) {
    std::lock_guard lock(openerMutex);
    std::swap(currentOpener, opener);
    return opener;
}

}  // namespace platform
