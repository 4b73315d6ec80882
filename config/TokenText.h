#pragma once

#include <string>
#include <string_view>

namespace app {

// The stored form of a session token: the token protected for this user (platform token
// protection), written as lower-case hexadecimal digits. Never contains ",". Empty only when the
// token could not be protected; the token itself is never the stored form.
std::string ProtectToken(std::string_view token);

// The token back from its stored form. An empty value is an empty token; a value that is not an
// even-length run of hexadecimal digits (either case), or that does not unprotect (a plain token,
// or one protected under a key that is gone), is taken unchanged.
std::string UnprotectToken(std::string_view value);

// Asks the key store for the token key now (it may prompt the player to unlock a keyring), so
// that a worker waits for it and the window's thread later finds it at hand.
void PrepareTokenKey();

// A stored form protected under a key that no longer protects new tokens (the key file's, once
// the desktop's keyring holds the key) protected anew; any other value unchanged, so a token
// that does not open now is never lost.
std::string RefreshStoredToken(std::string_view value);

}  // namespace app
