#include "platform/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/LogMask.h"

namespace platform {
namespace {

// A page that prints megabytes to its console would otherwise fill the log in one line.
constexpr std::size_t kMaxMessageBytes = 4096;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "DEBUG";
        case LogLevel::Info:
            return "INFO ";
        case LogLevel::Warning:
            return "WARN ";
        case LogLevel::Error:
            return "ERROR";
    }
    return "?    ";
}

void AppendOneLine(std::string& line, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 15];
        } else {
            line += c;
        }
    }
}

std::string TimeText(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char date[32];
    char zone[8];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    std::strftime(zone, sizeof zone, "%z", &local);
    char text[48];
    std::snprintf(text, sizeof text, "%s.%03d%s", date, static_cast<int>(millis), zone);
    return text;
}

bool SameFile(const std::filesystem::path& path, int fd) {
    struct stat onDisk {};
    struct stat open {};
    return ::stat(path.c_str(), &onDisk) == 0 && ::fstat(fd, &open) == 0 &&
           onDisk.st_dev == open.st_dev && onDisk.st_ino == open.st_ino;
}

}  // namespace

std::string FormatLogLine(std::chrono::system_clock::time_point time, LogLevel level,
                          std::string_view area, std::string_view message) {
    std::string masked = MaskSecrets(message);
    const bool cut = masked.size() > kMaxMessageBytes;
    if (cut) {
        masked.resize(kMaxMessageBytes);
    }
    std::string line = TimeText(time) + ' ' + LevelName(level) + ' ';
    AppendOneLine(line, area);
    line += ": ";
    AppendOneLine(line, masked);
    if (cut) {
        line += " [cut]";
    }
    line += '\n';
    return line;
}

LogFile::LogFile(std::filesystem::path folder, std::size_t maxFileBytes, int oldFiles)
    : folder_(std::move(folder)), maxFileBytes_(maxFileBytes), oldFiles_(oldFiles) {}

LogFile::~LogFile() {
    CloseCurrent();
}

bool LogFile::Open() {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    // The log names the player's portal and accounts' outcomes: for the player's eyes only.
    if (::chmod(folder_.c_str(), S_IRWXU) != 0) {
        return false;
    }
    return OpenCurrent();
}

bool LogFile::OpenCurrent() {
    const std::filesystem::path path = folder_ / kLogFileName;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        return false;
    }
    ::fchmod(fd_, S_IRUSR | S_IWUSR);  // a file left by an older run with other bits
    struct stat info {};
    size_ = ::fstat(fd_, &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
    return true;
}

void LogFile::CloseCurrent() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void LogFile::Write(std::string_view line) {
    if (fd_ < 0) {
        return;
    }
    if (size_ > 0 && size_ + line.size() > maxFileBytes_) {
        Rotate();
        if (fd_ < 0) {
            return;
        }
    }
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t written = ::write(fd_, line.data() + done, line.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            break;  // a full disk loses lines, not the launcher
        }
        done += static_cast<std::size_t>(written);
    }
    size_ += done;
}

// Another launcher of the same player (a second start, the update copy) may have rotated first:
// then its new file is taken as it is.
void LogFile::Rotate() {
    const std::filesystem::path current = folder_ / kLogFileName;
    if (SameFile(current, fd_)) {
        std::error_code error;
        for (int n = oldFiles_; n >= 1; --n) {
            const std::filesystem::path older =
                folder_ / (std::string(kLogFileName) + "." + std::to_string(n));
            const std::filesystem::path newer =
                n == 1 ? current
                       : folder_ / (std::string(kLogFileName) + "." + std::to_string(n - 1));
            std::filesystem::rename(newer, older, error);
        }
        if (oldFiles_ < 1) {
            std::filesystem::remove(current, error);
        }
    }
    CloseCurrent();
    OpenCurrent();
}

}  // namespace platform
