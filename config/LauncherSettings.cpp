/*
 * Turns the two on/off choices of the settings into "1" or "0" under one config section and back;
 * any non-zero flag reads as on.
 */
#include "config/LauncherSettings.h"

#include "config/ConfigFile.h"

namespace app {

namespace {

std::string_view Flag(bool on) {
    return on ? "1" : "0";
}

}  // namespace

LauncherSettings ReadLauncherSettings() {
    LauncherSettings settings;
    settings.quitOnClose = ReadConfigFlag(kSettingsSection, kQuitOnCloseKey) != 0;
    settings.startWithDesktop = ReadConfigFlag(kSettingsSection, kStartWithDesktopKey) != 0;
    return settings;
}

bool WriteLauncherSettings(const LauncherSettings& settings) {
    // Both keys are passed even when one choice changed, so the struct must be filled completely
    // first.
    return WriteConfigStrings(kSettingsSection,
                              {{kQuitOnCloseKey, Flag(settings.quitOnClose)},
                               {kStartWithDesktopKey, Flag(settings.startWithDesktop)}});
}

}  // namespace app
