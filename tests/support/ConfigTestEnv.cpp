/*
 * Moves the current directory and XDG_CONFIG_HOME into the temporary root and puts both back on
 * destruction; both belong to the whole process.
 */
#include "tests/support/ConfigTestEnv.h"

#include <stdlib.h>

#include <fstream>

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
}

ConfigTestEnv::~ConfigTestEnv() {
    // The overload with an error code keeps the destructor from throwing. The folder is left
    // before root_ is destroyed.
    std::error_code ignored;
    std::filesystem::current_path(previousDir_, ignored);
    // An empty optional means that the variable was unset, which differs from being set to an
    // empty text.
    if (previousConfigHome_) {
        setenv("XDG_CONFIG_HOME", previousConfigHome_->c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

void ConfigTestEnv::SetConfigHome(const std::filesystem::path& folder) {
    configHome_ = folder;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
}

std::string ConfigTestEnv::ReadConfigFile() const {
    return ReadFile(configFile());
}

void ConfigTestEnv::WriteConfigFile(const std::string& text) const {
    std::ofstream(configFile(), std::ios::binary) << text;
}

}  // namespace testsupport
