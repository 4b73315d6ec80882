#include <gtest/gtest.h>

#include <QStringList>
#include <cstdlib>

#include "app/CommandLine.h"
#include "app/EngineFlags.h"
#include "tests/support/ScopedEnv.h"

namespace {

TEST(EngineFlagsTest, AValueThatSaysYesTurnsTheGpuOff) {
    for (const char* yes : {"1", "true", "YES", "on"}) {
        EXPECT_TRUE(app::GpuTurnedOff(yes)) << yes;
    }
    for (const char* no : {"", "0", "false", "off", "2"}) {
        EXPECT_FALSE(app::GpuTurnedOff(no)) << no;
    }
    EXPECT_FALSE(app::GpuTurnedOff(nullptr));
}

TEST(EngineFlagsTest, FlagsAreAddedToThePlayersOwnOnce) {
    const std::pair<const char*, const char*> kCases[] = {
        {"", "--disable-gpu --disable-gpu-compositing"},
        {"--lang=zh-CN", "--lang=zh-CN --disable-gpu --disable-gpu-compositing"},
        {"--disable-gpu-compositing --x", "--disable-gpu-compositing --x --disable-gpu"},
        {"--disable-gpu --disable-gpu-compositing", "--disable-gpu --disable-gpu-compositing"},
    };
    for (const auto& [flags, expected] : kCases) {
        EXPECT_EQ(app::FlagsWithoutGpu(flags), expected) << flags;
    }
}

TEST(EngineFlagsTest, TheVariableReachesTheEnginesFlags) {
    testsupport::ScopedEnv flags("QTWEBENGINE_CHROMIUM_FLAGS", "--lang=zh-CN");
    {
        testsupport::ScopedEnv off("ORVIX_DISABLE_GPU", "0");
        EXPECT_FALSE(app::ApplyGpuChoice());
        EXPECT_STREQ(std::getenv("QTWEBENGINE_CHROMIUM_FLAGS"), "--lang=zh-CN");
    }
    testsupport::ScopedEnv on("ORVIX_DISABLE_GPU", "1");
    EXPECT_TRUE(app::ApplyGpuChoice());
    EXPECT_STREQ(std::getenv("QTWEBENGINE_CHROMIUM_FLAGS"),
                 "--lang=zh-CN --disable-gpu --disable-gpu-compositing");
}

TEST(CommandLineTest, VerboseIsReadAndOtherOptionsAreLeftAlone) {
    EXPECT_FALSE(app::ParseCommandLine({"Orvix"}).verbose);
    EXPECT_TRUE(app::ParseCommandLine({"Orvix", "--verbose"}).verbose);
    EXPECT_TRUE(
        app::ParseCommandLine({"Orvix", "-platform", "xcb", "--disable-gpu", "--verbose"}).verbose);
}

}  // namespace
