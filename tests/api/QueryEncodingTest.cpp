/*
 * Checks that query values are percent-encoded byte by byte, with upper-case hex digits.
 */
#include "api/QueryEncoding.h"

#include <gtest/gtest.h>

TEST(EncodeQueryValue, KeepsUnreservedAndEscapesTheRest) {
    // A space becomes %20, not a plus; the NUL row passes its length, 3, or the text would end at
    // a.
    const std::pair<std::string, std::string> cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"p&w=1#x+y", "p%26w%3D1%23x%2By"},
        {"00-1A\n", "00-1A%0A"},
        {"Microsoft Windows 7", "Microsoft%20Windows%207"},
        {"http://h/p?a=1&b=2", "http%3A%2F%2Fh%2Fp%3Fa%3D1%26b%3D2"},
        {"\xE4\xB8\xAD", "%E4%B8%AD"},
        {std::string("a\0b", 3), "a%00b"},
        {"", ""},
    };
    for (const auto& [raw, encoded] : cases) {
        EXPECT_EQ(api::EncodeQueryValue(raw), encoded) << raw;
    }
}
