/*
 * Reads four variables of the environment and decides from them alone whether Qt is to be given a
 * platform list.
 */
#include "app/DisplayPlatform.h"

#include <cstdlib>

namespace app {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment() {
    return {Variable("QT_QPA_PLATFORM"), Variable("WAYLAND_DISPLAY"), Variable("XDG_SESSION_TYPE"),
            Variable("DISPLAY")};
}

std::optional<std::string> ChosenPlatform(const DisplayEnvironment& environment) {
    const bool wayland =
        !environment.waylandDisplay.empty() || environment.sessionType == "wayland";
    // With WAYLAND_DISPLAY "wayland-0" and DISPLAY ":0" the answer is "xcb;wayland"; with DISPLAY
    // unset or empty it is nullopt.
    if (!environment.qpaPlatform.empty() || !wayland || environment.display.empty()) {
        return std::nullopt;
    }
    return "xcb;wayland";  // Wayland still, should XWayland refuse the connection
}

}  // namespace app
