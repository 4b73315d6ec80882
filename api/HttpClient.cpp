#include "api/HttpClient.h"

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "api/CurlLibrary.h"
#include "api/ProxyChoice.h"
#include "api/WebAddress.h"

namespace api {
namespace {

// Trivially destroyed, so workers may still read it while the program ends.
std::atomic<bool> allStopped{false};

struct EasyDeleter {
    const CurlLibrary* curl;
    void operator()(CURL* handle) const { curl->easyCleanup(handle); }
};
struct ListDeleter {
    const CurlLibrary* curl;
    void operator()(curl_slist* list) const { curl->slistFreeAll(list); }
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

// One header line at a time; a status line starts the headers of a new answer (after a redirect
// or an interim answer), so only the final answer's are kept.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* context) {
    auto* headers = static_cast<std::map<std::string, std::string>*>(context);
    const std::string_view line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        headers->clear();
        return line.size();
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return line.size();
    }
    std::string name(line.substr(0, colon));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string_view blanks = " \t\r\n";
    std::string_view value = line.substr(colon + 1);
    value.remove_prefix(std::min(value.find_first_not_of(blanks), value.size()));
    value = value.substr(0, value.find_last_not_of(blanks) + 1);
    (*headers)[std::move(name)] = std::string(value);
    return line.size();
}

// libcurl calls it about once a second also while nothing arrives: a stop ends a held transfer.
int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(context);
    return allStopped.load() || (cancel != nullptr && cancel->load()) ? 1 : 0;
}

// libcurl's own sockets are inherited by every program the launcher starts; these are not.
curl_socket_t OpenSocket(void*, curlsocktype, curl_sockaddr* address) {
    return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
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

// Only the process's library, which is never unloaded, comes here: the handle outlives the call.
CURL* ThreadHandle(const CurlLibrary& curl) {
    thread_local EasyHandle handle(curl.easyInit(), EasyDeleter{&curl});
    return handle.get();
}

// Sets options until one is not taken; the first refusal is kept. Every option counts: one that
// does not take (a libcurl older than 7.85 knows no protocol limits, a text finds no memory)
// would leave the transfer without a bound it must have.
class OptionSetter {
public:
    OptionSetter(const CurlLibrary& library, CURL* curl) : library_(library), curl_(curl) {}

    template <typename Value>
    void operator()(CURLoption option, Value value) {
        if (refused_ == CURLE_OK) {
            refused_ = library_.easySetopt(curl_, option, value);
            option_ = option;
        }
    }
    // Empty when every option was taken.
    std::string Refusal() const {
        if (refused_ == CURLE_OK) {
            return {};
        }
        return "libcurl did not take option " + std::to_string(option_) + " (" +
               library_.easyStrerror(refused_) + "); nothing sent";
    }

private:
    const CurlLibrary& library_;
    CURL* curl_;
    CURLcode refused_ = CURLE_OK;
    CURLoption option_{};
};

// libcurl takes the CA bundle its build names, not OpenSSL's per-process variables; a run that
// names its own authorities there (as OpenSSL and the curl tool read them) is heard.
void TrustedAuthorities(OptionSetter& set) {
    if (const char* file = std::getenv("SSL_CERT_FILE"); file != nullptr && *file != '\0') {
        set(CURLOPT_CAINFO, file);
    }
    if (const char* folder = std::getenv("SSL_CERT_DIR"); folder != nullptr && *folder != '\0') {
        set(CURLOPT_CAPATH, folder);
    }
}

void TrustedProxyAuthorities(OptionSetter& set) {
    if (const char* file = std::getenv("SSL_CERT_FILE"); file != nullptr && *file != '\0') {
        set(CURLOPT_PROXY_CAINFO, file);
    }
    if (const char* folder = std::getenv("SSL_CERT_DIR"); folder != nullptr && *folder != '\0') {
        set(CURLOPT_PROXY_CAPATH, folder);
    }
}

// What an https request is redirected to stays https, unless cleartext is allowed everywhere.
const char* RedirectProtocols(const std::string& url) {
    std::string scheme = url.substr(0, url.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "https" && !CleartextAllowedEverywhere() ? "https" : "http,https";
}

// Every exchange takes the launcher's one proxy decision; libcurl's own reading of the
// environment is overridden, so the engine and the API never go different ways.
void SetProxy(OptionSetter& set, const api::ProxyRoute& route) {
    set(CURLOPT_PROXY, route.server ? CurlProxyAddress(*route.server).c_str() : "");
    if (!route.server) {
        return;
    }
    set(CURLOPT_NOPROXY, route.noProxy.c_str());
    if (!route.server->user.empty()) {
        set(CURLOPT_PROXYUSERNAME, route.server->user.c_str());
        set(CURLOPT_PROXYPASSWORD, route.server->password.c_str());
        set(CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
    }
    if (route.server->scheme == ProxyScheme::Https) {
        TrustedProxyAuthorities(set);
    }
}

std::string Configure(const CurlLibrary& library, CURL* curl, const std::string& url,
                      const HttpOptions& options, curl_slist* headers, Transfer* transfer,
                      HttpResponse* response, const api::ProxyRoute& route) {
    OptionSetter set(library, curl);
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, RedirectProtocols(url));
    TrustedAuthorities(set);
    SetProxy(set, route);
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 5L);
    set(CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    set(CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    set(CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytesPerSecond);
    set(CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
    set(CURLOPT_TCP_NODELAY, 1L);
    set(CURLOPT_ACCEPT_ENCODING, "");  // every coding this libcurl can unpack
    if (!options.userAgent.empty()) {
        set(CURLOPT_USERAGENT, options.userAgent.c_str());
    }
    set(CURLOPT_HTTPHEADER, headers);
    set(CURLOPT_WRITEFUNCTION, OnBody);
    set(CURLOPT_WRITEDATA, transfer);
    set(CURLOPT_HEADERFUNCTION, OnHeader);
    set(CURLOPT_HEADERDATA, &response->headers);
    set(CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
    set(CURLOPT_XFERINFOFUNCTION, OnProgress);
    set(CURLOPT_XFERINFODATA, options.cancel);
    set(CURLOPT_NOPROGRESS, 0L);
    return set.Refusal();
}

// Why the address is not fetched at all; empty when it may be.
std::string AddressRefusal(const std::string& url) {
    switch (CheckWebAddress(url)) {
        case AddressCheck::Allowed:
            return {};
        case AddressCheck::NotWeb:
            return "not an http or https address";
        case AddressCheck::Cleartext:
            break;
    }
    return "http to " + WebAddressHost(url) + " refused: cleartext is for this machine only";
}

}  // namespace

std::string HttpResponse::Header(const std::string& lowerCaseName) const {
    const auto found = headers.find(lowerCaseName);
    return found == headers.end() ? std::string() : found->second;
}

void StopAllTransfers() {
    allStopped = true;
}

HttpResponse HttpGet(const std::string& url, const HttpOptions& options, const BodySink& sink) {
    return HttpGetThrough(Curl(), url, options, sink);
}

HttpResponse HttpGetThrough(const CurlLibrary* library, const std::string& url,
                            const HttpOptions& options, const BodySink& sink) {
    HttpResponse response;
    if (allStopped.load()) {
        response.error = "the program is ending";
        return response;
    }
    response.error = AddressRefusal(url);
    if (!response.error.empty()) {
        return response;
    }
    if (library == nullptr) {
        response.error = "no HTTP library";
        return response;
    }
    // A library other than the process's (a test's) gets a handle for this call alone.
    EasyHandle own(nullptr, EasyDeleter{library});
    if (library != Curl()) {
        own.reset(library->easyInit());
    }
    CURL* curl = library == Curl() ? ThreadHandle(*library) : own.get();
    if (curl == nullptr) {
        response.error = "no HTTP handle";
        return response;
    }
    library->easyReset(curl);  // keeps the connection cache of this thread

    HeaderList headers(nullptr, ListDeleter{library});
    for (const auto& header : options.headers) {
        curl_slist* grown = library->slistAppend(headers.get(), header.c_str());
        if (grown == nullptr) {
            response.error = "out of memory";
            return response;
        }
        headers.release();
        headers.reset(grown);
    }

    Transfer transfer{&sink, 0, options.maxBodyBytes, false};
    const api::ProxyRoute route = CurrentProxyRoute();  // kept alive while libcurl points at it
    response.error =
        Configure(*library, curl, url, options, headers.get(), &transfer, &response, route);
    if (!response.error.empty()) {
        library->easyReset(curl);
        return response;
    }
    const CURLcode code = library->easyPerform(curl);
    library->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);

    long proxyStatus = 0;
    library->easyGetinfo(curl, CURLINFO_HTTP_CONNECTCODE, &proxyStatus);
    NoteProxyAnswer(route.server && (proxyStatus == 407 || response.status == 407));

    response.sent = !NothingSent(code);
    response.complete = code == CURLE_OK;
    if (code != CURLE_OK) {
        response.error =
            transfer.overLimit ? "body over the size limit" : library->easyStrerror(code);
    }
    library->easyReset(curl);  // no option may point at this call's header list or locals
    return response;
}

}  // namespace api
