#include "ui/web/BridgeOrigins.h"

#include "api/Settings.h"
#include "ui/web/CleartextGuard.h"

QString OriginOf(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) {
        return {};
    }
    const QString scheme = url.scheme().toLower();
    QString origin = scheme + QStringLiteral("://") + url.host().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    if (url.port() != -1 && url.port() != defaultPort) {
        origin += QLatin1Char(':') + QString::number(url.port());
    }
    return origin;
}

namespace {

// A page in clear to another machine may have been rewritten on its way: it gets no bridge, even
// where the API base or the list names its origin.
QString BridgeOriginOf(const QString& url) {
    const QUrl parsed(url);
    return cleartextguard::Refuses(parsed) ? QString() : OriginOf(parsed);
}

}  // namespace

QStringList BridgeOrigins() {
    QStringList origins{BridgeOriginOf(QString::fromStdString(api::ApiBaseUrl()))};
    const QString extra = qEnvironmentVariable("ORVIX_BRIDGE_ORIGINS");
    for (const QString& url : extra.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString origin = BridgeOriginOf(url.trimmed());
        if (!origin.isEmpty() && !origins.contains(origin)) {
            origins << origin;
        }
    }
    origins.removeAll(QString());
    return origins;
}
