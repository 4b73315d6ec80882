/*
 * Answers from the platform name on Wayland, and on X11 by asking who owns the compositing
 * manager's selection.
 */
#include <QGuiApplication>

#include <X11/Xlib.h>

#include <string>

#include "ui/web/Compositing.h"

bool DesktopComposites() {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) {
        return true;
    }
    const auto* x11 = qGuiApp != nullptr
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    // Without an xcb display there is no selection to ask for.
    if (platform != QLatin1String("xcb") || display == nullptr) {
        return false;
    }
    // The selection is per screen: screen 0 gives _NET_WM_CM_S0. An atom without an owner means no
    // compositor is running there.
    const std::string selection = "_NET_WM_CM_S" + std::to_string(XDefaultScreen(display));
    const Atom atom = XInternAtom(display, selection.c_str(), False);
    return atom != None && XGetSelectionOwner(display, atom) != None;
}
