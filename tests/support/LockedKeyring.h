#pragma once

#include <sys/types.h>

#include <string>

#include "tests/support/TempFolder.h"

namespace testsupport {

// A real GNOME Keyring on a session bus of its own, holding the launcher's token key in a
// collection that is locked, with a prompter that takes the unlock prompt and never answers it:
// the keyring of a player who leaves its password prompt open. Everything it started ends with
// it. Needs dbus-run-session, gnome-keyring-daemon, secret-tool and gdbus.
class LockedKeyring {
public:
    LockedKeyring();
    ~LockedKeyring();
    LockedKeyring(const LockedKeyring&) = delete;
    LockedKeyring& operator=(const LockedKeyring&) = delete;

    // The bus's address for DBUS_SESSION_BUS_ADDRESS; empty when the keyring did not come up.
    const std::string& Address() const { return address_; }
    // Why it did not come up (a program missing, ...); empty when it did.
    const std::string& Problem() const { return problem_; }

private:
    TempFolder home_{"orvix-locked-keyring"};
    pid_t session_ = 0;
    std::string address_;
    std::string problem_;
};

}  // namespace testsupport
