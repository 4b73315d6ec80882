/*
 * Checks when an announced version counts as newer, whether the player still has to be told of it,
 * and what the notice says. VersionToTell weighs the offer against the running version and against
 * the version last stored by RememberToldVersion, so the order of calls in the second test
 * matters. That memory lives in the configuration file, which ConfigTestEnv supplies for the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "session/NewerVersion.h"
#include "tests/support/ConfigTestEnv.h"

namespace {

using session::IsNewerVersion;
using session::UpgradeOffer;

TEST(NewerVersion, DottedPartsCompareAsNumbersWhereTheyAreNumbers) {
    struct Case {
        const char* announced;
        const char* running;
        bool newer;
    };
    const Case cases[] = {
        {"1.2.0.0", "1.0.0.0", true},
        {"1.0.0.0", "1.2.0.0", false},
        {"1.10.0.0", "1.9.0.0", true},
        {"1.0.0.0", "1.0.0.0", false},
        {"1.2", "1.2.0.0", false},
        {"1.2.0.1", "1.2", true},
        {"01.2", "1.2", false},
        {"2.0.0.0", "10.0.0.0", false},
        {"1.0.0.0-RC2", "1.0.0.0-rc1", true},
        {"1.0.0.0-rc", "1.0.0.0-RC", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNewerVersion(c.announced, c.running), c.newer)
            << c.announced << " over " << c.running;
    }
}

TEST(NewerVersion, ThePlayerIsToldOfEachNewerVersionOnce) {
    testsupport::ConfigTestEnv env;
    env.WriteConfigFile("[UserInfo]\nusername=demo\n[Version]\nUpdate=0\n");
    const UpgradeOffer offer{"http://portal/OrvixSetup_1.2.0.0", "1.2.0.0"};
    EXPECT_EQ(session::VersionToTell("1.2.0.0", offer), std::nullopt) << "the running version";
    EXPECT_EQ(session::VersionToTell("1.3.0.0", offer), std::nullopt) << "an older version";
    // A version text with path characters in it is not offered at all.
    EXPECT_EQ(session::VersionToTell("1.0.0.0", UpgradeOffer{"", "../1.2"}), std::nullopt);

    ASSERT_EQ(session::VersionToTell("1.0.0.0", offer), "1.2.0.0");
    ASSERT_TRUE(session::RememberToldVersion("1.2.0.0"));
    EXPECT_EQ(session::VersionToTell("1.0.0.0", offer), std::nullopt) << "told already";
    EXPECT_EQ(session::VersionToTell("1.0.0.0", UpgradeOffer{"", "1.1.0.0"}), std::nullopt)
        << "older than the one told of";
    EXPECT_EQ(session::VersionToTell("1.0.0.0", UpgradeOffer{"", "1.3.0.0"}), "1.3.0.0");
    // Remembering adds the Told key to the existing section and leaves the user's other settings
    // as they were.
    EXPECT_EQ(env.ReadConfigFile(),
              "[UserInfo]\nusername=demo\n[Version]\nUpdate=0\nTold=1.2.0.0\n");

    const session::Notice notice = session::NewerVersionNotice("1.3.0.0");
    EXPECT_TRUE(session::IsShownNotice(notice));
    EXPECT_NE(notice.content.find("1.3.0.0"), std::string::npos);
    EXPECT_TRUE(notice.jump_url.empty()) << "nothing to download";
}

TEST(NewerVersion, TheNoticeNamesTheRepositoryOnlyWhereASourceNamesOne) {
    EXPECT_EQ(
        session::NewerVersionNotice("1.3.0.0").content,
        "Orvix 1.3.0.0 已发布。本机的 Orvix 由系统的软件包管理器安装，请通过系统的软件更新升级。");
    // The repository goes in brackets before the closing full stop; without the second argument
    // the sentence simply ends there.
    EXPECT_EQ(
        session::NewerVersionNotice("1.3.0.0", "https://packages.orvix.example/debian/").content,
        "Orvix 1.3.0.0 已发布。本机的 Orvix 由系统的软件包管理器安装，请通过系统的软件更新升级"
        "（软件源：https://packages.orvix.example/debian/）。");
}

}  // namespace
