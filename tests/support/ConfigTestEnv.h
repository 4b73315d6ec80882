#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/TempFolder.h"

namespace testsupport {

// Runs a test in a fresh temporary current directory with its own XDG_CONFIG_HOME, so that
// Orvix.ini and the token key never touch the user's or another test's files.
class ConfigTestEnv {
public:
    ConfigTestEnv();
    ~ConfigTestEnv();
    ConfigTestEnv(const ConfigTestEnv&) = delete;
    ConfigTestEnv& operator=(const ConfigTestEnv&) = delete;

    const std::filesystem::path& root() const { return root_.path(); }
    const std::filesystem::path& workDir() const { return workDir_; }
    std::filesystem::path configFile() const { return workDir_ / "Orvix.ini"; }
    std::filesystem::path keyFile() const { return configHome_ / "orvix" / "key"; }

    // Points XDG_CONFIG_HOME elsewhere for the rest of the test.
    void SetConfigHome(const std::filesystem::path& folder);

    std::string ReadConfigFile() const;
    void WriteConfigFile(const std::string& text) const;

private:
    TempFolder root_{"orvix-config"};
    std::filesystem::path workDir_;
    std::filesystem::path configHome_;
    std::filesystem::path previousDir_;
    std::optional<std::string> previousConfigHome_;
};

}  // namespace testsupport
