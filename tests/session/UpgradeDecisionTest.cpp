/*
 * Pins down how a JSON upgrade answer becomes a step. ReadUpgradeAnswer extracts an offer,
 * IsSafeVersionText filters version text, and DecideUpgrade picks Nothing, Download or RunSetup
 * from the running version, the offer, the flag and the program name. The functions are called
 * directly with literal inputs, so the tests share no mutable state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "session/UpgradeDecision.h"

namespace {

using session::DecideUpgrade;
using session::UpgradeOffer;
using session::UpgradeStep;

// The letters in the suffix let the "other case" row differ from this text by case alone.
constexpr const char* kRunning = "1.0.0.0-rc";
constexpr const char* kAddress = "http://portal/downloads/OrvixSetup_1.2.0.0";

TEST(UpgradeDecisionTest, Decisions) {
    struct Case {
        const char* what;
        UpgradeOffer offer;
        // Zero means nothing is pending; the -3 row shows that the sign does not matter.
        int updateFlag;
        const char* program;
        UpgradeStep expected;
    };
    // An equal or unsafe version gives Nothing even on the update copy with the flag set.
    // Otherwise a pending flag on "Orvix_bak" runs the setup, even with an empty address, while
    // under the regular name it gives Nothing. With flag 0, a differing version is downloaded,
    // lower ones included.
    const Case cases[] = {
        {"newer version", {kAddress, "1.2.0.0"}, 0, "Orvix", UpgradeStep::Download},
        {"lower version", {kAddress, "0.9.0.0"}, 0, "Orvix", UpgradeStep::Download},
        {"same version", {kAddress, "1.0.0.0-rc"}, 0, "Orvix", UpgradeStep::Nothing},
        {"same version, other case", {kAddress, "1.0.0.0-RC"}, 0, "Orvix", UpgradeStep::Nothing},
        {"empty address", {"", "1.2.0.0"}, 0, "Orvix", UpgradeStep::Nothing},
        {"pending under the regular name", {kAddress, "1.2.0.0"}, 1, "Orvix", UpgradeStep::Nothing},
        {"pending, regular name in upper case",
         {kAddress, "1.2.0.0"},
         1,
         "ORVIX",
         UpgradeStep::Nothing},
        {"pending on the update copy",
         {kAddress, "1.2.0.0"},
         1,
         "Orvix_bak",
         UpgradeStep::RunSetup},
        {"any non-zero flag on the update copy",
         {"", "1.2.0.0"},
         -3,
         "Orvix_bak",
         UpgradeStep::RunSetup},
        {"nothing pending on the update copy",
         {kAddress, "1.2.0.0"},
         0,
         "Orvix_bak",
         UpgradeStep::Download},
        {"same version on the update copy",
         {kAddress, "1.0.0.0-RC"},
         1,
         "Orvix_bak",
         UpgradeStep::Nothing},
        {"unsafe version", {kAddress, "../1.2"}, 0, "Orvix", UpgradeStep::Nothing},
        {"unsafe version on the update copy",
         {kAddress, "1.2/x"},
         1,
         "Orvix_bak",
         UpgradeStep::Nothing},
        {"empty version", {kAddress, ""}, 0, "Orvix", UpgradeStep::Nothing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecideUpgrade(kRunning, c.offer, c.updateFlag, c.program), c.expected) << c.what;
    }
}

TEST(UpgradeDecisionTest, VersionTextRule) {
    // Dots may lead, trail or repeat; only a text that is just "." or ".." is refused.
    for (const char* safe : {"1.2.0.0", "2", "1.2-beta_3", "V1.2", ".1", "1.."}) {
        EXPECT_TRUE(session::IsSafeVersionText(safe)) << safe;
    }
    // These are std::string values because one holds a null character and needs its length, 3,
    // given. Its literal is split so that the 2 does not join \0 as an octal escape.
    for (const std::string& unsafe :
         {std::string(), std::string("."), std::string(".."), std::string("1.2/3"),
          std::string("..\\x"), std::string("1 2"), std::string("1.2;rm"), std::string("版本"),
          std::string("1\n2"),
          std::string("1\0"
                      "2",
                      3),
          std::string(65, '1')}) {
        EXPECT_FALSE(session::IsSafeVersionText(unsafe)) << unsafe;
    }
    // 64 characters is the longest text accepted; the 65 above fail.
    EXPECT_TRUE(session::IsSafeVersionText(std::string(64, '1')));
}

TEST(UpgradeDecisionTest, AnswerReading) {
    struct Case {
        const char* answer;
        bool offered;
        const char* filePath;
        const char* version;
    };
    // A refused answer gives no offer, but a member of the wrong type only reads as empty text:
    // version 7 still yields an offer, with version "".
    const Case cases[] = {
        {R"({"error":"0","res":{"file_path":"http://p/s","version":"1.2"}})", true, "http://p/s",
         "1.2"},
        {R"({"error":0,"res":{"file_path":"http://p/s","version":"1.2"}})", true, "http://p/s",
         "1.2"},
        {R"({"res":{"file_path":"http://p/s","version":"1.2"}})", true, "http://p/s", "1.2"},
        {R"({"error":"0","res":{"file_path":["x"],"version":{"a":1}}})", true, "", ""},
        {R"({"error":"0","res":{"version":7}})", true, "", ""},
        {R"({"error":"1","code":"no_update","res":{"version":"1.2"}})", false, "", ""},
        {R"({"error":"x1","res":{"file_path":"http://p/s","version":"1.2"}})", true, "http://p/s",
         "1.2"},
        {R"({"error":[0],"res":{"version":"1.2"}})", false, "", ""},
        {R"({"error":"0","res":"text"})", false, "", ""},
        {R"({"error":"0","res":[{"version":"1.2"}]})", false, "", ""},
        {R"({"error":"0"})", false, "", ""},
        {R"(["error"])", false, "", ""},
        {"not json", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        const auto offer = session::ReadUpgradeAnswer(c.answer);
        // Stops the test on a mismatch, so the members are compared only when an offer was
        // expected.
        ASSERT_EQ(offer.has_value(), c.offered) << c.answer;
        if (offer) {
            EXPECT_EQ(offer->filePath, c.filePath) << c.answer;
            EXPECT_EQ(offer->version, c.version) << c.answer;
        }
    }
}

}  // namespace
