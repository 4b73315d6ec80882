/*
 * Starts a shell script under dbus-run-session that sets up and locks a keyring, then waits until
 * the script has written the bus address to a file in the temporary home. The constructor reports
 * failure through problem_ rather than by throwing. The destructor ends the whole process group,
 * so the script and what it started go together.
 */
#include "tests/support/LockedKeyring.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/GroupSpawn.h"

namespace testsupport {
namespace {

namespace fs = std::filesystem;

// The key is made and locked away before the prompter arrives; from then on every unlock waits.
constexpr char kScript[] = R"(set -e
printf 'test\n' | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
for i in $(seq 1 100); do
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.freedesktop.secrets 2>/dev/null |
    grep -q true && break
  sleep 0.1
done
printf '%064d' 7 | secret-tool store --label='Orvix token key' application orvix purpose token-key
gdbus call --session --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets \
  --method org.freedesktop.Secret.Service.Lock "['/org/freedesktop/secrets/collection/login']" \
  >/dev/null
"$SILENT_NAME" org.gnome.keyring.SystemPrompter >"$HOME/prompter" &
for i in $(seq 1 100); do grep -q ready "$HOME/prompter" && break; sleep 0.1; done
echo "$DBUS_SESSION_BUS_ADDRESS" >"$HOME/address.tmp"
mv "$HOME/address.tmp" "$HOME/address"
wait
)";

bool Installed(const std::string& program) {
    const std::string command = "command -v " + program + " >/dev/null 2>&1";
    // The shell's own lookup decides, and its exit status is 0 only when the program is found.
    return std::system(command.c_str()) == 0;
}

}  // namespace

LockedKeyring::LockedKeyring() {
    for (const char* program :
         {"dbus-run-session", "gnome-keyring-daemon", "secret-tool", "gdbus"}) {
        if (!Installed(program)) {
            problem_ = std::string(program) +
                       " is not installed (Debian packages dbus-daemon, gnome-keyring, "
                       "libsecret-tools, libglib2.0-bin; scripts/deps.sh installs them)";
            // session_ is still 0 here, so the destructor has nothing to end.
            return;
        }
    }
    const fs::path home = home_.path();
    fs::create_directories(home / "run");
    // A runtime directory has to be accessible to its owner alone.
    fs::permissions(home / "run", fs::perms::owner_all);
    // This is the child's complete environment, so PATH has to be handed on for the script to find
    // its tools.
    std::vector<std::string> env = {
        "HOME=" + home.string(), "XDG_RUNTIME_DIR=" + (home / "run").string(),
        "XDG_DATA_HOME=" + (home / "data").string(), "SILENT_NAME=" ORVIX_SILENT_BUS_NAME,
        "PATH=" + std::string(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin")};
    std::vector<std::string> args = {"dbus-run-session", "--", "/bin/sh", "-c", kScript};
    session_ = SpawnGroup(std::move(args), std::move(env));  // ended as a group
    if (session_ == 0) {
        problem_ = "dbus-run-session could not be started";
    }
    // Each of the script's two waiting loops can take about 10 seconds, and the limit leaves room
    // for both.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (session_ != 0 && std::chrono::steady_clock::now() < deadline) {
        // The script writes under another name and then renames the file, so once it exists it is
        // complete.
        if (fs::exists(home / "address")) {
            address_ = ReadFile(home / "address");
            // Cuts the line feed that echo added. A text of line feeds alone becomes empty,
            // because npos + 1 is 0.
            address_.erase(address_.find_last_not_of('\n') + 1);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Keeps the more exact message of a failed start. After a timeout session_ stays set, so the
    // destructor still ends the group.
    if (problem_.empty()) {
        problem_ = "the locked keyring did not come up";
    }
}

LockedKeyring::~LockedKeyring() {
    if (session_ != 0) {
        // The negative pid addresses the group. With 0 the signal would go to the test's own
        // group, hence the check.
        kill(-session_, SIGTERM);
        // Waits for the group's leader, the only direct child, before home_ is destroyed.
        waitpid(session_, nullptr, 0);
    }
}

}  // namespace testsupport
