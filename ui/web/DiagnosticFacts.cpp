/*
 * Collects the facts of a diagnostic report from the environment, Qt, the install layout and the
 * API settings. Two facts come in from outside: the engine's graphics message, which
 * RememberEngineGraphics stores for later calls, and the desktop's proxy kind, which the caller
 * gets from DesktopProxyKind on another thread and passes in. GatherDiagnosticFacts puts them
 * together and creates an OpenGL context only when asked to probe.
 */
#include "ui/web/DiagnosticFacts.h"

#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QNetworkProxyFactory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include "api/Settings.h"
#include "platform/InstallLayout.h"
#include "platform/TokenProtector.h"

namespace {

QString& EngineGraphics() {
    static QString report;  // written and read on the window's thread
    return report;
}

std::string Env(const char* name) {
    return qEnvironmentVariable(name).toStdString();
}

// The lower-case name wins. A variable that is set but empty counts as unset, so the upper-case
// one is then used.
std::string EnvEither(const char* lower, const char* upper) {
    const std::string value = Env(lower);
    return value.empty() ? Env(upper) : value;
}

// With XDG_SESSION_TYPE=wayland and both displays set this gives "wayland (DISPLAY and
// WAYLAND_DISPLAY set)"; with nothing set it gives "not named (no display variable)".
std::string SessionType() {
    std::string type = Env("XDG_SESSION_TYPE");
    std::string displays;
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!Env(display).empty()) {
            displays += (displays.empty() ? "" : " and ") + std::string(display);
        }
    }
    return (type.empty() ? "not named" : type) + " (" +
           (displays.empty() ? "no display variable" : displays + " set") + ")";
}

// Adds the variable that decides the locale, as in "de_DE (LC_ALL=de_DE.UTF-8)". LC_ALL is asked
// first because it overrides LANG.
std::string Language() {
    std::string language = QLocale::system().name().toStdString();
    for (const char* variable : {"LC_ALL", "LANG"}) {
        if (const std::string value = Env(variable); !value.empty()) {
            return language + " (" + variable + "=" + value + ")";
        }
    }
    return language;
}

// The environment's values and the desktop's kind are passed on separately, and
// session::ProxyDecision makes the text from them.
std::string Proxy(const std::string& desktopProxy) {
    return session::ProxyDecision({.https = EnvEither("https_proxy", "HTTPS_PROXY"),
                                   .http = EnvEither("http_proxy", "HTTP_PROXY"),
                                   .all = EnvEither("all_proxy", "ALL_PROXY")},
                                  desktopProxy);
}

bool EngineAccelerationOff() {
    // Compares whole words, so a longer flag such as --disable-gpu-compositing does not count as
    // acceleration being off.
    const QString flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    return flags.split(QLatin1Char(' ')).contains(QStringLiteral("--disable-gpu"));
}

// The engine does not say which GPU it drives; Qt's own OpenGL on the same display reaches the
// same driver.
std::string OpenGlRenderer() {
    // An offscreen surface lets a context become current without a window. It is declared before
    // the context and so is destroyed after it.
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface)) {
        return "no OpenGL context";
    }
    QOpenGLFunctions* gl = context.functions();
    // glGetString can return null, which must not reach the std::string constructor.
    auto text = [gl](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(gl->glGetString(name));
        return std::string(value != nullptr ? value : "?");
    };
    std::string renderer =
        text(GL_RENDERER) + " (" + text(GL_VENDOR) + "), OpenGL " + text(GL_VERSION);
    context.doneCurrent();
    return renderer;
}

std::string Graphics(bool probe) {
    std::string graphics =
        EngineAccelerationOff() ? "engine acceleration off" : "engine acceleration on";
    // An empty summary leaves the brackets out.
    if (const std::string engine = session::EngineGraphicsSummary(EngineGraphics().toStdString());
        !engine.empty()) {
        graphics += " (" + engine + ")";
    }
    if (probe) {
        graphics += "; Qt's OpenGL: " + OpenGlRenderer();
    }
    return graphics;
}

}  // namespace

std::string DesktopProxyKind() {
    // The system may choose a proxy by address, so the question is put for the API's own base
    // address.
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(
        QNetworkProxyQuery(QUrl(QString::fromStdString(api::ApiBaseUrl()))));
    // Only the first proxy of the list counts, and an empty list reads as no proxy.
    switch (proxies.isEmpty() ? QNetworkProxy::NoProxy : proxies.first().type()) {
        case QNetworkProxy::HttpProxy:
        case QNetworkProxy::HttpCachingProxy:
            return "http";
        case QNetworkProxy::Socks5Proxy:
            return "socks5";
        case QNetworkProxy::FtpCachingProxy:
            return "ftp";
        default:
            return "none";
    }
}

void RememberEngineGraphics(const QString& report) {
    EngineGraphics() = report;
}

session::DiagnosticFacts GatherDiagnosticFacts(bool probe, const std::string& desktopProxy) {
    session::DiagnosticFacts facts;
    facts.launcherVersion = QCoreApplication::applicationVersion().toStdString();
    facts.qtVersion = qVersion();
    facts.engineVersion = std::string("Qt WebEngine ") + qWebEngineVersion() + ", Chromium " +
                          qWebEngineChromiumVersion();
    // Any install kind other than Package is reported as "per-user".
    facts.packageKind =
        platform::InstallKindOf(QCoreApplication::applicationDirPath().toStdString()) ==
                platform::InstallKind::Package
            ? "package"
            : "per-user";
    facts.sessionType = SessionType();
    facts.platformPlugin = QGuiApplication::platformName().toStdString();
    facts.desktop = Env("XDG_CURRENT_DESKTOP");
    facts.language = Language();
    facts.proxy = Proxy(desktopProxy);
    facts.keyring = platform::UserTokenProtector().Describe();
    facts.graphics = Graphics(probe);
    facts.portalHost = session::PortalHostOf(api::ApiBaseUrl());
    facts.exchanges = api::RecentExchanges();
    return facts;
}
