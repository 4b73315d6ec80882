#pragma once

#include <QObject>
#include <memory>

class QFileSystemWatcher;
class QWebEnginePage;

namespace netproxy {

// Decides the proxy from Orvix.ini's setting, the desktop's answer for the portal's address and
// the environment, and hands it to libcurl and to the engine (the application proxy, which
// Chromium reads before each new connection). Called before the first page loads.
void ApplyProxyDecision();

// The page answers a proxy's request for a password with the decision's own; without one the
// request is refused, and the launcher knows why the page failed (api::ProxyWantsPassword).
void AnswerProxyPasswords(QWebEnginePage* page);

// Decides again whenever Orvix.ini changes, so that a new setting reaches the next exchange and
// the next page load without a restart. Lives as long as the program.
class ProxyFollower : public QObject {
    Q_OBJECT
public:
    ProxyFollower();
    ~ProxyFollower() override;

private:
    void Watch();
    std::unique_ptr<QFileSystemWatcher> watcher_;
};

}  // namespace netproxy
