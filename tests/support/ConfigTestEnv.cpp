#include "tests/support/ConfigTestEnv.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace testsupport {

ConfigTestEnv::ConfigTestEnv() {
    workDir_ = root() / "run";
    std::filesystem::create_directory(workDir_);
    previousDir_ = std::filesystem::current_path();
    std::filesystem::current_path(workDir_);
    if (const char* old = getenv("XDG_CONFIG_HOME")) {
        previousConfigHome_ = old;
    }
    SetConfigHome(root() / "config");
    // Tokens of a test never reach the desktop's keyring: the key file serves them. The keyring
    // suite brings a keyring of its own.
    if (const char* old = getenv("DBUS_SESSION_BUS_ADDRESS")) {
        previousBus_ = old;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

ConfigTestEnv::~ConfigTestEnv() {
    std::error_code ignored;
    std::filesystem::current_path(previousDir_, ignored);
    if (previousConfigHome_) {
        setenv("XDG_CONFIG_HOME", previousConfigHome_->c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    if (previousBus_) {
        setenv("DBUS_SESSION_BUS_ADDRESS", previousBus_->c_str(), 1);
    } else {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

void ConfigTestEnv::SetConfigHome(const std::filesystem::path& folder) {
    configHome_ = folder;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
}

std::string ConfigTestEnv::ReadConfigFile() const {
    std::ifstream in(configFile(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ConfigTestEnv::WriteConfigFile(const std::string& text) const {
    std::ofstream(configFile(), std::ios::binary) << text;
}

}  // namespace testsupport
