#pragma once

#include <QString>
#include <functional>

class QWebEngineProfile;

// Bridge calls that run a dialog return to the page only when the dialog has closed. The dialog
// must not run inside the engine's call into the launcher (the engine does no work of its own
// until that returns, so a dialog showing a page would never load it): the call returns a ticket
// at once, the dialog runs right after, and the page's script waits for its ticket with a
// synchronous request to "orvix-bridge://wait/<ticket>", answered when the dialog has closed.
// Tickets are unguessable and serve only frames of the calling page's origin; a ticket is claimed
// once (a second claim is refused, the first keeps its answer), and one left unclaimed expires.
namespace bridgewait {

inline constexpr char kScheme[] = "orvix-bridge";

// Makes the scheme known to the web engine; call it before the QApplication is created.
void Register();

// Installs the scheme's handler on the profile once. Pages made before it cannot reach the
// scheme, so every bridge page calls it first with its own profile.
void Install(QWebEngineProfile* profile);

// Runs the work once the current call has returned to the engine; gives its ticket, which frames
// of `origin` ("scheme://host[:port]") may claim.
QString Defer(const QString& origin, std::function<void()> work);

}  // namespace bridgewait
