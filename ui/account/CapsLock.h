#pragma once

#include <optional>

// The physical keyboard's state as the on-screen keyboard needs it. The build picks the
// implementation (CapsLock_x11.cpp); tests put a fake in its place.
namespace account {

class SystemKeys {
public:
    virtual ~SystemKeys() = default;

    virtual bool ShiftDown() const = 0;
    // Whether Caps Lock is on; nothing when the system cannot tell.
    virtual std::optional<bool> CapsLockOn() const = 0;
    // Presses and releases Caps Lock in the system's input queue, as if typed; false when the
    // system takes no injected input (the keyboard then keeps its own Caps state).
    virtual bool PressCapsLock() = 0;
};

// The running system's keyboard; lives for the whole process.
SystemKeys& PlatformKeys();

}  // namespace account
