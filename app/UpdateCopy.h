#pragma once

namespace session {
class PortalClient;
}

// The update copy's turn, before any window is built: with an update pending it asks the portal
// and, when the fetched setup program is its to start, starts it (or deletes one that does not
// verify) and clears the flag. True when it did so: the run ends there without a window. The
// exchange runs on a worker; the start waits for it in an event loop of its own.
bool RunPendingSetup(session::PortalClient& portal);
