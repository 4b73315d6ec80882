#include <gtest/gtest.h>

#include <string>

#include "session/Diagnostics.h"

namespace {

using session::DiagnosticFacts;

DiagnosticFacts FullFacts() {
    DiagnosticFacts facts;
    facts.launcherVersion = "1.0.0.0";
    facts.qtVersion = "6.4.2";
    facts.engineVersion = "Qt WebEngine 6.4.2, Chromium 102.0.5005.177";
    facts.packageKind = "package";
    facts.sessionType = "wayland";
    facts.platformPlugin = "xcb";
    facts.desktop = "GNOME";
    facts.language = "zh_CN (LANG=zh_CN.UTF-8)";
    facts.proxy = "none in the environment; desktop: none";
    facts.keyring = "Secret Service";
    facts.graphics = "Mesa llvmpipe, OpenGL 4.5; engine acceleration on";
    facts.portalHost = session::PortalHostOf("https://u:pw@portal.example:8443/api/?ssid=beef");
    facts.exchanges = {
        {.action = "user.login",
         .sent = true,
         .status = 200,
         .complete = true,
         .milliseconds = 143,
         .bytes = 512},
        {.action = "user.info", .sent = true, .milliseconds = 15000, .error = "Timeout"},
        {.action = "stat.update", .sent = false, .milliseconds = 3, .error = "refused"},
    };
    return facts;
}

TEST(DiagnosticsTest, TextGivesEveryFactAndTheLastExchanges) {
    const std::string text = session::DiagnosticText(FullFacts());
    for (const char* expected :
         {"Orvix 1.0.0.0 (package install)\n", "Qt: 6.4.2\n",
          "engine: Qt WebEngine 6.4.2, Chromium 102.0.5005.177\n",
          "session: wayland, platform plugin xcb\n", "desktop: GNOME\n",
          "language: zh_CN (LANG=zh_CN.UTF-8)\n", "proxy: none in the environment; desktop: none\n",
          "keyring: Secret Service\n",
          "graphics: Mesa llvmpipe, OpenGL 4.5; engine acceleration on\n",
          "portal: portal.example:8443\n", "last exchanges (oldest first):\n",
          " user.login 200 143 ms 512 B\n", " user.info no answer (Timeout) 15000 ms\n",
          " stat.update not sent (refused) 3 ms\n"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin\n" << text;
    }
    EXPECT_LT(text.find("user.login"), text.find("stat.update"));
    for (const char* secret : {"pw", "beef", "u:"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
}

TEST(DiagnosticsTest, UnknownFactsSaySo) {
    const std::string text = session::DiagnosticText({});
    EXPECT_NE(text.find("graphics: unknown\n"), std::string::npos) << text;
    EXPECT_NE(text.find("last exchanges: none yet\n"), std::string::npos) << text;
    const std::string line = session::StartFactsLine(FullFacts());
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_NE(line.find("plugin xcb"), std::string::npos) << line;
}

TEST(DiagnosticsTest, EngineGraphicsSummaryKeepsHowTheEngineDraws) {
    const char* report =
        "\n\nGL Type: desktop\nSurface Type: OpenGL\nSurface Profile: CompatibilityProfile\n"
        "QSG RHI Backend: OpenGL\nUsing Software Dynamic GL: no\n\nInit Parameters:\n"
        "  *  application-name Orvix \n  *  disable-gpu  \n  *  in-process-gpu  \n"
        "  *  use-gl desktop \n";
    EXPECT_EQ(session::EngineGraphicsSummary(report),
              "GL Type: desktop, Surface Type: OpenGL, QSG RHI Backend: OpenGL, Using Software "
              "Dynamic GL: no, disable-gpu, in-process-gpu, use-gl desktop");
    EXPECT_EQ(session::EngineGraphicsSummary("Sandboxing disabled by user."), "");
}

TEST(DiagnosticsTest, PortalHostKeepsHostAndPortOnly) {
    const std::pair<const char*, const char*> kCases[] = {
        {"http://127.0.0.1:41234/api/", "127.0.0.1:41234"},
        {"https://player:secret@portal.example/api/?ssid=1", "portal.example"},
        {"portal.example/api", "portal.example"},
        {"http://h?token=x", "h"},
    };
    for (const auto& [address, host] : kCases) {
        EXPECT_EQ(session::PortalHostOf(address), host) << address;
    }
}

TEST(DiagnosticsTest, ProxyDecisionGivesKindsNeverHostsOrPasswords) {
    EXPECT_EQ(session::ProxyDecision({}, "none"), "none in the environment; desktop: none");
    EXPECT_EQ(
        session::ProxyDecision(
            {.https = "http://player:pw@proxy.lan:3128", .all = "socks5h://10.0.0.1:1080"}, "http"),
        "https=http, all=socks5h in the environment; desktop: http");
    EXPECT_EQ(session::ProxyDecision({.http = "proxy.lan:8080"}, ""),
              "http=http in the environment");
}

}  // namespace
