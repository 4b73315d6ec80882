#pragma once

#include <string>
#include <string_view>

// What keeps secrets out of the log: every line passes through MaskSecrets before it is written.
namespace platform {

// The line with the value of every secret it carries replaced by "***": query and form fields
// (also percent-encoded inside another address) and JSON members whose names speak of a password,
// a token, a session id, a signature, a cookie, a key or a secret; cookie and authorisation
// headers; the password of an address's user part; and every value given to AddLogSecret.
std::string MaskSecrets(std::string_view line);

// A secret value the launcher knows (a session token, a typed password) is masked wherever it
// appears, also without a field name before it. Values shorter than a few characters are ignored,
// as they would mask ordinary words; only the most recent few dozen are kept.
void AddLogSecret(std::string_view value);

}  // namespace platform
