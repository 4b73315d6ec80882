// What a killed launcher leaves half-written is removed by the next one, and nothing else: only
// its own temporary names in its own folders, files of this user, no link followed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "session/DownloadImage.h"
#include "session/Leftovers.h"
#include "session/UpgradeCheck.h"
#include "tests/support/ConfigTestEnv.h"
#include "tests/support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "left";
}

TEST(LeftoversTest, TheLaunchersOwnTemporariesGoAndNothingElse) {
    testsupport::ConfigTestEnv env;
    testsupport::ScopedEnv cache{"XDG_CACHE_HOME", (env.root() / "cache").string()};
    const fs::path program = env.root() / "program" / "Orvix";
    const fs::path versions = session::VersionFolder(program);
    const fs::path pictures = session::PictureCacheFolder();
    const fs::path keys = env.keyFile().parent_path();
    const fs::path outside = env.root() / "outside";
    Touch(outside);

    const fs::path gone[] = {
        versions / ".download-a1B2c3",       // a setup program's download
        pictures / ".download-ZZZZZZ",       // a picture's
        env.workDir() / "Orvix.ini.Qx7Lm0",  // a replacement of Orvix.ini
        keys / ".key.AbCdEf",                // of the key file
    };
    const fs::path kept[] = {
        env.configFile(),
        env.workDir() / "Orvix.ini.bak",
        env.workDir() / "Orvix.ini.a-b_c1",
        versions / "OrvixSetup_1.2",
        versions / ".download-1234567",
        pictures / "0123456789abcdef0123456789abcdef01234567",
        keys / "key",
        env.root() / "program" / ".download-a1B2c3",  // not a folder the launcher downloads to
    };
    for (const fs::path& file : gone) {
        Touch(file);
    }
    for (const fs::path& file : kept) {
        Touch(file);
    }
    const fs::path link = versions / ".download-LiNk00";
    fs::create_symlink(outside, link);
    const fs::path foreign = pictures / ".download-other1";
    Touch(foreign);
    const bool asRoot = getuid() == 0 && chown(foreign.c_str(), 65534, 65534) == 0;

    session::RemoveLeftovers(program);

    for (const fs::path& file : gone) {
        EXPECT_FALSE(fs::exists(file)) << file;
    }
    for (const fs::path& file : kept) {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(outside));
    if (asRoot) {
        EXPECT_TRUE(fs::exists(foreign)) << "another user's file";
    }
}

}  // namespace
