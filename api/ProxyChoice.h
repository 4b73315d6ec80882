#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace api {

enum class ProxyScheme { Http, Https, Socks5 };

struct ProxyServer {
    ProxyScheme scheme = ProxyScheme::Http;
    std::string host;
    int port = 0;
    std::string user;
    std::string password;

    bool operator==(const ProxyServer&) const = default;
};

// What the player chose in Orvix.ini: nothing yet (the system's proxy), no proxy at all, the
// system's, or a proxy of their own.
enum class ProxyMode { Unset, None, System, Own };

struct ProxySetting {
    ProxyMode mode = ProxyMode::Unset;
    std::string address;  // http://, https:// or socks5://host:port
    std::string user;
    std::string password;
};

// The proxy variables as a program reads them (lower case first, then upper case).
struct ProxyEnvironment {
    std::string http;
    std::string https;
    std::string all;
    std::string noProxy;
};

enum class ProxyOrigin { Setting, Desktop, Environment, None };

// The one proxy every exchange takes, web API and web engine alike.
struct ProxyRoute {
    std::optional<ProxyServer> server;  // none: straight to the host
    std::string noProxy;                // hosts that go straight (no_proxy's form)
    ProxyOrigin origin = ProxyOrigin::None;

    bool operator==(const ProxyRoute&) const = default;
};

// "scheme://[user[:password]@]host[:port]"; a missing scheme is http (as curl and the
// environment's readers take it), a missing port the scheme's usual one. Empty for anything else.
std::optional<ProxyServer> ParseProxyAddress(std::string_view address);

// The player's own setting first, then the desktop's answer for the portal's address, then the
// environment's variable for the portal's scheme. A proxy of the player's own that does not parse
// falls back to the system's, as if unset.
ProxyRoute ChooseProxy(const ProxySetting& setting, const std::optional<ProxyServer>& desktop,
                       const ProxyEnvironment& environment, std::string_view portalUrl);

// True when no_proxy's list names the host: "*", the host itself, or a domain it lies in.
bool NoProxyCovers(std::string_view noProxy, std::string_view host);

// "scheme://host:port", without user or password.
std::string ProxyAddressText(const ProxyServer& server);

// The route as the log may show it: kind and origin, never a user or a password.
std::string DescribeProxyRoute(const ProxyRoute& route);

// The address libcurl is given: socks5 lets the proxy resolve names, as the engine's does.
std::string CurlProxyAddress(const ProxyServer& server);

// The route of every exchange from now on; exchanges already under way keep theirs.
void UseProxyRoute(ProxyRoute route);
ProxyRoute CurrentProxyRoute();

// Set when a proxy answered 407 to an exchange that had no password to give (or a wrong one);
// cleared by the next exchange that got through.
bool ProxyWantsPassword();
void NoteProxyAnswer(bool wantsPassword);

}  // namespace api
