#pragma once

#include <string>
#include <string_view>

namespace api {

// What the launcher may fetch or show. Passwords and session tokens travel in addresses and
// pages, so http (no TLS) is for this machine only, unless the build allows it everywhere
// (ORVIX_ALLOW_CLEARTEXT_PORTAL, for a publisher whose portal has no TLS) or the environment says
// ORVIX_ALLOW_CLEARTEXT=1 (a test set-up with a portal behind a host name).
enum class AddressCheck {
    Allowed,
    NotWeb,     // not http or https with a host, or not clean (blanks, controls, a backslash)
    Cleartext,  // http to a host other than this machine, where cleartext is not allowed
};

AddressCheck CheckWebAddress(std::string_view address);

// localhost, 127.0.0.0/8 or ::1 (with or without brackets).
bool IsLoopbackHost(std::string_view host);

// The host of an http or https address, lower case, without brackets; empty when there is none.
std::string WebAddressHost(std::string_view address);

bool CleartextAllowedEverywhere();

// Why the API base is refused, for the debug output; empty when it is not.
std::string ApiBaseRefusal();

}  // namespace api
