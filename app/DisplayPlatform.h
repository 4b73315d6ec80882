#pragma once

#include <optional>
#include <string>

namespace app {

// What the environment says of the player's display session.
struct DisplayEnvironment {
    std::string qpaPlatform;     // QT_QPA_PLATFORM: a choice made by hand
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string sessionType;     // XDG_SESSION_TYPE
    std::string display;         // DISPLAY: an X server, XWayland in a Wayland session
};

DisplayEnvironment CurrentDisplayEnvironment();

// The Qt platform the launcher asks for, or nothing to leave Qt its own choice. In a Wayland
// session a window cannot place itself: the toast would not reach the screen's corner, nor a
// dialog the centre of the main window. Where XWayland runs, the launcher is an X client; without
// it, a Wayland one whose windows the compositor places and moves. A platform chosen by hand
// stays. The answer is a QT_QPA_PLATFORM value.
std::optional<std::string> ChosenPlatform(const DisplayEnvironment& environment);

}  // namespace app
