// The one kind of exchange with the portal: a GET of the API address with the request's query.
#include <chrono>
#include <cstring>
#include <mutex>

#include "api/CommonUtils.h"
#include "api/ExchangeHolds.h"
#include "api/ExchangeRecord.h"
#include "api/HttpClient.h"
#include "api/RetryAfter.h"
#include "api/Settings.h"
#include "api/WebAddress.h"
#include "platform/DebugLog.h"

namespace {

// Answers are a few kilobytes; a game list of thousands of lines stays far below this.
constexpr std::size_t kMaxAnswerBytes = 8u << 20;
constexpr long kMaxConnectMs = 5000;

// Kept per thread so that a request does not rebuild the header texts; only the time-out is read
// again, as the environment may change it.
const api::HttpOptions& ApiRequestOptions() {
    thread_local api::HttpOptions options = [] {
        api::HttpOptions fixed;
        fixed.maxBodyBytes = kMaxAnswerBytes;
        fixed.userAgent = ORVIX_USER_AGENT;
        fixed.headers = {"Accept: *,*/*", "Accept-Language: zh-cn",
                         "Content-Type:   application/x-www-form-urlencoded"};
        return fixed;
    }();
    options.totalTimeoutMs = api::ApiTimeoutMs();
    options.connectTimeoutMs = std::min(kMaxConnectMs, options.totalTimeoutMs);
    return options;
}

std::string StatusMessage(long status) {
    const char* format = nullptr;
    switch (status) {
        case 400:
            format = " %d ,invalid syntax";
            break;
        case 404:
            format = " %d ,Requested URL not found";
            break;
        case 405:
            format = " %d ,Server does not support requested method";
            break;
        case 500:
            format = " %d ,Unknown server error";
            break;
        case 503:
            format = " %d ,Server capacity reached";
            break;
        default:
            format = "HTTP error code %d";
            break;
    }
    char line[64];
    std::snprintf(line, sizeof line, format, static_cast<int>(status));
    return line;
}

// A portal that is overloaded or recovering may say when to come back; the launcher's timed work
// heeds that (api/ExchangeHolds.h). An answer clears what an earlier one asked.
void NoteHold(REQUEST_TYPE type, const api::HttpResponse& response) {
    if (response.status == 200) {
        api::PortalHolds().Release(type);
        return;
    }
    if (const auto hold = api::HoldOf(response.status, response.Header("retry-after"),
                                      std::chrono::system_clock::now())) {
        api::PortalHolds().Hold(type, std::chrono::steady_clock::now() + *hold);
    }
}

void Record(const std::string& query, const api::HttpResponse& response, std::size_t bytes,
            std::chrono::steady_clock::time_point start) {
    const bool ok = response.sent && response.status == 200 && response.complete;
    api::RecordExchange({
        .when = std::chrono::system_clock::now(),
        .action = api::ActionOfQuery(query),
        .sent = response.sent,
        .status = response.status,
        .complete = response.complete,
        .milliseconds = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now() - start)
                                              .count()),
        .bytes = bytes,
        .error = ok ? std::string() : response.error,
    });
}

// Said once per base address rather than at every request.
void SayRefused(const std::string& refusal) {
    static std::mutex mutex;
    static std::string said;
    std::lock_guard lock(mutex);
    if (said != refusal) {
        said = refusal;
        platform::DebugOutput("orvix.api", refusal);
    }
}

}  // namespace

std::string CCommonUtils::GetAPI() {
    return api::ApiBaseUrl();
}

int CCommonUtils::RequestFromServer(REQUEST_TYPE type, std::string query, std::string& answer) {
    if (const std::string refusal = api::ApiBaseRefusal(); !refusal.empty()) {
        SayRefused(refusal);
        return -1;
    }
    std::string body;
    const auto start = std::chrono::steady_clock::now();
    const api::HttpResponse response =
        api::HttpGet(GetAPI() + "?" + query, ApiRequestOptions(), [&body](std::string_view chunk) {
            body.append(chunk);
            return true;
        });
    Record(query, response, body.size(), start);
    if (!response.sent) {
        platform::DebugOutput("orvix.api", "request not sent: " + response.error);
        return -1;
    }
    NoteHold(type, response);
    if (response.status != 200) {
        platform::DebugOutput("orvix.api", response.status == 0 ? "no answer: " + response.error
                                                                : StatusMessage(response.status));
        answer.clear();
        return 1;
    }
    if (!response.complete) {
        platform::DebugOutput("orvix.api", "answer not read: " + response.error);
        answer.clear();
        return 1;
    }
    body.resize(std::strlen(body.c_str()));  // the answer is a C text: it ends at a NUL byte
    answer = std::move(body);
    return 1;
}

bool CCommonUtils::Exchange(REQUEST_TYPE type, const std::string& query, std::string& answer) {
    return RequestFromServer(type, query, answer) == 1 && !answer.empty();
}

std::string CCommonUtils::GameServerListAddress() {
    return api::UrlOrigin(GetAPI()) + "/api?action=user.gameServers";
}
