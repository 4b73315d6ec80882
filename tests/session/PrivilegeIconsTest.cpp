/*
 * Checks how the portal's answer becomes a list of privilege icons and where those icons sit.
 * ReadPrivilegeList turns the answer into entries, and LayOutPrivilegeIcons needs only their
 * number, the placeholder and whether the player is signed in. Both are tested apart, without a
 * window or a portal.
 */
#include <gtest/gtest.h>

#include "session/PrivilegeIcons.h"

namespace {

using session::IconRect;

// Entries keep their position, and numbers are read leniently: "12px" gives 12 and "x" gives 0.
TEST(PrivilegeIconsTest, AnswersGiveAtMostSixEntries) {
    const auto full = session::ReadPrivilegeList(
        R"({"error":"0","res":[{"type":"1","img":"http://h/a.png","hover_img":"http://h/a_h.png",)"
        R"("url":"http://h/p?type=1","title":"会员","width":"476","height":"297"},)"
        R"({"type":2,"width":"12px","height":"x"},7,{"img":{"x":1}}]})");
    ASSERT_TRUE(full);
    ASSERT_EQ(full->size(), 4u);
    EXPECT_EQ((*full)[0].img, "http://h/a.png");
    EXPECT_EQ((*full)[0].hover_img, "http://h/a_h.png");
    EXPECT_EQ((*full)[0].url, "http://h/p?type=1");
    EXPECT_EQ((*full)[0].title, "会员");
    EXPECT_EQ((*full)[0].width, 476);
    EXPECT_EQ((*full)[0].height, 297);
    EXPECT_EQ((*full)[1].type, "2");
    EXPECT_EQ((*full)[1].width, 12);
    EXPECT_EQ((*full)[1].height, 0);
    EXPECT_TRUE((*full)[2].url.empty());  // not an object: an empty entry keeps its place
    EXPECT_TRUE((*full)[3].img.empty());

    std::string seven = R"({"res":[)";
    for (int i = 0; i < 7; ++i) {
        // Builds u0 to u6; the seventh is cut, so the list ends with u5.
        seven += (i ? "," : "") + std::string(R"({"url":"u)") + std::to_string(i) + "\"}";
    }
    const auto list = session::ReadPrivilegeList(seven + "]}");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 6u);
    EXPECT_EQ(list->back().url, "u5");

    EXPECT_FALSE(session::ReadPrivilegeList("not json"));
    EXPECT_FALSE(session::ReadPrivilegeList(""));
    // Valid JSON without entries gives an empty list, whereas text that isn't JSON gives no list
    // at all. Callers can tell the two apart.
    for (const char* empty : {R"({"res":"x"})", R"({"res":null})", R"([1,2])", R"({"res":[]})"}) {
        const auto none = session::ReadPrivilegeList(empty);
        ASSERT_TRUE(none) << empty;
        EXPECT_TRUE(none->empty()) << empty;
    }
    // An object in res has its member values read as entries, unlike in the notice feed, where it
    // yields nothing.
    const auto object = session::ReadPrivilegeList(R"({"res":{"a":{"url":"x"}}})");
    ASSERT_TRUE(object);
    ASSERT_EQ(object->size(), 1u);
}

// The placeholder gives only the top, and the left edge when signed out; the icons are 28 by 29,
// not its 21 by 22. Signed in, the row starts at 315 and shows up to six, otherwise up to three.
TEST(PrivilegeIconsTest, PlacesFollowTheStateAlone) {
    const IconRect placeholder{177, 86, 21, 22};
    struct Case {
        bool signedIn;
        std::size_t icons;
        int firstLeft;
        std::size_t visible;
    };
    const Case cases[] = {
        {false, 6, 177, 3}, {true, 6, 315, 6}, {false, 2, 177, 2},
        {true, 2, 315, 2},  {true, 0, 315, 0}, {false, 0, 177, 0},
    };
    for (const Case& c : cases) {
        const auto places = session::LayOutPrivilegeIcons(placeholder, c.signedIn, c.icons);
        EXPECT_EQ(places[0].rect, (IconRect{c.firstLeft, 86, 28, 29}));
        for (std::size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].visible, i < c.visible) << i;
            // Places are laid out even for icons that aren't visible. A step of 30 leaves a gap of
            // 2 between icons, so the sixth one starts at 315 + 150 = 465 when signed in.
            EXPECT_EQ(places[i].rect.left, c.firstLeft + 30 * static_cast<int>(i)) << i;
            EXPECT_EQ(places[i].rect.width, 28);
            EXPECT_EQ(places[i].rect.top, 86);
            EXPECT_EQ(places[i].rect.height, 29);
        }
    }
}

}  // namespace
