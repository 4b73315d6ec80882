// When the reference portal answers a picture request with 304.
#include "portal/Validators.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureValidators, TheTagDecidesWhenSentElseTheDate) {
    const std::string tag = portal::EntityTag("png bytes");
    const std::time_t changed = 784111777;  // Sun, 06 Nov 1994 08:49:37 GMT
    // Ties the number to the date text used in the table; if they differed, the date cases would
    // test other moments than they show.
    ASSERT_EQ(portal::HttpDate(changed), "Sun, 06 Nov 1994 08:49:37 GMT");
    struct Case {
        std::string ifNoneMatch;
        std::string ifModifiedSince;
        bool notModified;
    };
    // One matching tag in a list is enough, with or without "W/", and "*" matches as well. By
    // date, the moment of change or later gives 304, one second earlier does not, and an
    // unreadable date counts as none.
    const Case cases[] = {
        {tag, "", true},
        {"\"other\", " + tag, "", true},
        {"W/" + tag, "", true},
        {"*", "", true},
        {"\"other\"", "", false},
        {"\"other\"", "Sun, 06 Nov 1994 08:49:37 GMT", false},  // the tag decides
        {"", "Sun, 06 Nov 1994 08:49:37 GMT", true},
        {"", "Mon, 07 Nov 1994 00:00:00 GMT", true},
        {"", "Sun, 06 Nov 1994 08:49:36 GMT", false},
        {"", "yesterday", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(portal::NotModified(tag, changed, c.ifNoneMatch, c.ifModifiedSince),
                  c.notModified)
            << c.ifNoneMatch << " | " << c.ifModifiedSince;
    }
    EXPECT_NE(portal::EntityTag("other bytes"), tag);
}

}  // namespace
