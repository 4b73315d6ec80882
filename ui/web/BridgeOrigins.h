#pragma once

#include <QStringList>
#include <QUrl>

// Pages of these origins get a working window.external: the API host's, plus any listed in
// ORVIX_BRIDGE_ORIGINS (comma-separated URLs); none in clear (http) to another machine.
QStringList BridgeOrigins();

// "scheme://host[:port]" as a browser writes an origin (lower case, default port left out).
QString OriginOf(const QUrl& url);
