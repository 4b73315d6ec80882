#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace api {

struct HttpOptions {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;  // 0: no overall bound, the low-speed limit still applies
    long lowSpeedBytesPerSecond = 1;
    long lowSpeedSeconds = 15;
    std::size_t maxBodyBytes = 8u << 20;
    std::string userAgent;
    std::vector<std::string> headers;
    // When set to true by another thread, the transfer ends within about a second, also while
    // connecting or while no data comes.
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse {
    // False when no request reached a server: a malformed URL, a name that does not resolve, a
    // refused connection.
    bool sent = false;
    long status = 0;
    // True when the whole body arrived within the limits and the sink took all of it.
    bool complete = false;
    std::string error;
    // The final answer's headers (not those of a redirect), by lower-case name; the last of a
    // repeated header wins.
    std::map<std::string, std::string> headers;

    // The header's value, or the empty text.
    std::string Header(const std::string& lowerCaseName) const;
};

// Receives the body in pieces; returning false aborts the transfer.
using BodySink = std::function<bool(std::string_view chunk)>;

// One GET with bounded time, redirects (http and https only, at most 5) and body size. Each thread
// keeps its own handle, so connections to the same host are reused.
HttpResponse HttpGet(const std::string& url, const HttpOptions& options, const BodySink& sink);

struct CurlLibrary;

// The program's end: every transfer under way ends within about a second, and none starts after
// (each fails like a request that reached no server).
void StopAllTransfers();

// HttpGet through the given libcurl: the process's own, or null for one that could not be loaded,
// which fails like a request that reached no server.
HttpResponse HttpGetThrough(const CurlLibrary* library, const std::string& url,
                            const HttpOptions& options, const BodySink& sink);

}  // namespace api
