// What may reach the default browser, and in which form.
#include <gtest/gtest.h>

#include "platform/BrowserAddress.h"
#include "platform/Shell.h"

namespace {

struct AddressCase {
    const char* given;
    const char* opened;  // null: refused
};

// A percent sign stays as it is when two hex digits follow and becomes %25 otherwise: t%26k is
// unchanged, while %zz gives %25zz and %4 gives %254. Other bytes are encoded one at a time, so
// \xe4\xb8\xad gives %E4%B8%AD. Blanks around an address are dropped, but one inside the host
// refuses it.
const AddressCase kCases[] = {
    {"http://a/b", "http://a/b"},
    {"http://a", "http://a"},
    {"HTTPS://Portal.Example:8080/x?y=1#top", "https://portal.example:8080/x?y=1#top"},
    {"http://127.0.0.1:8080/pay?from=box&ssid=t%26k",
     "http://127.0.0.1:8080/pay?from=box&ssid=t%26k"},
    {"http://[::1]:8080/pages/", "http://[::1]:8080/pages/"},
    {"  http://a/b\t", "http://a/b"},
    // Configured addresses as portals write them: encoded, not refused.
    {"http://a/pages/news list?id=1", "http://a/pages/news%20list?id=1"},
    {"http://a/p?q={1}|2", "http://a/p?q=%7B1%7D%7C2"},
    {"http://a/\xe4\xb8\xad?n=\xe5\x90\x8d", "http://a/%E4%B8%AD?n=%E5%90%8D"},
    {"http://a/100%?x=%zz&y=%4", "http://a/100%25?x=%25zz&y=%254"},
    {"http://a/p#x#y", "http://a/p#x%23y"},
    {"http://a/[x]\"<b>`^\\", "http://a/%5Bx%5D%22%3Cb%3E%60%5E%5C"},
    // Anything else opens nothing.
    {"", nullptr},
    {"javascript:alert(1)", nullptr},
    {"JavaScript://a/%0aalert(1)", nullptr},
    {"file:///etc/passwd", nullptr},
    {"/etc/passwd", nullptr},
    {"www.example.com/x", nullptr},
    {"ftp://a/x", nullptr},
    {"mailto:x@y", nullptr},
    {"data:text/html,<b>x</b>", nullptr},
    {"http:/a/x", nullptr},
    {"http://", nullptr},
    {"http:///x", nullptr},
    {"http://user:pw@a/", nullptr},
    {"http://a\\@b/", nullptr},
    {"http://a b/", nullptr},
    {"http://a:99999/", nullptr},
    {"http://a:8x/", nullptr},
    {"http://[zz]/", nullptr},
    {"http://a/x\ny", nullptr},
    {"http://a/x\x7f", nullptr},
};

TEST(BrowserAddressTest, OpensOnlyHttpAddressesInTheirEncodedForm) {
    for (const auto& c : kCases) {
        const auto address = platform::BrowserAddress(c.given);
        // The null case has to branch off first: comparing a string with a null pointer is
        // undefined.
        if (c.opened == nullptr) {
            EXPECT_FALSE(address.has_value()) << c.given << " gave " << address.value_or("");
        } else {
            // The fallback is a text no row expects, so a wrong refusal shows up as a readable
            // mismatch.
            EXPECT_EQ(address.value_or("<refused>"), c.opened) << c.given;
        }
    }
}

TEST(BrowserAddressTest, TheShellHandsOnlyValidAddressesToTheOpener) {
    std::vector<std::string> opened;
    platform::SetUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    platform::OpenUrl("javascript:alert(1)");
    platform::OpenUrl("/home/player/file.html");
    platform::OpenUrl("http://a/x y");
    // The opener holds a reference to the local vector, so it is taken away before the vector goes
    // out of scope.
    platform::SetUrlOpener(nullptr);
    // Comparing the whole vector also shows that the first two addresses never reached the opener.
    EXPECT_EQ(opened, std::vector<std::string>{"http://a/x%20y"});
}

}  // namespace
