/*
 * Checks how the launcher's start settings are read: the variable that turns the GPU off, and the
 * command line. A yes in ORVIX_DISABLE_GPU becomes two switches appended to
 * QTWEBENGINE_CHROMIUM_FLAGS, which is process-wide state and is therefore set through scoped
 * variables. The command line is parsed into an outcome that either carries the options or ends
 * the start with a text and an exit status.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <cstdlib>

#include "app/CommandLine.h"
#include "app/EngineFlags.h"
#include "tests/support/ScopedEnv.h"

namespace {

// Upper and lower case both count as yes. Anything unlisted, such as "2", counts as no, and so
// does a null pointer, which is what getenv gives for an unset variable.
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
    // Each switch is looked for as a whole word. In the third row --disable-gpu-compositing is
    // present and begins with --disable-gpu, yet --disable-gpu is still added.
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
    // Outlives both inner settings, so the second half starts from the same flags that the "0"
    // case must leave untouched.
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

TEST(CommandLineTest, OwnOptionsAreReadAndQtsDisplayOptionsPass) {
    // Every call must parse without ending the start; a failure prints the text the user would
    // have seen.
    const auto run = [](const QStringList& arguments) {
        const app::CommandLineOutcome outcome = app::ParseCommandLine(arguments, "1.2.3");
        EXPECT_FALSE(outcome.endNow) << outcome.text.toStdString();
        return outcome.line;
    };
    EXPECT_FALSE(run({"Orvix"}).verbose);
    EXPECT_FALSE(run({"Orvix"}).hidden);
    // -platform takes xcb as its value, so xcb is not mistaken for a stray argument.
    const app::CommandLine both = run({"Orvix", "-platform", "xcb", "--hidden", "--verbose"});
    EXPECT_TRUE(both.verbose);
    EXPECT_TRUE(both.hidden);
}

// Asking for help or the version ends with status 0, wrong use with 2. A Qt option without its
// value, a bare -platform, is wrong use too.
TEST(CommandLineTest, HelpVersionAndWrongUseEndAtOnce) {
    struct Case {
        QStringList arguments;
        int status;
        const char* saying;
    };
    const Case cases[] = {
        {{"Orvix", "--help"}, 0, "Usage: Orvix [options]"},
        {{"Orvix", "--help"}, 0, "--hidden"},
        {{"Orvix", "-h"}, 0, "--version"},
        {{"Orvix", "--version"}, 0, "Orvix 1.2.3"},
        // An engine flag is not the launcher's: it must never reach the engine.
        {{"Orvix", "--disable-web-security"}, 2, "disable-web-security"},
        {{"Orvix", "--remote-debugging-port=9222"}, 2, "remote-debugging-port"},
        {{"Orvix", "--hidden", "stray"}, 2, "stray"},
        {{"Orvix", "-platform"}, 2, "platform"},
    };
    for (const Case& c : cases) {
        const app::CommandLineOutcome outcome = app::ParseCommandLine(c.arguments, "1.2.3");
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_TRUE(outcome.endNow);
        EXPECT_EQ(outcome.exitStatus, c.status);
        EXPECT_TRUE(outcome.text.contains(QLatin1String(c.saying))) << outcome.text.toStdString();
    }
}

}  // namespace
