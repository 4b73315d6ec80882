#pragma once

#include <string>

#include "platform/KeyFile.h"

// The token key as an item of the desktop's Secret Service (GNOME Keyring, KWallet), reached
// through libsecret. The item has the launcher's own schema "org.orvix.Launcher.TokenKey" with the
// attributes application = "orvix" and purpose = "token-key"; its secret is the key as 64
// hexadecimal digits. Each call waits at most kSecretServiceWaitMs, a prompt to unlock the keyring
// included (the player may take a while to answer it); a prompt still open then is dismissed.
namespace platform::secretservice {

constexpr int kSecretServiceWaitMs = 30000;

enum class Status {
    Found,      // the item holds a key
    Missing,    // the service answered and holds no usable key (none, or not a key)
    NoService,  // no Secret Service answered, the keyring stayed locked, or the wait ran out
};

struct Lookup {
    Status status = Status::NoService;
    keyfile::Key key{};
    std::string problem;  // why, when not found; never a secret
};

Lookup LookupTokenKey();

// Stores the key in the default keyring, replacing an item of ours. Empty on success, else why.
std::string StoreTokenKey(const keyfile::Key& key);

}  // namespace platform::secretservice
