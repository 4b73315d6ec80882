#pragma once

class QWebEngineProfile;
class QUrl;

// Keeps the web engine to the launcher's rule for http (api/WebAddress.h): a page, frame, picture
// or socket address in clear to another machine is never requested, whoever asks for it (the
// launcher, a page's link or script, a redirect), unless cleartext is allowed everywhere. A
// refused page fails to load with the engine's "blocked by client" error.
namespace cleartextguard {

// Installs the guard on the profile once; every page calls it with its own profile.
void Install(QWebEngineProfile* profile);

// The guard's decision: http and ws to a host other than this machine, where not allowed.
bool Refuses(const QUrl& url);

}  // namespace cleartextguard
