/*
 * Runs a portal process for tests over a temporary folder of setup programs. The constructor makes
 * the folder, hands the portal a signing key and starts it; a test then writes a program with Put
 * and passes the address it returns to Announce.
 */
#include "tests/session/SetupPublisher.h"

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace testsupport {

namespace fs = std::filesystem;

SetupPublisher::SetupPublisher() {
    std::string pattern = (fs::temp_directory_path() / "orvix-published-XXXXXX").string();
    files_ = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    // The key file lies beside the folder, not in it, because the portal serves what the folder
    // holds.
    const fs::path pem = files_.parent_path() / (files_.filename().string() + ".pem");
    key_.WritePrivatePem(pem);
    portal_ = std::make_unique<PortalProcess>(
        "", std::vector<std::string>{"--files", files_.string(), "--update-key", pem.string()});
    fs::remove(pem);  // read at start-up
}

SetupPublisher::~SetupPublisher() {
    // The portal ends before the folder it serves is removed.
    portal_.reset();
    std::error_code ignored;
    fs::remove_all(files_, ignored);
}

std::string SetupPublisher::Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(files_ / name, std::ios::binary) << bytes;
    return portal_->Origin() + "/downloads/" + name;
}

bool SetupPublisher::Announce(const std::string& version, const std::string& address,
                              const std::string& extra) const {
    // extra goes in right after the address's closing quote, so it has to begin with a comma, as
    // in ,"size":5.
    return portal_->SetScenario(R"({"update":{"version":")" + version + R"(","file_path":")" +
                                address + "\"" + extra + "}}");
}

std::string MarkerScript(const fs::path& marker) {
    return "#!/bin/sh\necho installed > '" + marker.string() + "'\n";
}

bool WaitForFile(const fs::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace testsupport
