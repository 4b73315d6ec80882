/*
 * Appends one JSON line per request to a file shared by several threads. Write stamps the request
 * with the wall clock and has RequestLogLine format it, then takes the mutex for the output alone.
 * The file must be open before threads begin to write, because file_ is tested outside the lock.
 */
#include "portal/RequestLog.h"

#include <chrono>

#include <json/json.h>

namespace portal {

bool RequestLog::Open(const std::string& path) {
    file_.reset(std::fopen(path.c_str(), "a"));
    return file_ != nullptr;
}

void RequestLog::Write(const LoggedRequest& request) {
    // Without an open file requests are dropped silently; Open's result is the only report.
    if (!file_) {
        return;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string line =
        RequestLogLine(request,
                       std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
        "\n";
    // The whole line goes out under one lock, so lines never interleave, though their time_ms
    // values can be slightly out of order.
    std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), file_.get());
    std::fflush(file_.get());
}

std::string RequestLogLine(const LoggedRequest& request, long long timeMs) {
    Json::Value entry(Json::objectValue);
    entry["time_ms"] = static_cast<Json::Int64>(timeMs);
    entry["method"] = request.method;
    entry["path"] = request.path;
    entry["query"] = request.query;
    entry["action"] = request.action;
    entry["sign_ok"] = request.sign != SignVariant::None;
    entry["sign_variant"] = SignVariantName(request.sign);
    entry["status"] = request.status;
    Json::Value headers(Json::objectValue);
    for (const auto& [name, value] : request.headers) {
        headers[name] = value;
    }
    entry["headers"] = headers;
    // ASCII only: a malformed request line must not make the log unreadable as UTF-8.
    Json::StreamWriterBuilder builder;
    // Empty indentation keeps the object on a single line, which the one-line-per-request format
    // depends on.
    builder["indentation"] = "";
    builder["emitUTF8"] = false;
    return Json::writeString(builder, entry);
}

}  // namespace portal
