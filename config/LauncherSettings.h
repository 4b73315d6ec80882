#pragma once

#include <string_view>

namespace app {

// The player's choices of the settings dialog, kept in Orvix.ini's own section. A missing key is
// the launcher's behaviour before the dialog existed.
inline constexpr std::string_view kSettingsSection = "Settings";
inline constexpr std::string_view kQuitOnCloseKey = "quitOnClose";
inline constexpr std::string_view kStartWithDesktopKey = "startWithDesktop";

struct LauncherSettings {
    bool quitOnClose = false;  // the close button: hide to the notification area, or quit
    bool startWithDesktop = false;

    bool operator==(const LauncherSettings&) const = default;
};

LauncherSettings ReadLauncherSettings();
// Every key of the section in one replacement of the file.
bool WriteLauncherSettings(const LauncherSettings& settings);

}  // namespace app
