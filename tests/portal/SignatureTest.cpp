/*
 * Checks the two ways of building a request's signed text and how CheckSignature reports which of
 * them a signature fits. Md5Hex is first held against known digests, because the other tests build
 * their signatures with it. The signed texts are written out by hand, so sorting and trimming are
 * compared with literals and not with the code under test.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "portal/Signature.h"

namespace portal {
namespace {

constexpr const char* kKey = "Orvix#Portal!2026k9";

QueryFields Fields(std::vector<QueryFields::Field> fields) {
    return QueryFields(std::move(fields));
}

// Signs exactly the text given, whatever the fields say, so a case states by hand which text the
// portal should arrive at.
QueryFields WithSign(std::vector<QueryFields::Field> fields, const std::string& signedText) {
    fields.emplace_back("sign", Md5Hex(signedText + kKey));
    return Fields(std::move(fields));
}

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values.
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

TEST(PortalMd5Hex, MatchesReferenceVectors) {
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
}

// The line feed of the last value goes either way. The space after "bad app" stands before another
// value, so SignEach drops it and SignJoined keeps it.
TEST(PortalSignedText, EachTrimsEveryValueJoinedOnlyTheEnd) {
    // Values in name order: action, reason ("bad app " ends with a space), uuid (line feed).
    const auto fields =
        Fields({{"uuid", "00-1A\n"}, {"reason", "bad app "}, {"action", "stat.uninstall"}});
    EXPECT_EQ(SignEach(fields, kKey), Md5Hex(std::string("stat.uninstallbad app00-1A") + kKey));
    EXPECT_EQ(SignJoined(fields, kKey), Md5Hex(std::string("stat.uninstallbad app 00-1A") + kKey));
}

struct SignCase {
    const char* what;
    QueryFields fields;
    SignVariant expected;
};

class PortalCheckSignature : public ::testing::TestWithParam<SignCase> {};

TEST_P(PortalCheckSignature, TellsWhichVariantMatched) {
    EXPECT_EQ(CheckSignature(GetParam().fields, kKey), GetParam().expected) << GetParam().what;
}

// Both is expected where no value but the last ends in white space, since the two texts are then
// equal. A middle value of white space only vanishes under Each but would stay inside the Joined
// text. In the sorting case the values 1, 2 and 3 belong to Zeta, a and ab, so "123" proves the
// order. A missing, altered or upper-case signature gives None.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortalCheckSignature,
    ::testing::Values(
        SignCase{"launcher: trailing space of a non-last value dropped",
                 WithSign({{"action", "user.login"}, {"userName", "bob "}, {"uuid", "AA\n"}},
                          "user.loginbobAA"),
                 SignVariant::Each},
        SignCase{"statistics library: that space kept",
                 WithSign({{"action", "user.login"}, {"userName", "bob "}, {"uuid", "AA\n"}},
                          "user.loginbob AA"),
                 SignVariant::Joined},
        SignCase{"white space only at the very end: both texts agree",
                 WithSign({{"action", "stat.start"}, {"uuid", "AA \t\r\n"}}, "stat.startAA"),
                 SignVariant::Both},
        SignCase{"a value of white space only adds nothing",
                 WithSign({{"action", "a"}, {"reason", " \v\f "}, {"uuid", "u"}}, "au"),
                 SignVariant::Each},
        SignCase{"leading and inner white space stay",
                 WithSign({{"action", " a b"}, {"uuid", "u"}}, " a bu"), SignVariant::Both},
        SignCase{"names sort byte-wise: upper case first, a prefix before longer names",
                 WithSign({{"ab", "3"}, {"a", "2"}, {"Zeta", "1"}}, "123"), SignVariant::Both},
        SignCase{"one byte changed after signing",
                 Fields({{"action", "stat.start"},
                         {"uuid", "AB"},
                         {"sign", Md5Hex(std::string("stat.startAA") + kKey)}}),
                 SignVariant::None},
        SignCase{"a signed field dropped",
                 Fields({{"action", "stat.start"},
                         {"sign", Md5Hex(std::string("stat.startAA") + kKey)}}),
                 SignVariant::None},
        SignCase{"signed with another key",
                 Fields({{"action", "stat.start"},
                         {"sign", Md5Hex(std::string("stat.start") + "Another#Key!2026abc")}}),
                 SignVariant::None},
        SignCase{"upper-case digits are not the signature",
                 Fields({{"action", "x"}, {"sign", Upper(Md5Hex(std::string("x") + kKey))}}),
                 SignVariant::None},
        SignCase{"no sign field", Fields({{"action", "stat.start"}}), SignVariant::None}),
    [](const auto& test) { return "Case" + std::to_string(test.index); });

// Both queries sort to action, channelId, ssid, which gives "user.info1tok", and the sign field
// itself takes no part in the text.
TEST(PortalCheckSignatureOrder, FieldOrderOnTheWireDoesNotMatter) {
    const std::string sign = Md5Hex(std::string("user.info1tok") + kKey);
    const auto ordered =
        Fields({{"action", "user.info"}, {"channelId", "1"}, {"ssid", "tok"}, {"sign", sign}});
    const auto shuffled =
        Fields({{"sign", sign}, {"ssid", "tok"}, {"action", "user.info"}, {"channelId", "1"}});
    EXPECT_EQ(CheckSignature(ordered, kKey), SignVariant::Both);
    EXPECT_EQ(CheckSignature(shuffled, kKey), SignVariant::Both);
}

}  // namespace
}  // namespace portal
