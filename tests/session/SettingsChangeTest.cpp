/*
 * Checks that launcher settings survive a write and a read, and that starting with the desktop
 * adds and removes an autostart entry. ChangeSettings gets the old and new settings with the
 * program's path. ConfigTestEnv supplies the configuration folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "session/Autostart.h"
#include "session/SettingsChange.h"
#include "tests/support/ConfigTestEnv.h"

namespace {

// desktop-file-validate's verdict on the file, its messages on failure.
testing::AssertionResult Validates(const std::filesystem::path& file) {
    // The quotes keep a path with spaces in one argument. A machine without the validator fails
    // here too, since the shell then returns a nonzero status.
    const std::string command = "desktop-file-validate '" + file.string() + "' 2>&1";
    if (std::system(command.c_str()) == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << command << " failed";
}

TEST(SettingsChange, DefaultsAreTodaysBehaviourAndEachSettingRoundTrips) {
    testsupport::ConfigTestEnv env;
    EXPECT_EQ(session::CurrentSettings(), app::LauncherSettings{});
    // The last round goes back to the defaults, so switching a setting off is checked as well.
    for (const app::LauncherSettings after :
         {app::LauncherSettings{.quitOnClose = true},
          app::LauncherSettings{.startWithDesktop = true}, app::LauncherSettings{}}) {
        const app::LauncherSettings before = session::CurrentSettings();
        ASSERT_TRUE(session::ChangeSettings(before, after, "/opt/orvix/Orvix"));
        EXPECT_EQ(session::CurrentSettings(), after);
        EXPECT_NE(env.ReadConfigFile().find("[Settings]"), std::string::npos);
    }
}

TEST(SettingsChange, StartWithDesktopWritesAValidEntryNamingTheProgramAndRemovesIt) {
    testsupport::ConfigTestEnv env;
    const std::filesystem::path file = session::AutostartFile();
    EXPECT_EQ(file.parent_path().parent_path(), env.root() / "config");
    // A per-user install under a folder with a space, and the package's path.
    for (const std::string program : {"/home/p q/.local/lib/orvix/Orvix", "/usr/lib/orvix/Orvix"}) {
        SCOPED_TRACE(program);
        ASSERT_TRUE(session::ChangeSettings({}, {.startWithDesktop = true}, program));
        const std::string entry = testsupport::ReadFile(file);
        // TryExec takes the bare path, while Exec quotes it so that the space does not split it
        // into two arguments.
        EXPECT_NE(entry.find("TryExec=" + program + "\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("Exec=\"" + program + "\" --hidden\n"), std::string::npos) << entry;
        EXPECT_TRUE(Validates(file));
        ASSERT_TRUE(session::ChangeSettings({.startWithDesktop = true}, {}, program));
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // Switching off what is not there counts as success.
    EXPECT_TRUE(session::ApplyAutostart(false, "/usr/lib/orvix/Orvix"));  // nothing to remove
}

}  // namespace
