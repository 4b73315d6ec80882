/*
 * Deletes leftover temporary files directly inside one folder. An entry has to match by name, then
 * by type and owner, before it is unlinked, and the count covers successful unlinks only.
 */
#include "platform/Temporaries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace platform {
namespace {

constexpr std::size_t kRandomPart = 6;  // mkstemp's "XXXXXX"

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    // With the prefix "key." a name needs 4 + 6 = 10 characters: "key.aB3xY9" passes, "key.aB3"
    // does not.
    if (name.size() != prefix.size() + kRandomPart || name.substr(0, prefix.size()) != prefix) {
        return false;
    }
    const std::string_view random = name.substr(prefix.size());
    return std::all_of(random.begin(), random.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

bool IsOwnFile(const std::filesystem::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid();
}

}  // namespace

int RemoveTemporaries(const std::filesystem::path& folder, std::string_view prefix) {
    int removed = 0;
    std::error_code error;
    // A folder that cannot be opened gives an empty range, and so the result 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (IsTemporaryName(name, prefix) && IsOwnFile(entry.path()) &&
            unlink(entry.path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace platform
