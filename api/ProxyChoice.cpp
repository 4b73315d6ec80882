/*
 * Decides which proxy exchanges take, and holds that decision for the process. ChooseProxy weighs
 * the player's setting, the desktop's answer and the environment, with ParseProxyAddress turning
 * text into a ProxyServer. UseProxyRoute then publishes the result under a mutex, and
 * CurrentProxyRoute hands out copies of it. The text functions write a server or route for
 * libcurl, for the log or for display. Whether a proxy wants a password is a separate atomic flag,
 * independent of the route's lock.
 */
#include "api/ProxyChoice.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <mutex>

#include "api/WebAddress.h"

namespace api {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 may be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Sets `port` to the scheme's usual one along with the result; for an unknown scheme `port` is
// left alone and nothing is returned.
std::optional<ProxyScheme> SchemeOf(std::string_view name, int& port) {
    const std::string scheme = Lower(name);
    if (scheme == "http") {
        port = 80;
        return ProxyScheme::Http;
    }
    if (scheme == "https") {
        port = 443;
        return ProxyScheme::Https;
    }
    if (scheme == "socks5" || scheme == "socks5h") {
        port = 1080;
        return ProxyScheme::Socks5;
    }
    return std::nullopt;
}

// "%40" in a user or a password stands for "@", as in any address.
std::string Unescape(std::string_view text) {
    std::string plain;
    for (std::size_t n = 0; n < text.size(); ++n) {
        int value = 0;
        // Two characters must follow the "%", and from_chars must consume both. "%40" gives 0x40,
        // which is "@"; in "%4z" it stops after the 4, so the "%" is kept as plain text.
        if (text[n] == '%' && n + 2 < text.size() &&
            std::from_chars(text.data() + n + 1, text.data() + n + 3, value, 16).ptr ==
                text.data() + n + 3) {
            plain += static_cast<char>(value);
            // Skips the two digits; the loop's own step moves past the "%".
            n += 2;
        } else {
            plain += text[n];
        }
    }
    return plain;
}

// Fills in host and port. The caller must have set server.port to the scheme's default, since it
// stays in place when no port is written. On false, `server` may be partly filled and is to be
// dropped.
bool SplitHostPort(std::string_view hostPort, ProxyServer& server) {
    std::string_view portText;
    if (!hostPort.empty() && hostPort.front() == '[') {  // [::1]:3128
        const std::size_t close = hostPort.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        // The host is kept without its brackets: "[::1]:3128" gives "::1" and the rest ":3128".
        // AddressWith puts them back.
        server.host = hostPort.substr(1, close - 1);
        const std::string_view rest = hostPort.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') {
            return false;
        }
        portText = rest.empty() ? rest : rest.substr(1);
    } else {
        // Without a colon, `colon` is npos and substr takes the whole text as the host.
        const std::size_t colon = hostPort.rfind(':');
        server.host = hostPort.substr(0, colon);
        portText =
            colon == std::string_view::npos ? std::string_view() : hostPort.substr(colon + 1);
    }
    if (server.host.empty() || server.host.find_first_of(" \t/?#@") != std::string::npos) {
        return false;
    }
    if (portText.empty()) {
        return true;
    }
    int port = 0;
    const auto [end, error] =
        std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The end check refuses trailing characters such as "80a", and the range check refuses 0 and
    // 70000.
    if (error != std::errc() || end != portText.data() + portText.size() || port < 1 ||
        port > 65535) {
        return false;
    }
    server.port = port;
    return true;
}

// The first variable that is set decides, the scheme's own before the general one. If it does not
// parse, the result is no proxy; the next variable is not tried.
std::optional<ProxyServer> FromEnvironment(const ProxyEnvironment& environment, bool https) {
    for (const std::string* variable :
         {https ? &environment.https : &environment.http, &environment.all}) {
        if (!variable->empty()) {
            return ParseProxyAddress(*variable);
        }
    }
    return std::nullopt;
}

std::mutex routeMutex;
// Callers must hold routeMutex while they use the reference.
ProxyRoute& Route() {
    static ProxyRoute route;
    return route;
}
std::atomic<bool> wantsPassword{false};

}  // namespace

std::optional<ProxyServer> ParseProxyAddress(std::string_view address) {
    ProxyServer server;
    std::string_view rest = address;
    const std::size_t marker = rest.find("://");
    int port = 80;
    const auto scheme =
        SchemeOf(marker == std::string_view::npos ? "http" : rest.substr(0, marker), port);
    if (!scheme) {
        return std::nullopt;
    }
    server.scheme = *scheme;
    server.port = port;
    if (marker != std::string_view::npos) {
        rest.remove_prefix(marker + 3);
    }
    if (!rest.empty() && rest.back() == '/') {
        rest.remove_suffix(1);
    }
    // Searching for the last "@" keeps a raw "@" inside a password with the credentials.
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) {
        const std::string_view credentials = rest.substr(0, at);
        // The split comes before unescaping, so a "%3A" in the user name becomes a colon without
        // ending the name.
        const std::size_t colon = credentials.find(':');
        server.user = Unescape(credentials.substr(0, colon));
        if (colon != std::string_view::npos) {
            server.password = Unescape(credentials.substr(colon + 1));
        }
        rest.remove_prefix(at + 1);
    }
    if (!SplitHostPort(rest, server)) {
        return std::nullopt;
    }
    return server;
}

bool NoProxyCovers(std::string_view noProxy, std::string_view host) {
    const std::string name = Lower(host);
    std::size_t start = 0;
    // `start` may equal the size, which reads a final empty entry; the step past `end` then ends
    // the loop. An empty list thus gives one empty entry, which matches nothing.
    while (start <= noProxy.size()) {
        const std::size_t end = std::min(noProxy.find(',', start), noProxy.size());
        std::string entry = Lower(noProxy.substr(start, end - start));
        // For a blank entry the search returns npos and erase clears everything; the next line
        // then works on an empty string.
        entry.erase(0, entry.find_first_not_of(" \t"));
        entry.erase(entry.find_last_not_of(" \t") + 1);
        if (!entry.empty() && entry.front() == '.') {
            entry.erase(0, 1);
        }
        if (entry == "*" ||
            (!entry.empty() &&
             (name == entry || (name.size() > entry.size() && name.ends_with(entry) &&
                                name[name.size() - entry.size() - 1] == '.')))) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

ProxyRoute ChooseProxy(const ProxySetting& setting, const std::optional<ProxyServer>& desktop,
                       const ProxyEnvironment& environment, std::string_view portalUrl) {
    if (setting.mode == ProxyMode::None) {
        return {.server = std::nullopt, .noProxy = {}, .origin = ProxyOrigin::Setting};
    }
    if (setting.mode == ProxyMode::Own) {
        if (auto own = ParseProxyAddress(setting.address)) {
            // A user in the setting replaces both credentials from the address, so a name and a
            // password from different sources are never mixed.
            if (!setting.user.empty()) {
                own->user = setting.user;
                own->password = setting.password;
            }
            return {.server = std::move(own), .noProxy = {}, .origin = ProxyOrigin::Setting};
        }
    }
    // The desktop's answer is taken without consulting no_proxy; that list belongs to the
    // environment's variables and is checked below.
    if (desktop) {
        return {.server = desktop, .noProxy = {}, .origin = ProxyOrigin::Desktop};
    }
    const std::string url(portalUrl);
    const bool https = Lower(url.substr(0, url.find(':'))) == "https";
    if (NoProxyCovers(environment.noProxy, WebAddressHost(url))) {
        return {};
    }
    if (auto server = FromEnvironment(environment, https)) {
        return {.server = std::move(server),
                .noProxy = environment.noProxy,
                .origin = ProxyOrigin::Environment};
    }
    return {};
}

// The enum values index kOrigins and kSchemes, so a reordered or extended ProxyOrigin or
// ProxyScheme needs the same change here. An http server without a user, taken from the
// environment, reads "http proxy (the environment)".
std::string DescribeProxyRoute(const ProxyRoute& route) {
    static constexpr const char* kOrigins[] = {"the launcher's setting", "the desktop",
                                               "the environment", "nothing set"};
    std::string kind = "no proxy";
    if (route.server) {
        static constexpr const char* kSchemes[] = {"http", "https", "socks5"};
        kind = std::string(kSchemes[static_cast<int>(route.server->scheme)]) + " proxy" +
               (route.server->user.empty() ? "" : " with a password");
    }
    return kind + " (" + kOrigins[static_cast<int>(route.origin)] + ")";
}

namespace {

std::string AddressWith(const char* const* schemes, const ProxyServer& server) {
    const bool bare = server.host.find(':') != std::string::npos;  // an IPv6 address
    return schemes[static_cast<int>(server.scheme)] +
           (bare ? "[" + server.host + "]" : server.host) + ":" + std::to_string(server.port);
}

}  // namespace

std::string ProxyAddressText(const ProxyServer& server) {
    static constexpr const char* kSchemes[] = {"http://", "https://", "socks5://"};
    return AddressWith(kSchemes, server);
}

std::string CurlProxyAddress(const ProxyServer& server) {
    static constexpr const char* kSchemes[] = {"http://", "https://", "socks5h://"};
    return AddressWith(kSchemes, server);
}

void UseProxyRoute(ProxyRoute route) {
    std::lock_guard lock(routeMutex);
    Route() = std::move(route);
}

// Returns a copy made under the lock, so a later UseProxyRoute cannot change a route already
// handed out.
ProxyRoute CurrentProxyRoute() {
    std::lock_guard lock(routeMutex);
    return Route();
}

bool ProxyWantsPassword() {
    return wantsPassword.load();
}

void NoteProxyAnswer(bool wants) {
    wantsPassword.store(wants);
}

}  // namespace api
