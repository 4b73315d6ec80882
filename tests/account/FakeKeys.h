#pragma once

#include "ui/account/CapsLock.h"

// The physical keyboard as a test wants it: Shift held or not, and a Caps Lock that either
// takes injected presses (like X with XTest) or is out of reach (no state, no injection).
class FakeKeys : public account::SystemKeys {
public:
    bool shift = false;
    std::optional<bool> caps;  // empty: the system cannot tell
    bool injectable = false;
    int capsPresses = 0;

    bool ShiftDown() const override { return shift; }
    std::optional<bool> CapsLockOn() const override { return caps; }
    bool PressCapsLock() override {
        if (!injectable) {
            return false;
        }
        ++capsPresses;
        caps = !caps.value_or(false);
        return true;
    }
};
