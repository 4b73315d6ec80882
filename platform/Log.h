#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

// The launcher's log: one line an event, with its time, level and area, in a file the player can
// hand to support. Every line is masked (platform/LogMask.h) before it is written. Until the
// program opens the log (and in the statistics library, which never does), lines go nowhere.
namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogSettings {
    std::filesystem::path folder;
    std::size_t maxFileBytes = 1u << 20;
    int oldFiles = 3;      // orvix.log.1 … orvix.log.<oldFiles> beside orvix.log
    bool verbose = false;  // debug lines too
};

// "$XDG_STATE_HOME/orvix", else "~/.local/state/orvix"; empty when neither is known.
std::filesystem::path DefaultLogFolder();

// Opens the process's log (folder made 0700, files 0600). False when the folder or the file cannot
// be made: the launcher then runs without a log.
bool OpenLog(const LogSettings& settings);
void CloseLog();

// The folder of the open log; empty while none is open.
std::filesystem::path OpenLogFolder();
bool LogVerbose();

// The descriptor of the file lines go to now, for the crash handler; -1 while none is open.
int LogDescriptor();

void Log(LogLevel level, std::string_view area, std::string_view message);
inline void LogDebug(std::string_view area, std::string_view message) {
    Log(LogLevel::Debug, area, message);
}
inline void LogInfo(std::string_view area, std::string_view message) {
    Log(LogLevel::Info, area, message);
}
inline void LogWarning(std::string_view area, std::string_view message) {
    Log(LogLevel::Warning, area, message);
}
inline void LogError(std::string_view area, std::string_view message) {
    Log(LogLevel::Error, area, message);
}

}  // namespace platform
