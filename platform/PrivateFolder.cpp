/*
 * Picks a folder for the user's runtime files and returns it only after lstat has shown its type,
 * owner and permission bits.
 */
#include "platform/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace platform {

bool IsPrivateFolder(const std::filesystem::path& folder) {
    struct stat info {};
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::filesystem::path UserRuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime)) {
        return runtime;
    }
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) {
        return {};
    }
    const std::filesystem::path own = temporary / ("orvix-" + std::to_string(getuid()));
    // The result is ignored, as mkdir also fails when the folder exists; the check below decides
    // for old and new alike.
    mkdir(own.c_str(), 0700);
    return IsPrivateFolder(own) ? own : std::filesystem::path();
}

}  // namespace platform
