/*
 * Works out one proxy route from the stored setting, the desktop's answer and the environment,
 * then gives it to the api side and to Qt's application proxy. ApplyProxyDecision is the one place
 * that changes the route, and a repeat call that reaches the same route changes nothing. The
 * password handler reads the current route at the moment a proxy asks, so it follows later
 * decisions. ProxyFollower only repeats the decision on folder changes; the first one has to be
 * asked for separately.
 */
#include "ui/web/NetworkProxy.h"

#include <QAuthenticator>
#include <QFileSystemWatcher>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QUrl>
#include <QWebEnginePage>

#include "api/ProxyChoice.h"
#include "api/Settings.h"
#include "config/ConfigFile.h"
#include "platform/Log.h"
#include "session/ProxySetting.h"

namespace netproxy {
namespace {

// The lower-case name wins. A variable that is set but empty counts as unset, so http_proxy=""
// still lets HTTP_PROXY through.
std::string Env(const char* lower, const char* upper) {
    QByteArray value = qgetenv(lower);
    if (value.isEmpty()) {
        value = qgetenv(upper);
    }
    return value.toStdString();
}

api::ProxyEnvironment ProcessEnvironment() {
    return {.http = Env("http_proxy", "HTTP_PROXY"),
            .https = Env("https_proxy", "HTTPS_PROXY"),
            .all = Env("all_proxy", "ALL_PROXY"),
            .noProxy = Env("no_proxy", "NO_PROXY")};
}

// Qt asks libproxy, which reads GNOME's and Plasma's settings with their ignore lists and PAC.
std::optional<api::ProxyServer> DesktopProxy(const std::string& portal) {
    const QList<QNetworkProxy> answers = QNetworkProxyFactory::systemProxyForQuery(
        QNetworkProxyQuery(QUrl(QString::fromStdString(portal))));
    for (const QNetworkProxy& answer : answers) {
        // Entries of other kinds, such as a direct connection, are passed over rather than ending
        // the search: the answers [NoProxy, Socks5Proxy] give the SOCKS server. With neither kind
        // in the list the desktop has no say.
        if (answer.type() != QNetworkProxy::HttpProxy &&
            answer.type() != QNetworkProxy::Socks5Proxy) {
            continue;
        }
        return api::ProxyServer{answer.type() == QNetworkProxy::HttpProxy
                                    ? api::ProxyScheme::Http
                                    : api::ProxyScheme::Socks5,
                                answer.hostName().toStdString(), answer.port(),
                                answer.user().toStdString(), answer.password().toStdString()};
    }
    return std::nullopt;
}

// The engine has no https proxy kind; such a proxy reaches only libcurl, and the log says so.
QNetworkProxy EngineProxy(const api::ProxyRoute& route) {
    if (!route.server || route.server->scheme == api::ProxyScheme::Https) {
        return QNetworkProxy(QNetworkProxy::NoProxy);
    }
    // User and password are left out here; the engine gets them from AnswerProxyPasswords when the
    // proxy asks.
    return QNetworkProxy(
        route.server->scheme == api::ProxyScheme::Socks5 ? QNetworkProxy::Socks5Proxy
                                                         : QNetworkProxy::HttpProxy,
        QString::fromStdString(route.server->host), static_cast<quint16>(route.server->port));
}

}  // namespace

void ApplyProxyDecision() {
    const std::string portal = api::ApiBaseUrl();
    const api::ProxySetting setting = session::ReadProxySetting();
    // The desktop is asked unless its answer could not matter: mode None needs no proxy, and mode
    // Own with an address that parses already names one. Mode Own with an unreadable address still
    // asks.
    const bool askDesktop =
        setting.mode != api::ProxyMode::None &&
        !(setting.mode == api::ProxyMode::Own && api::ParseProxyAddress(setting.address));
    const api::ProxyRoute route = api::ChooseProxy(
        setting, askDesktop ? DesktopProxy(portal) : std::nullopt, ProcessEnvironment(), portal);
    // The first call must go through even if its route equals the one the api starts with, or the
    // application proxy would never be set.
    static bool decided = false;
    if (decided && route == api::CurrentProxyRoute()) {
        return;
    }
    decided = true;
    api::UseProxyRoute(route);
    QNetworkProxy::setApplicationProxy(EngineProxy(route));
    platform::LogInfo("network", "proxy: " + api::DescribeProxyRoute(route));
    if (route.server && route.server->scheme == api::ProxyScheme::Https) {
        platform::LogWarning("network", "the page cannot take an https proxy; it goes straight");
    }
}

void AnswerProxyPasswords(QWebEnginePage* page) {
    QObject::connect(page, &QWebEnginePage::proxyAuthenticationRequired, page,
                     [](const QUrl&, QAuthenticator* authenticator, const QString&) {
                         const api::ProxyRoute route = api::CurrentProxyRoute();
                         if (!route.server || route.server->user.empty()) {
                             api::NoteProxyAnswer(true);
                             return;  // an untouched authenticator refuses
                         }
                         authenticator->setUser(QString::fromStdString(route.server->user));
                         authenticator->setPassword(QString::fromStdString(route.server->password));
                     });
}

ProxyFollower::ProxyFollower() : watcher_(std::make_unique<QFileSystemWatcher>()) {
    // Orvix.ini is replaced whole on every write, so its folder is what can be watched.
    connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, this,
            [] { ApplyProxyDecision(); });
    Watch();
}

ProxyFollower::~ProxyFollower() = default;

// The watch covers the whole folder, so other files coming and going there also trigger a
// decision; the comparison in ApplyProxyDecision absorbs those. Without a config path nothing is
// watched.
void ProxyFollower::Watch() {
    const auto file = app::ConfigFilePath();
    if (!file.empty()) {
        watcher_->addPath(QString::fromStdString(file.parent_path().string()));
    }
}

}  // namespace netproxy
