/*
 * Checks which folders an install uses, depending on whether the program's folder holds the
 * package mark. The tests cover the player's base folders taken from the environment, the download
 * folder for each kind of install, and the work folder the process moves into. Environment
 * variables belong to the whole process, so they are set through objects that live only as long as
 * a case needs them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/InstallLayout.h"
#include "tests/support/ConfigTestEnv.h"
#include "tests/support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;
using platform::InstallKind;

// Makes a folder count as a package install; one without this file is an install of the player's
// own.
void Mark(const fs::path& programFolder) {
    fs::create_directories(programFolder);
    std::ofstream(programFolder / platform::kPackageMarkFile) << "package\n";
}

// Unsets a variable for the life of the object.
class UnsetEnv {
public:
    explicit UnsetEnv(const char* name) : name_(name) {
        // The value is copied before unsetenv, since the pointer from getenv may not outlive that
        // call.
        if (const char* value = std::getenv(name)) {
            previous_ = value;
        }
        unsetenv(name);
    }
    ~UnsetEnv() {
        // A variable that was missing before stays missing, while one that was set to an empty
        // text gets that back.
        if (previous_) {
            setenv(name_, previous_->c_str(), 1);
        }
    }

private:
    // The caller's pointer, not a copy: the name must outlive the object, as the literals used
    // here do.
    const char* name_;
    std::optional<std::string> previous_;
};

TEST(InstallLayout, PlayerFoldersFollowTheBaseDirectoryRules) {
    testsupport::ScopedEnv home{"HOME", "/home/player"};
    {
        testsupport::ScopedEnv data{"XDG_DATA_HOME", "/data"};
        testsupport::ScopedEnv cache{"XDG_CACHE_HOME", "relative/cache"};
        testsupport::ScopedEnv config{"XDG_CONFIG_HOME", "/conf"};
        EXPECT_EQ(platform::UserDataFolder(), "/data/orvix");
        EXPECT_EQ(platform::UserCacheFolder(), "/home/player/.cache/orvix")
            << "relative is invalid";
        EXPECT_EQ(platform::UserConfigFolder(), "/conf/orvix");
    }
    UnsetEnv data{"XDG_DATA_HOME"};
    EXPECT_EQ(platform::UserDataFolder(), "/home/player/.local/share/orvix");
    // With neither variable there is nothing to build on, and the result is an empty path. Objects
    // end in reverse order, so this one puts /home/player back before `home` ends.
    UnsetEnv noHome{"HOME"};
    EXPECT_EQ(platform::UserDataFolder(), fs::path());
}

TEST(InstallLayout, APackageInstallDownloadsIntoThePlayersCacheInsteadOfItsFolder) {
    testsupport::ConfigTestEnv env;
    testsupport::ScopedEnv cache{"XDG_CACHE_HOME", (env.root() / "cache").string()};
    const fs::path own = env.root() / "own";
    const fs::path package = env.root() / "package";
    fs::create_directories(own);
    Mark(package);
    EXPECT_EQ(platform::InstallKindOf(own), InstallKind::Own);
    EXPECT_EQ(platform::InstallKindOf(package), InstallKind::Package);
    EXPECT_EQ(platform::DownloadFolder(own), own / "data");
    EXPECT_EQ(platform::DownloadFolder(package), env.root() / "cache" / "orvix" / "data");
}

TEST(InstallLayout, APackageInstallWorksInThePlayersDataFolder) {
    testsupport::ConfigTestEnv env;
    const fs::path dataHome = env.root() / "share";
    testsupport::ScopedEnv data{"XDG_DATA_HOME", dataHome.string()};
    const fs::path own = env.root() / "own";
    fs::create_directories(own);
    ASSERT_TRUE(platform::EnterWorkFolder(own));
    EXPECT_EQ(fs::current_path(), env.workDir()) << "a per-user install stays where it started";
    EXPECT_FALSE(fs::exists(dataHome));

    const fs::path package = env.root() / "package";
    Mark(package);
    ASSERT_TRUE(platform::EnterWorkFolder(package));
    EXPECT_EQ(fs::current_path(), dataHome / "orvix");
    // The check above showed that the data home did not exist, so this call made the folder, open
    // to its owner alone.
    EXPECT_EQ(fs::status(dataHome / "orvix").permissions(), fs::perms::owner_all);

    // The folder of a per-user install, with its Orvix.ini, is taken as it is.
    fs::current_path(env.workDir());
    // Mode 0750 differs from the 0700 of a new folder, so the check below can tell that an
    // existing folder's mode is left alone.
    fs::permissions(dataHome / "orvix",
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    std::ofstream(dataHome / "orvix" / "Orvix.ini") << "[UserInfo]\nusername=demo\n";
    ASSERT_TRUE(platform::EnterWorkFolder(package));
    EXPECT_EQ(fs::current_path(), dataHome / "orvix");
    EXPECT_TRUE(fs::exists("Orvix.ini"));
    EXPECT_EQ(fs::status(".").permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

    // A plain file stands where the data home should be, so no folder can be made under it and the
    // call must report failure.
    testsupport::ScopedEnv blocked{"XDG_DATA_HOME", (env.root() / "Orvix.file").string()};
    std::ofstream(env.root() / "Orvix.file") << "not a folder";
    EXPECT_FALSE(platform::EnterWorkFolder(package));
}

}  // namespace
