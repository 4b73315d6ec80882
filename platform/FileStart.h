#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The first maxBytes of a file (all of a shorter one), read through a close-on-exec descriptor,
// which the standard file streams cannot ask for; none when it cannot be opened or read.
std::optional<std::string> ReadFileStart(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace platform
