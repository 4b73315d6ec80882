#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "portal/Signature.h"

namespace portal {

struct LoggedRequest {
    std::string method;
    std::string path;   // as received, still percent-encoded
    std::string query;  // as received, still percent-encoded
    std::string action;
    SignVariant sign = SignVariant::None;
    int status = 0;
    // The headers a client says itself with, by name, when it sent them.
    std::vector<std::pair<std::string, std::string>> headers;
};

// One JSON object per line and request, flushed at once, so a test can read it while the
// portal runs.
class RequestLog {
public:
    // Appends to the file; a log that cannot be opened is an error for the caller to report.
    bool Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    void Write(const LoggedRequest& request);

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::mutex mutex_;
    std::unique_ptr<std::FILE, Closer> file_;
};

// The line written for one request, without its line feed.
std::string RequestLogLine(const LoggedRequest& request, long long timeMs);

}  // namespace portal
