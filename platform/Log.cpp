#include "platform/Log.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/LogFile.h"

namespace platform {
namespace {

struct ProcessLog {
    std::mutex mutex;
    std::unique_ptr<LogFile> file;
    std::atomic<bool> verbose{false};
};

// Outside the object, and lock-free, as the crash handler reads it.
std::atomic<int> currentDescriptor{-1};
static_assert(std::atomic<int>::is_always_lock_free);

ProcessLog& TheLog() {
    static ProcessLog log;
    return log;
}

}  // namespace

std::filesystem::path DefaultLogFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        return std::filesystem::path(state) / "orvix";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".local/state/orvix";
    }
    return {};
}

bool OpenLog(const LogSettings& settings) {
    if (settings.folder.empty()) {
        return false;
    }
    auto file =
        std::make_unique<LogFile>(settings.folder, settings.maxFileBytes, settings.oldFiles);
    if (!file->Open()) {
        return false;
    }
    ProcessLog& log = TheLog();
    std::lock_guard lock(log.mutex);
    log.file = std::move(file);
    log.verbose = settings.verbose;
    currentDescriptor = log.file->Descriptor();
    return true;
}

void CloseLog() {
    ProcessLog& log = TheLog();
    std::lock_guard lock(log.mutex);
    currentDescriptor = -1;
    log.file.reset();
}

std::filesystem::path OpenLogFolder() {
    ProcessLog& log = TheLog();
    std::lock_guard lock(log.mutex);
    return log.file ? log.file->Folder() : std::filesystem::path();
}

bool LogVerbose() {
    return TheLog().verbose;
}

int LogDescriptor() {
    return currentDescriptor;
}

void Log(LogLevel level, std::string_view area, std::string_view message) {
    ProcessLog& log = TheLog();
    if (currentDescriptor < 0 || (level == LogLevel::Debug && !log.verbose)) {
        return;
    }
    const std::string line = FormatLogLine(std::chrono::system_clock::now(), level, area, message);
    std::lock_guard lock(log.mutex);
    if (log.file) {
        log.file->Write(line);
        currentDescriptor = log.file->Descriptor();
    }
}

}  // namespace platform
