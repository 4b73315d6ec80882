/*
 * Decides where an install keeps its per-user files and downloads. A mark file in the program
 * folder tells a package install from the other kind, and that choice selects the download folder
 * and whether the process changes its working directory. The user folders come from an environment
 * variable or, failing that, from HOME.
 */
#include "platform/InstallLayout.h"

#include <cstdlib>
#include <system_error>

namespace platform {
namespace {

std::filesystem::path UserFolder(const char* variable, const char* underHome) {
    const char* base = std::getenv(variable);
    // An unset, empty or relative value falls through to HOME: with HOME=/home/u, ".config" gives
    // /home/u/.config/orvix.
    if (base != nullptr && base[0] == '/') {
        return std::filesystem::path(base) / "orvix";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / underHome / "orvix";
    }
    return {};
}

}  // namespace

InstallKind InstallKindOf(const std::filesystem::path& programFolder) {
    std::error_code error;
    // The error overload does not throw; a mark that cannot be examined counts as Own.
    return std::filesystem::is_regular_file(programFolder / kPackageMarkFile, error)
               ? InstallKind::Package
               : InstallKind::Own;
}

std::filesystem::path UserConfigFolder() {
    return UserFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path UserDataFolder() {
    return UserFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path UserCacheFolder() {
    return UserFolder("XDG_CACHE_HOME", ".cache");
}

std::filesystem::path DownloadFolder(const std::filesystem::path& programFolder) {
    if (InstallKindOf(programFolder) == InstallKind::Package) {
        // Without a home the working folder's own "data" has to do.
        const std::filesystem::path cache = UserCacheFolder();
        return cache.empty() ? std::filesystem::path("data") : cache / "data";
    }
    return programFolder / "data";
}

bool EnterWorkFolder(const std::filesystem::path& programFolder) {
    if (InstallKindOf(programFolder) != InstallKind::Package) {
        return true;
    }
    const std::filesystem::path folder = UserDataFolder();
    if (folder.empty()) {
        return false;
    }
    std::error_code error;
    // True only when the folder was newly created, so an existing one keeps its permissions.
    if (std::filesystem::create_directories(folder, error)) {
        // Orvix.ini keeps the protected tokens and the account names.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    }
    if (error) {
        return false;
    }
    // ConfigFilePath looks in the current directory, so settings read before this change would
    // come from another folder.
    std::filesystem::current_path(folder, error);
    return !error;
}

}  // namespace platform
