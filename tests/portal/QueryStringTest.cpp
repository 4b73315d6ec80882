/*
 * Checks how field values survive the trip through a raw query string. A table of queries runs
 * through one parameterized test, which wants no error and then the exact fields in wire order.
 * Separate tests cover the input ParseQuery must refuse, the escaping and its way back, and
 * lookups of absent fields.
 */
#include <gtest/gtest.h>

#include "portal/QueryString.h"

namespace portal {
namespace {

using Fields = std::vector<QueryFields::Field>;

struct QueryCase {
    const char* raw;
    Fields expected;
};

class PortalParseQuery : public ::testing::TestWithParam<QueryCase> {};

TEST_P(PortalParseQuery, DecodesFieldsInWireOrder) {
    const QueryParse parse = ParseQuery(GetParam().raw);
    ASSERT_EQ(parse.error, "") << GetParam().raw;
    EXPECT_EQ(parse.fields.All(), GetParam().expected) << GetParam().raw;
}

// Only the first "=" of a piece splits it, a name without one gets an empty value, and the empty
// piece in "&&" yields no field.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortalParseQuery,
    ::testing::Values(QueryCase{"", {}}, QueryCase{"b=2&a=1", {{"b", "2"}, {"a", "1"}}},
                      QueryCase{"system=unknown%20OperatingSystem.&uuid=00-1A%0A",
                                {{"system", "unknown OperatingSystem."}, {"uuid", "00-1A\n"}}},
                      QueryCase{"p=a+b", {{"p", "a+b"}}},  // "+" is a plus sign, not a space
                      QueryCase{"p=%2B%26%3D%25", {{"p", "+&=%"}}},
                      QueryCase{"n=%e4%b8%ad%E6%96%87", {{"n", "中文"}}},
                      QueryCase{"z=%00x", {{"z", std::string("\0x", 2)}}},
                      QueryCase{"a=1&&b=&c", {{"a", "1"}, {"b", ""}, {"c", ""}}},
                      QueryCase{"url=http%3A%2F%2Fh%2Fp%3Fq%3D1%26r%3D2&ssid=t",
                                {{"url", "http://h/p?q=1&r=2"}, {"ssid", "t"}}},
                      QueryCase{"v=a=b", {{"v", "a=b"}}}),
    [](const auto& test) { return "Case" + std::to_string(test.index); });

// Names are compared after decoding: "%61" is "a", so "a=1&%61=2" counts as a repeat.
TEST(PortalParseQueryErrors, RefusesMalformedEscapesAndRepeatedFields) {
    for (const char* raw : {"a=%", "a=%4", "a=%zz", "a=%4g&b=1", "%=1", "a=1&a=2", "a=1&%61=2",
                            "sign=x&b=1&sign=x"}) {
        EXPECT_NE(ParseQuery(raw).error, "") << raw;
    }
}

TEST(PortalPercentEncode, KeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(PercentEncode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(PercentEncode("a b+c\n中"), "a%20b%2Bc%0A%E4%B8%AD");
    // The explicit length keeps the bytes behind the NUL in the string.
    const std::string bytes("x\0\xff&=?", 6);
    EXPECT_EQ(PercentDecode(PercentEncode(bytes)), bytes);
}

TEST(PortalQueryFields, TellsMissingFromEmpty) {
    const QueryFields fields = ParseQuery("uuid=&a=1").fields;
    EXPECT_TRUE(fields.Has("uuid"));
    EXPECT_EQ(fields.Find("uuid"), std::optional<std::string>(""));
    EXPECT_FALSE(fields.Has("memory"));
    // Get returns an empty string for both cases, so only Has and Find can tell them apart.
    EXPECT_EQ(fields.Get("memory"), "");
}

}  // namespace
}  // namespace portal
