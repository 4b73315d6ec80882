/*
 * Reads and writes the launcher's settings, touching the autostart entry only when that setting
 * has changed.
 */
#include "session/SettingsChange.h"

#include "session/Autostart.h"

namespace session {

app::LauncherSettings CurrentSettings() {
    return app::ReadLauncherSettings();
}

bool ChangeSettings(const app::LauncherSettings& before, const app::LauncherSettings& after,
                    const std::string& program) {
    bool done = app::WriteLauncherSettings(after);
    if (before.startWithDesktop != after.startWithDesktop) {
        // Called before done is tested, so it runs even after a failed write.
        done = ApplyAutostart(after.startWithDesktop, program) && done;
    }
    return done;
}

}  // namespace session
