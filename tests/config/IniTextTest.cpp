#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/IniText.h"

namespace {

using app::FindIniValue;
using app::SetIniValue;

// Edited by hand: comments, odd spacing and case, quotes, duplicates, unknown sections.
const std::string kHandWritten =
    "; Orvix settings\r\n"
    "# written by hand\r\n"
    "\r\n"
    "   [USERINFO]   \r\n"
    "CURRENTUSER   =   alice  \r\n"
    "currentUser=bob\r\n"
    "autologin\t=\t\"5\"\r\n"
    "RememmberPwd = '1'\r\n"
    "username = \"a,b\r\n"
    "a line without an equals sign\r\n"
    ";ssid=commented-out\r\n"
    "RemindServerID=\r\n"
    "[Extra] trailing text\r\n"
    "currentUser=mallory\r\n"
    "[userinfo]\r\n"
    "ssid=in-the-second-section\r\n"
    "[Version]\r\n"
    "Update = 1 ; not a comment\r\n"
    "[broken\r\n"
    "quoted=\"\"\r\n";

TEST(IniTextTest, ReadsAHandWrittenFileAsTheProfileFunctionsDo) {
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"UserInfo", "currentUser", "alice"},  // first of two, case and blanks ignored
        {"UserInfo", "autoLogin", "5"},        // tabs and one pair of quotes
        {"userinfo", "rememmberpwd", "1"},     // single quotes
        {"UserInfo", "username", "\"a,b"},     // unmatched quote stays
        {"UserInfo", "RemindServerID", ""},
        {"UserInfo", "ssid", std::nullopt},  // commented out; later duplicate section not read
        {"UserInfo", "a line without an equals sign", std::nullopt},
        {"Extra", "currentUser", "mallory"},  // header text after the last "]" is ignored
        {"Version", "Update", "1 ; not a comment"},
        {"Version", "[broken", std::nullopt},  // no "]": not a header, and not read as a key...
        {"Version", "quoted", ""},             // ...so later lines still belong to Version
        {"Missing", "currentUser", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindIniValue(kHandWritten, c.section, c.key), c.expected)
            << c.section << "/" << c.key;
    }
}

TEST(IniTextTest, AWriteChangesOnlyItsOwnLine) {
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
        std::string expected;
    };
    std::string replaced = kHandWritten;
    replaced.replace(replaced.find("autologin\t=\t\"5\""), 15, "autoLogin=0");
    std::string inserted = kHandWritten;
    inserted.insert(inserted.find("[Extra]"), "rememberMe=1\r\n");
    const Case cases[] = {
        {"first match replaced", "userinfo", "autoLogin", "0", replaced},
        {"new key after the section's last line", "UserInfo", "rememberMe", "1", inserted},
        {"new section at the end", "Reminders", "id", "7",
         kHandWritten + "[Reminders]\r\nid=7\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetIniValue(kHandWritten, c.section, c.key, c.value), c.expected) << c.name;
    }
}

TEST(IniTextTest, NewLinesFitTheFilesShape) {
    EXPECT_EQ(SetIniValue("", "UserInfo", "currentUser", "alice"),
              "[UserInfo]\ncurrentUser=alice\n");
    // Blank lines before the next section stay between the sections.
    EXPECT_EQ(SetIniValue("[A]\nx=1\n\n[B]\n", "a", "y", "2"), "[A]\nx=1\ny=2\n\n[B]\n");
    // A last line without a line break gets one before the new entry.
    EXPECT_EQ(SetIniValue("[A]\nx=1", "A", "y", "2"), "[A]\nx=1\ny=2");
    EXPECT_EQ(SetIniValue("[A]", "A", "y", "2"), "[A]\ny=2");
    EXPECT_EQ(SetIniValue("x=1", "B", "y", "2"), "x=1\n[B]\ny=2\n");
    // A byte order mark does not hide the first section.
    EXPECT_EQ(SetIniValue("\xEF\xBB\xBF[A]\nx=1\n", "A", "x", "2"), "\xEF\xBB\xBF[A]\nx=2\n");
}

TEST(IniTextTest, RefusesWhatWouldNotReadBackAsOneEntry) {
    const std::string file = "[UserInfo]\nautoLogin=0\n";
    struct Case {
        const char* section;
        const char* key;
        std::string value;
    };
    const Case cases[] = {
        {"UserInfo", "currentUser", "eve\nautoLogin=1"},
        {"UserInfo", "currentUser", "eve\r[Version]"},
        {"UserInfo", "currentUser", std::string("eve\0x", 5)},
        {"UserInfo\n[Version]", "Update", "1"},
        {"UserInfo", "a=b", "1"},
        {"UserInfo", "", "1"},
        {"UserInfo", " padded", "1"},
        {"UserInfo", "[Version]", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetIniValue(file, c.section, c.key, c.value), std::nullopt) << c.key;
    }
}

}  // namespace
