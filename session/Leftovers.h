#pragma once

#include <filesystem>

namespace session {

// Removes what a launcher that did not end in order (a crash, a kill) left half-written: the
// temporary files of downloads (setup programs of up to 1 GiB, pictures) and of replacements of
// Orvix.ini and the key file. Only the launcher's own name patterns in its own folders are
// touched. Call it only while holding the single-instance lock: no other launcher of this user
// then writes any of them. programFile: the running program, whose folder holds the downloads.
void RemoveLeftovers(const std::filesystem::path& programFile);

}  // namespace session
