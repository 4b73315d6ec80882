#pragma once

#include <string>

#include "config/LauncherSettings.h"

namespace session {

// The player's settings as Orvix.ini has them now.
app::LauncherSettings CurrentSettings();

// Keeps the player's new settings in Orvix.ini and puts the desktop in step with them at once (the
// autostart entry for the program at that path). False when either could not be written.
bool ChangeSettings(const app::LauncherSettings& before, const app::LauncherSettings& after,
                    const std::string& program);

}  // namespace session
