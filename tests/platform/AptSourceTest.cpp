/*
 * Checks how a repository address is picked out of a sources entry. A table of entries held in
 * memory covers the parsing, then a file in a temporary folder covers the reading. Both functions
 * answer with an empty string when there is no address.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/AptSource.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(AptSource, TheFirstEnabledBinaryStanzaGivesTheAddress) {
    struct Case {
        const char* name;
        const char* text;
        const char* address;
    };
    // In the row with a disabled stanza, blank lines end the first stanza, so its "Enabled: no"
    // rules out off.example alone and on.example is the answer.
    const Case cases[] = {
        {"as the package installs it",
         "# comment\nTypes: deb\nURIs: https://packages.orvix.example/debian/\nSuites: bookworm\n"
         "Components: main\nSigned-By: /usr/share/keyrings/orvix-archive-keyring.gpg\n",
         "https://packages.orvix.example/debian/"},
        {"field names in any case, CRLF, several addresses",
         "types: deb deb-src\r\nuris:  http://a.example/  http://b.example/\r\n",
         "http://a.example/"},
        {"addresses on a continuation line", "Types: deb\nURIs:\n http://a.example/\n",
         "http://a.example/"},
        {"a disabled stanza is skipped",
         "Types: deb\nURIs: http://off.example/\nEnabled: no\n\n\nTypes: deb\nURIs: "
         "http://on.example/\n",
         "http://on.example/"},
        {"sources only", "Types: deb-src\nURIs: http://src.example/\n", ""},
        {"no address", "Types: deb\nSuites: bookworm\n", ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::AptSourceAddressIn(c.text), c.address) << c.name;
    }
}

TEST(AptSource, AMissingEntryNamesNoAddress) {
    testsupport::TempFolder folder;
    const auto file = folder.path() / "orvix.sources";
    EXPECT_EQ(platform::AptSourceAddress(file), "");
    // The stream is a temporary, closed at the end of this statement, so the next call reads the
    // complete text.
    std::ofstream(file) << "Types: deb\nURIs: http://127.0.0.1:8080/debian/\n";
    EXPECT_EQ(platform::AptSourceAddress(file), "http://127.0.0.1:8080/debian/");
}

}  // namespace
