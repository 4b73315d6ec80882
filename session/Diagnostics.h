#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "api/ExchangeRecord.h"

// The facts support asks for first, as the player copies them ("复制诊断信息") and as the log's
// start line gives them. Gathered by the window's side; put into words here.
namespace session {

struct DiagnosticFacts {
    std::string launcherVersion;
    std::string qtVersion;
    std::string engineVersion;  // Qt WebEngine's and its Chromium's
    std::string packageKind;    // "per-user" or "package"
    std::string sessionType;
    std::string platformPlugin;
    std::string desktop;
    std::string language;
    std::string proxy;     // kinds only, never a host or a password
    std::string keyring;   // where the token key lives
    std::string graphics;  // the GPU and renderer, or as much of them as could be learnt
    std::string portalHost;
    std::vector<api::ExchangeRecord> exchanges;
};

// Several lines, one fact a line, then the last exchanges, oldest first.
std::string DiagnosticText(const DiagnosticFacts& facts);

// The facts known at start in one line for the log (no graphics, no exchanges).
std::string StartFactsLine(const DiagnosticFacts& facts);

// The engine's report of its graphics set-up (Qt WebEngine's "qt.webenginecontext" message) cut
// to what tells how it draws: "GL Type: desktop, QSG RHI Backend: OpenGL, use-gl desktop, …";
// empty when the report names none of it.
std::string EngineGraphicsSummary(std::string_view report);

// The host (and port) of the API address: no user part, path or query.
std::string PortalHostOf(std::string_view apiBase);

// The proxy variables of the environment, as they are set (empty when not).
struct ProxyEnvironment {
    std::string https;
    std::string http;
    std::string all;
};

// "https=http, all=socks5 in the environment; desktop: none": the scheme of each proxy set in the
// environment (which the portal's exchanges follow) and the kind the desktop's settings give
// (left out when not asked).
std::string ProxyDecision(const ProxyEnvironment& environment, std::string_view desktopKind);

}  // namespace session
