#pragma once

#include <filesystem>
#include <optional>
#include <string>

// A crash leaves its trace in the log: on SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT a handler
// writes a line and the backtrace to the log's open descriptor and leaves a mark file beside it,
// then dies of the same signal as before, so the desktop's crash handling still sees it.
namespace platform {

// The mark's name in the log folder.
inline constexpr char kCrashMarkFile[] = "crashed";

// Installs the handlers for the log folder's mark. The web engine puts the default handlers back
// while it starts, so this is called again once it runs.
void InstallCrashTrace(const std::filesystem::path& logFolder);

// The signal's name ("SIGSEGV") that ended the last run in that folder, taken away with its mark;
// empty when the last run left none.
std::optional<std::string> TakeCrashMark(const std::filesystem::path& logFolder);

}  // namespace platform
