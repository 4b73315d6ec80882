/*
 * Checks the request signature, which is the MD5 of the parameter values joined in the byte order
 * of their names, followed by the key. Names are not part of the signed text. Two variants are
 * compared on the same parameters: one trims trailing white space from each value, the other only
 * from the joined text. Md5Hex is first checked against known digests, since the later tests use
 * it to compute what they expect.
 */
#include "api/Signature.h"

#include <gtest/gtest.h>

namespace {

using api::Md5Hex;
using api::ParamMap;

constexpr char kKey[] = "0123456789abcdefghi";

TEST(Md5Hex, MatchesReferenceVectors) {
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(
        Md5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
        "57edf4a22be3c955ac49da2e2107b67a");
}

// Every field name the operations use, in the byte order the portal expects.
TEST(Signature, VisitsEveryFieldNameInByteOrder) {
    const char* order[] = {"action", "channelId", "hardpan",   "memory", "password", "ratio",
                           "reason", "reqTime",   "server_id", "ssid",   "system",   "types",
                           "url",    "userName",  "uuid",      "version"};
    // The sixteen names get the letters a to p in the listed order, so a map that visited them in
    // another order would produce a different text.
    ParamMap params;
    std::string expected;
    char letter = 'a';
    for (const char* name : order) {
        params[name] = std::string(1, letter);
        expected += letter++;
    }
    EXPECT_EQ(api::SignTrimmingEachValue(params, kKey), Md5Hex(expected + kKey));
    EXPECT_EQ(api::SignTrimmingJoined(params, kKey), Md5Hex(expected + kKey));
}

struct TrimCase {
    const char* what;
    ParamMap params;
    const char* eachText;    // signed text of the launcher, before the key
    const char* joinedText;  // signed text of the statistics library
};

TEST(Signature, TrailingWhiteSpaceRules) {
    // The variants differ when an inner value ends in white space: "too slow ", "2" and "AA\n"
    // give too slow2AA when each is trimmed, but too slow 2AA when only the end is.
    const TrimCase cases[] = {
        {"uuid line feed",
         {{"action", "stat.start"}, {"uuid", "00-1A\n"}},
         "stat.start00-1A",
         "stat.start00-1A"},
        {"trailing space of an inner value",
         {{"reason", "too slow "}, {"types", "2"}, {"uuid", "AA\n"}},
         "too slow2AA",
         "too slow 2AA"},
        {"all white space adds nothing", {{"a", " \t\r\n"}, {"b", "x"}}, "x", " \t\r\nx"},
        {"leading and inner space stay", {{"a", "  a b"}, {"b", " c"}}, "  a b c", "  a b c"},
        {"every kind of trailing space", {{"a", "v \t\n\v\f\r"}}, "v", "v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(api::SignTrimmingEachValue(c.params, kKey),
                  Md5Hex(std::string(c.eachText) + kKey));
        EXPECT_EQ(api::SignTrimmingJoined(c.params, kKey),
                  Md5Hex(std::string(c.joinedText) + kKey));
    }
}

// Changes one letter of a value, then one of the key; either must alter the signature.
TEST(Signature, ChangesWithAnyByteOfValueOrKey) {
    const ParamMap params = {{"action", "user.info"}, {"ssid", "token"}};
    const std::string base = api::SignTrimmingEachValue(params, kKey);
    ParamMap changed = params;
    changed["ssid"] = "tokeo";
    EXPECT_NE(api::SignTrimmingEachValue(changed, kKey), base);
    EXPECT_NE(api::SignTrimmingEachValue(params, "0123456789abcdefghj"), base);
    EXPECT_EQ(base.size(), 32u);
}

}  // namespace
