#include "ui/web/CleartextGuard.h"

#include <QCoreApplication>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>

#include "api/WebAddress.h"

namespace cleartextguard {
namespace {

// Runs on the engine's IO thread; it keeps no state.
class Guard : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (Refuses(info.requestUrl())) {
            info.block(true);
        }
    }
};

}  // namespace

bool Refuses(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("ws")) {
        return false;
    }
    return !api::IsLoopbackHost(url.host().toStdString()) && !api::CleartextAllowedEverywhere();
}

void Install(QWebEngineProfile* profile) {
    // Profiles do not own their interceptor; this one lives as long as the application.
    static Guard* const guard = new Guard(QCoreApplication::instance());
    profile->setUrlRequestInterceptor(guard);
}

}  // namespace cleartextguard
