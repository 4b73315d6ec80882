// Everything the handler does is async-signal-safe (write, open, close, clock_gettime, raise),
// except backtrace(), which is safe once libgcc is loaded: the install loads it.
#include "platform/CrashTrace.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <system_error>

#include "platform/FileStart.h"
#include "platform/Log.h"

namespace platform {
namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 64;

char markPath[4096];
// A stack overflow leaves no stack for the handler of the main thread: it runs on this one.
alignas(16) char alternateStack[64 * 1024];

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
    }
    return "signal";
}

// A text put together without the allocator or stdio.
class SafeText {
public:
    void Add(const char* text) {
        while (*text != '\0' && size_ < sizeof text_) {
            text_[size_++] = *text++;
        }
    }
    void AddNumber(long value, int digits) {
        char reversed[24];
        int count = 0;
        do {
            reversed[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0 && count < 20);
        for (; count < digits; ++count) {
            reversed[count] = '0';
        }
        while (count > 0 && size_ < sizeof text_) {
            text_[size_++] = reversed[--count];
        }
    }
    void WriteTo(int fd) const {
        [[maybe_unused]] const ssize_t written = ::write(fd, text_, size_);
    }

private:
    char text_[256];
    std::size_t size_ = 0;
};

// Universal time from the clock (days to a civil date as in Howard Hinnant's algorithms), in the
// log's own form.
void AddTimeNow(SafeText& text) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long days = now.tv_sec / 86400;
    const long secondOfDay = now.tv_sec % 86400;
    const long z = days + 719468;
    const long era = z / 146097;
    const long dayOfEra = z - era * 146097;
    const long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long mp = (5 * dayOfYear + 2) / 153;
    const long day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const long month = mp < 10 ? mp + 3 : mp - 9;
    const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    text.AddNumber(year, 4);
    text.Add("-");
    text.AddNumber(month, 2);
    text.Add("-");
    text.AddNumber(day, 2);
    text.Add("T");
    text.AddNumber(secondOfDay / 3600, 2);
    text.Add(":");
    text.AddNumber(secondOfDay / 60 % 60, 2);
    text.Add(":");
    text.AddNumber(secondOfDay % 60, 2);
    text.Add(".");
    text.AddNumber(now.tv_nsec / 1000000, 3);
    text.Add("+0000");
}

void LeaveMark(int signal) {
    if (markPath[0] == '\0') {
        return;
    }
    const int fd = ::open(markPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        SafeText name;
        name.Add(SignalName(signal));
        name.WriteTo(fd);
        ::close(fd);
    }
}

void OnCrash(int signal) {
    const int saved = errno;
    LeaveMark(signal);
    if (const int fd = LogDescriptor(); fd >= 0) {
        SafeText line;
        AddTimeNow(line);
        line.Add(" ERROR crash: ");
        line.Add(SignalName(signal));
        line.Add(" (signal ");
        line.AddNumber(signal, 1);
        line.Add("), backtrace:\n");
        line.WriteTo(fd);
        void* frames[kMaxFrames];
        backtrace_symbols_fd(frames, backtrace(frames, kMaxFrames), fd);
    }
    errno = saved;
    // The handler is the default one again (SA_RESETHAND): the signal, blocked while this runs,
    // ends the process as soon as it returns.
    ::raise(signal);
}

}  // namespace

void InstallCrashTrace(const std::filesystem::path& logFolder) {
    const std::string mark = logFolder.empty() ? "" : (logFolder / kCrashMarkFile).string();
    markPath[0] = '\0';
    if (mark.size() < sizeof markPath) {
        mark.copy(markPath, mark.size());
        markPath[mark.size()] = '\0';
    }
    void* frame[1];
    backtrace(frame, 1);

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = &OnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (const int signal : kCrashSignals) {
        sigaction(signal, &action, nullptr);
    }
}

std::optional<std::string> TakeCrashMark(const std::filesystem::path& logFolder) {
    const std::filesystem::path mark = logFolder / kCrashMarkFile;
    const std::optional<std::string> text = ReadFileStart(mark, 256);
    if (!text) {
        return std::nullopt;
    }
    const std::string name = text->substr(0, text->find('\n'));
    std::error_code error;
    std::filesystem::remove(mark, error);
    return name.empty() ? "a signal" : name;
}

}  // namespace platform
