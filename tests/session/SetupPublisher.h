#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/PortalProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestSigningKey.h"

namespace testsupport {

// A reference portal that publishes setup programs: it signs with a key made when the test runs
// and serves the files of its own folder under /downloads/.
class SetupPublisher {
public:
    SetupPublisher();
    ~SetupPublisher();

    bool Running() const { return portal_->Running(); }
    PortalProcess& Portal() const { return *portal_; }
    const TestSigningKey& Key() const { return key_; }

    // Puts a setup program under name into the portal's folder; its address.
    std::string Put(const std::string& name, const std::string& bytes) const;
    // Announces version at address; extra adds members of the scenario's "update".
    bool Announce(const std::string& version, const std::string& address,
                  const std::string& extra = "") const;

private:
    TestSigningKey key_;
    std::filesystem::path files_;
    std::unique_ptr<PortalProcess> portal_;
};

// A shell script that creates the marker file when it runs.
std::string MarkerScript(const std::filesystem::path& marker);
// Waits until the file exists, at most about ten seconds.
bool WaitForFile(const std::filesystem::path& file);

}  // namespace testsupport
