#pragma once

#include <optional>
#include <string>

namespace platform {

// The form of an address that may go to the default browser: an absolute http or https address
// with a host. Characters an address may not carry as they are (a space, `{`, `|`, non-ASCII
// bytes, a stray `%`) are percent-encoded; escapes already present are kept. Nothing for any
// other scheme, a missing host, user information before the host, a bad port or control
// characters.
std::optional<std::string> BrowserAddress(const std::string& text);

}  // namespace platform
