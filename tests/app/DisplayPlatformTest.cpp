// Which Qt platform the launcher asks for in each kind of session.
#include <gtest/gtest.h>

#include "app/DisplayPlatform.h"

namespace {

TEST(DisplayPlatformTest, AWaylandSessionWithXWaylandRunsTheLauncherAsAnXClient) {
    // The four strings are, in order, the platform chosen by hand, the Wayland socket, the session
    // type and the X display. Only a sign of Wayland together with an X display, and no choice by
    // hand, gives "xcb;wayland".
    struct Case {
        const char* name;
        app::DisplayEnvironment environment;
        std::optional<std::string> platform;
    } cases[] = {
        {"Wayland with XWayland", {"", "wayland-0", "wayland", ":0"}, "xcb;wayland"},
        {"a Wayland socket but no session type", {"", "wayland-0", "", ":1"}, "xcb;wayland"},
        {"a Wayland session type, socket by default", {"", "", "wayland", ":0"}, "xcb;wayland"},
        {"Wayland without XWayland", {"", "wayland-0", "wayland", ""}, std::nullopt},
        {"an X session", {"", "", "x11", ":0"}, std::nullopt},
        {"no session type, X only", {"", "", "", ":0"}, std::nullopt},
        {"chosen by hand", {"wayland", "wayland-0", "wayland", ":0"}, std::nullopt},
        {"no display at all", {"", "", "tty", ""}, std::nullopt},
    };
    for (const Case& c : cases) {
        // std::nullopt means the launcher asks for nothing, which differs from asking for an empty
        // platform name.
        EXPECT_EQ(app::ChosenPlatform(c.environment), c.platform) << c.name;
    }
}

}  // namespace
