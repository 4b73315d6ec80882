#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Log.h"

namespace platform {

// The current file's name in the log folder; older ones carry ".1", ".2", … (".1" the newest).
inline constexpr char kLogFileName[] = "orvix.log";

// "2026-12-18T13:40:01.123+0800 INFO  api: message": local time, the message masked, control
// characters shown as "\n", "\t" or "\x1b" so that an event stays one line, and cut at a few
// kilobytes. Ends with a line feed.
std::string FormatLogLine(std::chrono::system_clock::time_point time, LogLevel level,
                          std::string_view area, std::string_view message);

// One log folder's files, appended to (close-on-exec) and rotated by size. Not thread-safe: the
// process's log serialises its writers.
class LogFile {
public:
    LogFile(std::filesystem::path folder, std::size_t maxFileBytes, int oldFiles);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool Open();
    void Write(std::string_view line);
    int Descriptor() const { return fd_; }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    void Rotate();
    bool OpenCurrent();
    void CloseCurrent();

    std::filesystem::path folder_;
    std::size_t maxFileBytes_;
    int oldFiles_;
    int fd_ = -1;
    std::size_t size_ = 0;
};

}  // namespace platform
