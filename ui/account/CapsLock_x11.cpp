// Keyboard state under X11: XKB for the lock state, XTest to toggle it. Without an X display
// (the offscreen platform, Wayland without XWayland) Qt's own view of the modifiers is all
// there is, and Caps Lock stays the on-screen keyboard's own business.
#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>
#include <mutex>

#include "ui/account/CapsLock.h"

namespace account {

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

class X11Keys final : public SystemKeys {
public:
    bool ShiftDown() const override {
        Display* display = Connection();
        if (display == nullptr) {
            return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
        }
        XkbStateRec state{};
        return XkbGetState(display, XkbUseCoreKbd, &state) == Success &&
               (state.mods & ShiftMask) != 0;
    }

    std::optional<bool> CapsLockOn() const override {
        Display* display = Connection();
        XkbStateRec state{};
        if (display == nullptr || XkbGetState(display, XkbUseCoreKbd, &state) != Success) {
            return std::nullopt;
        }
        return (state.locked_mods & LockMask) != 0;
    }

    bool PressCapsLock() override {
        Display* display = Connection();
        if (display == nullptr || !hasXTest_) {
            return false;
        }
        const KeyCode key = XKeysymToKeycode(display, XK_Caps_Lock);
        if (key == 0) {
            return false;
        }
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XSync(display, False);  // the lock state has changed when this returns
        return true;
    }

private:
    // Our own connection, opened on first use and only under the X platform of Qt.
    Display* Connection() const {
        std::call_once(opened_, [this] {
            if (QGuiApplication::platformName() != QLatin1String("xcb")) {
                return;
            }
            display_.reset(XOpenDisplay(nullptr));
            if (display_) {
                int event = 0, error = 0, major = 0, minor = 0;
                hasXTest_ = XTestQueryExtension(display_.get(), &event, &error, &major, &minor);
            }
        });
        return display_.get();
    }

    mutable std::once_flag opened_;
    mutable DisplayHandle display_;
    mutable bool hasXTest_ = false;
};

}  // namespace

SystemKeys& PlatformKeys() {
    static X11Keys keys;
    return keys;
}

}  // namespace account
