#pragma once

#include <string>

namespace session {

// Why the portal is out of reach, as far as the launcher can tell.
enum class OfflineReason {
    Unreachable,    // the network or the portal is down: the launcher tries again on its own
    ProxyPassword,  // the proxy asked for a password that the launcher does not have
    CaptivePortal,  // the network lets nothing through until the player logs in to it
};

// A network that needs a login explains everything else; a proxy's 407 comes next.
OfflineReason ReasonOffline(bool proxyWantsPassword, bool behindCaptivePortal);

struct OfflineWords {
    std::string title;
    std::string detail;
    bool countsDown = true;    // the time to the next attempt is shown
    bool offersLogin = false;  // a button opens the network's login page in the browser
};

OfflineWords WordsFor(OfflineReason reason);

// A plain http address that a captive portal answers with its login page.
inline constexpr char kNetworkLoginProbe[] = "http://nmcheck.gnome.org/check_network_status.txt";

}  // namespace session
