#pragma once

#include "api/ProxyChoice.h"

namespace session {

// Orvix.ini's [Proxy] section: Mode (none, system or own; anything else is unset), Address
// (http://, https:// or socks5://host:port), User, and Password in the tokens' protected form.
api::ProxySetting ReadProxySetting();

// The whole section in one write; false when nothing was written. A password that cannot be
// protected is not written at all (the rest is).
bool WriteProxySetting(const api::ProxySetting& setting);

}  // namespace session
