#include <gtest/gtest.h>

#include "portal/Options.h"

namespace portal {
namespace {

constexpr const char* kBuilt = "Built#In!Key2026abc";
constexpr const char* kEnv = "From#Env!Key2026abc";
constexpr const char* kFlag = "From#Flag!Key2026ab";

TEST(PortalOptions, SigningKeyComesFromFlagThenEnvironmentThenBuild) {
    EXPECT_EQ(ParseOptions({"--sign-key", kFlag}, kEnv, kBuilt).options.signKey, kFlag);
    EXPECT_EQ(ParseOptions({}, kEnv, kBuilt).options.signKey, kEnv);
    EXPECT_EQ(ParseOptions({}, "", kBuilt).options.signKey, kBuilt);
    EXPECT_EQ(ParseOptions({}, nullptr, kBuilt).options.signKey, kBuilt);
}

TEST(PortalOptions, ReadsEveryOption) {
    const auto parse = ParseOptions(
        {"--port", "8080", "--db", "/tmp/p.db", "--request-log", "l.log", "--files", "dl",
         "--test-control", "--demo", "--host", "127.0.0.2", "--pbkdf2-iterations", "5000"},
        nullptr, kBuilt);
    ASSERT_EQ(parse.error, "");
    const Options& options = parse.options;
    EXPECT_EQ(options.port, 8080);
    EXPECT_EQ(options.dbPath, "/tmp/p.db");
    EXPECT_EQ(options.requestLog, "l.log");
    EXPECT_EQ(options.filesDir, "dl");
    EXPECT_TRUE(options.testControl);
    EXPECT_TRUE(options.demo);
    EXPECT_EQ(options.host, "127.0.0.2");
    EXPECT_EQ(options.passwordIterations, 5000);
    const Options defaults = ParseOptions({}, nullptr, kBuilt).options;
    EXPECT_EQ(defaults.host, "127.0.0.1");
    EXPECT_EQ(defaults.port, 0);
    EXPECT_FALSE(defaults.testControl);
}

TEST(PortalOptions, RefusesWhatItCannotUse) {
    const std::vector<std::vector<std::string>> bad = {{"--port"},
                                                       {"--port", "65536"},
                                                       {"--port", "80x"},
                                                       {"--port", "-1"},
                                                       {"--sign-key", "short"},
                                                       {"--sign-key", "Nineteen\tchars!!!!"},
                                                       {"--verbose", "1"},
                                                       {"stray"},
                                                       {"--pbkdf2-iterations", "10"}};
    for (const auto& args : bad) {
        EXPECT_NE(ParseOptions(args, nullptr, kBuilt).error, "") << args[0];
    }
    EXPECT_NE(ParseOptions({}, "too short", kBuilt).error, "");
}

}  // namespace
}  // namespace portal
