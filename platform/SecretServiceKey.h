#pragma once

#include <string>
#include <vector>

#include "platform/KeyFile.h"

// The token key as an item of the desktop's Secret Service (GNOME Keyring, KWallet), reached
// through libsecret. The item has the launcher's own schema "org.orvix.Launcher.TokenKey" with the
// attributes application = "orvix", purpose = "token-key" and key-id = the key's id (16
// hexadecimal digits; items made before keys had ids have none); its secret is the key as 64
// hexadecimal digits. Each call waits at most kSecretServiceWaitMs, a prompt to unlock the keyring
// included (the player may take a while to answer it); a prompt still open then is dismissed.
// Every call may wait that long: none is made on the window's thread.
namespace platform::secretservice {

constexpr int kSecretServiceWaitMs = 30000;

enum class Status {
    Found,      // an item holds a key
    Missing,    // the service answered and holds no usable key (none, or not a key)
    NoService,  // no Secret Service answered, the keyring stayed locked, or the wait ran out
};

struct StoredKey {
    std::string id;  // empty for an item made before keys had ids
    keyfile::Key key{};
};

struct Lookup {
    Status status = Status::NoService;
    std::vector<StoredKey> keys;  // every usable key found, when found
    std::string problem;          // why, when not found; never a secret
};

// A default keyring that is locked and lists none of its items counts as no answer: it may well
// hold a key.
Lookup LookupTokenKeys();

// Stores the key as a new item of the default keyring. An item already there is never replaced,
// whatever the service lists: the tokens it protects stay readable. Empty on success, else why.
std::string StoreTokenKey(const StoredKey& key);

}  // namespace platform::secretservice
