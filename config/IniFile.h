#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// Empty when the file, the section or the key is missing, or the file cannot be read.
std::optional<std::string> ReadIniValue(const std::filesystem::path& file, std::string_view section,
                                        std::string_view key);

// Returns the new text of the file, or nothing to leave it alone.
using IniEdit = std::function<std::optional<std::string>(const std::string& current)>;

// One read-modify-write of the file. Writers of the process take turns, and the file is replaced
// atomically, so concurrent writers never lose each other's keys and readers never see half a
// file. A file that exists but cannot be read is left alone (false): writing would lose its keys.
bool EditIniFile(const std::filesystem::path& file, const IniEdit& edit);

bool WriteIniValue(const std::filesystem::path& file, std::string_view section,
                   std::string_view key, std::string_view value);

}  // namespace app
