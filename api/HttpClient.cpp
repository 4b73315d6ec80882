#include "api/HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace api {
namespace {

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

struct Transfer {
    const BodySink* sink = nullptr;
    std::size_t received = 0;
    std::size_t limit = 0;
    bool overLimit = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    const std::size_t bytes = size * count;
    transfer->received += bytes;
    if (transfer->received > transfer->limit) {
        transfer->overLimit = true;
        return 0;
    }
    if (*transfer->sink && !(*transfer->sink)(std::string_view(data, bytes))) {
        return 0;
    }
    return bytes;
}

int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(context)->load() ? 1 : 0;
}

// Errors raised before any request reached a server.
bool NothingSent(CURLcode code) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_FAILED_INIT:
        case CURLE_URL_MALFORMAT:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            return true;
        default:
            return false;
    }
}

CURL* ThreadHandle() {
    thread_local EasyHandle handle(curl_easy_init());
    return handle.get();
}

void Configure(CURL* curl, const std::string& url, const HttpOptions& options, curl_slist* headers,
               Transfer* transfer) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, nullptr);
    if (!options.userAgent.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERAGENT, options.userAgent.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, transfer);
    if (options.cancel != nullptr) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, options.cancel);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
}

}  // namespace

void EnsureHttpInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse HttpGet(const std::string& url, const HttpOptions& options, const BodySink& sink) {
    EnsureHttpInitialised();
    HttpResponse response;
    CURL* curl = ThreadHandle();
    if (curl == nullptr) {
        response.error = "no HTTP handle";
        return response;
    }
    curl_easy_reset(curl);  // keeps the connection cache of this thread

    HeaderList headers;
    for (const auto& header : options.headers) {
        curl_slist* grown = curl_slist_append(headers.get(), header.c_str());
        if (grown == nullptr) {
            response.error = "out of memory";
            return response;
        }
        headers.release();
        headers.reset(grown);
    }

    Transfer transfer{&sink, 0, options.maxBodyBytes, false};
    Configure(curl, url, options, headers.get(), &transfer);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);

    response.sent = !NothingSent(code);
    response.complete = code == CURLE_OK;
    if (code != CURLE_OK) {
        response.error = transfer.overLimit ? "body over the size limit" : curl_easy_strerror(code);
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    return response;
}

}  // namespace api
