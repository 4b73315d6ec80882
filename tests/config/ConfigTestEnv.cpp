/*
 * Gives a test a private temporary folder, with the working directory and XDG_CONFIG_HOME pointing
 * into it, and puts both back on destruction. Both are process-wide, so environments whose
 * lifetimes overlap must end in reverse order.
 */
#include "tests/config/ConfigTestEnv.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

ConfigTestEnv::ConfigTestEnv() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvix-config-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    root_ = pattern;
    workDir_ = root_ / "run";
    std::filesystem::create_directory(workDir_);
    previousDir_ = std::filesystem::current_path();
    std::filesystem::current_path(workDir_);
    // Copied before SetConfigHome, as setenv may invalidate the pointer; a variable that was unset
    // leaves the optional empty.
    if (const char* old = getenv("XDG_CONFIG_HOME")) {
        previousConfigHome_ = old;
    }
    SetConfigHome(root_ / "config");
}

ConfigTestEnv::~ConfigTestEnv() {
    // Error codes keep the destructor from throwing.
    std::error_code ignored;
    std::filesystem::current_path(previousDir_, ignored);
    if (previousConfigHome_) {
        setenv("XDG_CONFIG_HOME", previousConfigHome_->c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    std::filesystem::remove_all(root_, ignored);
}

void ConfigTestEnv::SetConfigHome(const std::filesystem::path& folder) {
    configHome_ = folder;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
}

std::string ConfigTestEnv::ReadConfigFile() const {
    std::ifstream in(configFile(), std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened reads as an empty string.
    text << in.rdbuf();
    return text.str();
}

void ConfigTestEnv::WriteConfigFile(const std::string& text) const {
    // Replaces the whole content; the temporary stream closes, and so flushes, before the method
    // returns.
    std::ofstream(configFile(), std::ios::binary) << text;
}

}  // namespace testsupport
