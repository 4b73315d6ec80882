/*
 * Holds the HTML page that runs the Flash player and receives what that page reports. The scheme
 * handler serves PageText, and the page's script takes the movie id and the white key from its own
 * query. Messages travel back as a window.prompt whose text is a prefix plus a JSON array of three
 * texts; javaScriptPrompt turns them into the signals FSCommand and MovieLoaded. Navigation of the
 * main frame stays within the player's scheme.
 */
#include "ui/web/FlashPlayerPage.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>

#include "ui/web/CertificateTrust.h"
#include "ui/web/CleartextGuard.h"
#include "ui/web/FlashScheme.h"
#include "ui/web/NetworkProxy.h"
#include "ui/web/PageScript.h"

namespace {

// The prefix tells the page's messages from ordinary prompts. A hex escape takes in every hex
// digit that follows, so this one ends only because "o" is none; a prefix starting with a to f
// would change the character.
const QString kPrefix = QStringLiteral("\x1forvix-flash:");

// %1: the prefix as a string literal. The engine's fetch() refuses custom schemes, so the
// player's requests for its own files go through XMLHttpRequest, which serves them.
const char* const kPage = R"HTML(<!doctype html>
<html><head><meta charset="utf-8">
<style>html,body{margin:0;width:100%;height:100%;overflow:hidden;background:transparent}
ruffle-player{display:block;width:100%;height:100%}
.key-white ruffle-player{filter:url(#key-white)}</style>
<script>
(function () {
  'use strict';
  var fetchOnline = window.fetch.bind(window);
  window.fetch = function (input, init) {
    var url = new URL(input instanceof Request ? input.url : String(input), location.href);
    if (url.protocol !== 'orvix-flash:') return fetchOnline(input, init);
    return new Promise(function (resolve, reject) {
      var request = new XMLHttpRequest();
      request.open('GET', url.href);
      request.responseType = 'arraybuffer';
      request.onload = function () {
        if (request.status && request.status !== 200) {
          reject(new TypeError('Failed to fetch'));
          return;
        }
        resolve(new Response(request.response, {status: 200, headers:
            {'Content-Type': request.getResponseHeader('Content-Type') || ''}}));
      };
      request.onerror = function () { reject(new TypeError('Failed to fetch')); };
      request.send();
    });
  };
})();
</script>
<script src="ruffle/ruffle.js"></script>
</head><body>
<svg width="0" height="0" style="position:absolute" aria-hidden="true">
<filter id="key-white" color-interpolation-filters="sRGB">
<feColorMatrix in="SourceGraphic" result="notWhite" type="matrix"
 values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  -255 -255 -255 0 765"/>
<feComposite in="SourceGraphic" in2="notWhite" operator="in"/>
</filter></svg>
<script>
(function () {
  'use strict';
  var ask = window.prompt.bind(window);
  function tell(message) { ask(%1 + JSON.stringify(message), ''); }
  window.fscommand = function (command, args) {
    tell(['fscommand', String(command), args === undefined ? '' : String(args)]);
  };
  var query = new URLSearchParams(location.search);
  // The key's mask is opaque except where red, green and blue are all 255: one step below in any
  // of them already gives it full alpha.
  if (query.get('key') === 'white') document.documentElement.classList.add('key-white');
  var movie = query.get('movie');
  if (!window.RufflePlayer || !movie || movie === '0') return;
  var player = window.RufflePlayer.newest().createPlayer();
  document.body.appendChild(player);
  player.onFSCommand = function (command, args) { window.fscommand(command, args); return true; };
  player.addEventListener('loadedmetadata', function () { tell(['loaded', '', '']); });
  window.orvixPlay = function () { player.play(); };
  player.load({url: 'orvix-flash://player/movie/' + movie, publicPath: 'orvix-flash://player/ruffle/',
               allowScriptAccess: true, autoplay: 'on', wmode: 'transparent',
               backgroundColor: null, unmuteOverlay: 'hidden', splashScreen: false,
               contextMenu: 'off', letterbox: 'off', warnOnUnsupportedContent: false,
               openUrlMode: 'deny', polyfills: false, logLevel: 'error', menu: false});
})();
</script></body></html>
)HTML";

}  // namespace

FlashPlayerPage::FlashPlayerPage(QObject* parent) : QWebEnginePage(parent) {
    // No profile is given to the base class, so this is the default profile, the same one that
    // flashscheme::Install equips with the scheme handler.
    cleartextguard::Install(profile());
    netproxy::AnswerProxyPasswords(this);
    certtrust::FollowSystemStore(this);
    // The engine's default background is white and would cover whatever should show through the
    // movie.
    setBackgroundColor(Qt::transparent);
}

// Only %1 is a placeholder. The other percent signs in the page stand before a semicolon or a
// brace; one followed by a digit would be taken for a further placeholder by arg().
QString FlashPlayerPage::PageText() {
    return QString::fromLatin1(kPage).arg(JsStringLiteral(kPrefix));
}

bool FlashPlayerPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& text,
                                       const QString& defaultValue, QString* result) {
    if (!text.startsWith(kPrefix) ||
        securityOrigin.toString(QUrl::RemovePath | QUrl::StripTrailingSlash) !=
            QLatin1String(flashscheme::kPlayerOrigin)) {
        return QWebEnginePage::javaScriptPrompt(securityOrigin, text, defaultValue, result);
    }
    // For example, ["fscommand","quit",""] emits FSCommand("quit", ""). Text that is no JSON array
    // gives an empty array and an empty kind, so no signal is sent.
    const QJsonArray message = QJsonDocument::fromJson(text.mid(kPrefix.size()).toUtf8()).array();
    const QString kind = message.at(0).toString();
    if (kind == QLatin1String("fscommand")) {
        emit FSCommand(message.at(1).toString(), message.at(2).toString());
    } else if (kind == QLatin1String("loaded")) {
        emit MovieLoaded();
    }
    *result = QString();
    // The prompt counts as answered with empty text, and no dialog appears. The page's script
    // stands still until this returns, so directly connected slots hold up the movie while they
    // run.
    return true;
}

// Only the scheme is compared, and only for the main frame; an http address there is refused,
// while subframes are let through.
bool FlashPlayerPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    return !isMainFrame || url.scheme() == QLatin1String(flashscheme::kScheme);
}
