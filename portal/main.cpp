// orvix-portal: the reference portal. Prints its API base URL on the first line of stdout, then
// serves until SIGTERM or SIGINT.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "BuildSettings.h"
#include "portal/Options.h"
#include "portal/Portal.h"
#include "portal/PortalServer.h"
#include "portal/RequestLog.h"

namespace {

using namespace portal;
namespace fs = std::filesystem;

// Idle keep-alive connections hold their worker for seconds; past this the process ends
// without waiting for them (the store is consistent after every statement).
constexpr auto kShutdownDeadline = std::chrono::milliseconds(700);

struct TempFolder {
    fs::path path;
    ~TempFolder() { Remove(); }
    void Remove() {
        std::error_code ignored;
        if (!path.empty()) {
            fs::remove_all(path, ignored);
        }
    }
};

std::string MakeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "orvix-portal-XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

sigset_t StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    return signals;
}

// Waits for SIGTERM/SIGINT (blocked in every thread) and stops the server; ends by itself once
// the server has stopped for another reason.
void WatchSignals(PortalServer& server, Stopper& stopper, const std::atomic<bool>& listening,
                  TempFolder& temp) {
    const sigset_t signals = StopSignals();
    const timespec tick{0, 100 * 1000 * 1000};
    while (listening.load() && sigtimedwait(&signals, nullptr, &tick) < 0) {
    }
    if (!listening.load()) {
        return;
    }
    stopper.Stop();
    const auto deadline = std::chrono::steady_clock::now() + kShutdownDeadline;
    while (listening.load()) {
        server.Stop();  // again and again: the first call may come before listening began
        if (std::chrono::steady_clock::now() > deadline) {
            std::fflush(nullptr);
            temp.Remove();
            std::_Exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void PrintSummary(const Options& options, const std::string& origin, const std::string& dbPath) {
    std::cout << "orvix-portal: reference portal on " << origin << "\n"
              << "  web API:        " << origin << "/api/ (signed GET requests)\n"
              << "  game page:      " << origin
              << "/api?action=user.gameServers&ssid=... (signed)\n"
              << "  pages:          " << origin << "/pages/find_pwd ... and " << origin << "/bbs/\n"
              << "  pictures:       " << origin << "/img/*.png\n"
              << "  downloads:      "
              << (options.filesDir.empty() ? "none"
                                           : origin + "/downloads/ from " + options.filesDir)
              << "\n  setup signing:  " << (options.updateKey.empty() ? "none" : options.updateKey)
              << "\n  database:       " << dbPath << "\n"
              << "  demo account:   "
              << (options.demo ? std::string(kDemoUser) + " / " + kDemoPassword : "none (--demo)")
              << "\n  test control:   " << (options.testControl ? "on (/_test/...)" : "off")
              << std::endl;
}

int Run(const Options& options) {
    TempFolder temp;
    std::string dbPath = options.dbPath;
    if (dbPath.empty()) {
        temp.path = MakeTempFolder();
        if (temp.path.empty()) {
            std::cerr << "orvix-portal: cannot create a temporary folder\n";
            return 1;
        }
        dbPath = (temp.path / "portal.db").string();
    }
    std::string error;
    auto store = AccountStore::Open(dbPath, error);
    if (!store) {
        std::cerr << "orvix-portal: cannot open the database " << dbPath << ": " << error << "\n";
        return 1;
    }
    if (options.demo && !SeedDemoAccount(*store, options.passwordIterations)) {
        std::cerr << "orvix-portal: cannot create the demo account\n";
        return 1;
    }
    RequestLog log;
    if (!options.requestLog.empty() && !log.Open(options.requestLog)) {
        std::cerr << "orvix-portal: cannot open the request log " << options.requestLog << "\n";
        return 1;
    }

    std::unique_ptr<SetupSigner> signer;
    if (!options.updateKey.empty() && !(signer = SetupSigner::Load(options.updateKey, error))) {
        std::cerr << "orvix-portal: " << error << "\n";
        return 1;
    }

    ScenarioState scenario;
    Stopper stopper;
    PortalSettings settings{"", options.signKey, options.passwordIterations};
    Portal portal(settings, *store, scenario, stopper);
    PortalServer server(portal, log, options.filesDir, options.testControl, signer.get(),
                        {options.tlsCert, options.tlsKey});
    if (!server.Valid()) {
        std::cerr << "orvix-portal: cannot load the certificate " << options.tlsCert
                  << " or its key " << options.tlsKey << "\n";
        return 1;
    }
    const int port = server.Bind(options.host, options.port);
    if (port <= 0) {
        std::cerr << "orvix-portal: cannot listen on " << options.host << ":" << options.port
                  << "\n";
        return 1;
    }
    // An IPv6 address is written in brackets in an address.
    const std::string host =
        options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host;
    const std::string origin =
        (server.Secure() ? "https://" : "http://") + host + ":" + std::to_string(port);
    // The origin is known once the port is bound, and before the first request.
    portal.SetOrigin(origin);
    std::cout << origin << "/api/" << std::endl;
    PrintSummary(options, origin, dbPath);

    std::atomic<bool> listening{true};
    std::thread watcher(WatchSignals, std::ref(server), std::ref(stopper), std::cref(listening),
                        std::ref(temp));
    const bool served = server.Listen();
    listening = false;
    watcher.join();
    return served || stopper.Stopped() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Stop signals are taken by the watcher thread only; a client that hangs up must not kill us.
    const sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    const std::vector<std::string> args(argv + 1, argv + argc);
    const OptionsParse parse =
        ParseOptions(args, std::getenv("ORVIX_SIGN_KEY"), ORVIX_DEFAULT_SIGN_KEY);
    if (!parse.error.empty() || parse.options.help) {
        std::cerr << (parse.error.empty() ? "" : "orvix-portal: " + parse.error + "\n") << Usage();
        return parse.error.empty() ? 0 : 2;
    }
    return Run(parse.options);
}
