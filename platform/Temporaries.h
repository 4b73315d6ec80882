#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Removes the files in folder that mkstemp made from prefix + "XXXXXX" and that nobody finished:
// regular files (links are not followed) of this user whose name is the prefix and six letters
// or digits. Only for a caller that knows no writer of that pattern still runs. The number
// removed.
int RemoveTemporaries(const std::filesystem::path& folder, std::string_view prefix);

}  // namespace platform
