#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace testsupport {

// The name of the reference portal that only the test proxies resolve (to 127.0.0.1): an
// exchange that goes around the proxy finds no such host. The engine never proxies loopback
// addresses, so the proxies are tested with a name.
inline constexpr char kProxiedPortalHost[] = "portal.orvix.test";

// A proxy daemon from Debian's packages on a free loopback port, with a configuration of its own
// in a temporary folder; it and every helper it started end with the object.
class ProxyDaemon {
public:
    // Squid, resolving kProxiedPortalHost through its own hosts file; with a password, only
    // `user` with it gets through (407 otherwise).
    static std::unique_ptr<ProxyDaemon> Squid(const std::string& user = "",
                                              const std::string& password = "");
    // Tinyproxy, handing every request on to the given squid (tinyproxy resolves through the
    // system alone).
    static std::unique_ptr<ProxyDaemon> Tinyproxy(const ProxyDaemon& upstream);

    ProxyDaemon() = default;
    ProxyDaemon(const ProxyDaemon&) = delete;
    ProxyDaemon& operator=(const ProxyDaemon&) = delete;
    ~ProxyDaemon();

    // False when the program is missing or did not start listening; Why() says which.
    bool Running() const { return port_ != 0; }
    const std::string& Why() const { return why_; }
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string Address() const;
    // How many requests it has logged for the portal's name so far (squid's access log).
    int RequestsForPortal() const;

private:
    void Start(int port, const std::vector<std::string>& command);

    TempFolder folder_{"orvix-proxy"};
    pid_t pid_ = -1;
    int port_ = 0;
    std::string why_;
};

}  // namespace testsupport
