#pragma once

#include <filesystem>

namespace platform {

// A folder that only this user can write to: a real folder (not a link), owned by the user, with
// no write permission for group or others. What lies in it cannot be added, swapped or changed by
// anyone else.
bool IsPrivateFolder(const std::filesystem::path& folder);

// The user's private runtime folder: "$XDG_RUNTIME_DIR" when it is absolute and private, else
// "orvix-<uid>" in the temporary folder, made private when missing; empty when neither is.
std::filesystem::path UserRuntimeFolder();

}  // namespace platform
