/*
 * Checks that raw profile strings and numbers become exactly the pictures, rectangles, widths and
 * colours the profile panel draws. The level cases send text through MakeLevelView and compare the
 * digit pictures and places, while the bar cases vary the experience and the level's two bounds
 * and compare the fill. The balance case gives one UserProfile to both balance functions, so that
 * only the colours may differ. No state is shared between the tests.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "session/ProfileView.h"

namespace {

using namespace profileview;

TEST(ProfileViewTest, LevelDigitsPickTheirPicturesAndPlaces) {
    struct Case {
        const char* level;
        int shown;
        const char* first;
        const char* second;  // "" hides the second place
    };
    // The level is read as a leading number: "  +56xyz" gives 56, while "lv3" and "" give 0. The
    // result is held to 0..99, so "100" shows 99 and "-4" shows 0. Picture numbers do not run in
    // step with the digits: 5 is picture 06 but 6 is picture 10, and 0 is 14.
    const Case cases[] = {
        {"7", 7, "\\Pic\\level\\数字_11.jpg", ""},
        {"12", 12, "\\Pic\\level\\数字_02.jpg", "\\Pic\\level\\数字_03.jpg"},
        {"10", 10, "\\Pic\\level\\数字_02.jpg", "\\Pic\\level\\数字_14.jpg"},
        {"0", 0, "\\Pic\\level\\数字_14.jpg", ""},
        {"9", 9, "\\Pic\\level\\数字_13.jpg", ""},
        {"  +56xyz", 56, "\\Pic\\level\\数字_06.jpg", "\\Pic\\level\\数字_10.jpg"},
        {"lv3", 0, "\\Pic\\level\\数字_14.jpg", ""},
        {"", 0, "\\Pic\\level\\数字_14.jpg", ""},
        {"99", 99, "\\Pic\\level\\数字_13.jpg", "\\Pic\\level\\数字_13.jpg"},
        {"100", 99, "\\Pic\\level\\数字_13.jpg", "\\Pic\\level\\数字_13.jpg"},
        {"99999999999", 99, "\\Pic\\level\\数字_13.jpg", "\\Pic\\level\\数字_13.jpg"},
        {"-4", 0, "\\Pic\\level\\数字_14.jpg", ""},
    };
    for (const Case& c : cases) {
        const LevelView view = MakeLevelView(c.level, "0", 0, 100);
        EXPECT_EQ(view.shownLevel, c.shown) << c.level;
        EXPECT_EQ(view.firstDigitPicture, c.first) << c.level;
        EXPECT_EQ(view.secondDigitPicture, c.second) << c.level;
        EXPECT_EQ(view.glyphPicture, "\\Pic\\level\\数字_01.jpg");
    }
    // The three places touch without a gap: the glyph is 14 pixels wide and ends at 116, and each
    // digit takes 7 more.
    const LevelView view = MakeLevelView("12", "0", 0, 100);
    EXPECT_EQ(view.glyphRect, (Rect{102, 59, 116, 68}));
    EXPECT_EQ(view.firstDigitRect, (Rect{116, 59, 123, 68}));
    EXPECT_EQ(view.secondDigitRect, (Rect{123, 59, 130, 68}));
}

TEST(ProfileViewTest, ExperienceBarFillsItsShareOf103Pixels) {
    struct Case {
        const char* experience;
        std::int32_t begins;
        std::int32_t next;
        int width;
    };
    // Width is 103 * (experience - begins) / (next - begins), held to 0..103. The INT_MIN and
    // INT_MAX rows need differences wider than 32 bits: from INT_MIN to 0 is already 2147483648,
    // half the span, which gives 51.
    const Case cases[] = {
        {"100", 100, 200, 0},    // at the start of the level
        {"200", 100, 200, 103},  // at the next level
        {"150", 100, 200, 51},   // 51.5, truncated
        {"101", 100, 400, 0},    // 0.34
        {"1", 0, 3, 34},         // 34.33
        {"50", 100, 200, 0},     // behind the level's start
        {"900", 100, 200, 103},  // beyond the next level
        {"150", 100, 100, 0},    // a level without span
        {"0", 0, 0, 0},          // an empty profile
        {"150", 200, 100, 51},   // a reversed span still gives its share
        {"x", -100, 100, 51},    // no number reads as 0
        {"0", INT_MIN, INT_MAX, 51},
        {"2147483647", INT_MIN, INT_MAX, 103},
        {"-2147483648", INT_MAX, INT_MIN, 103},
    };
    for (const Case& c : cases) {
        const LevelView view = MakeLevelView("1", c.experience, c.begins, c.next);
        EXPECT_EQ(view.fillWidth, c.width) << c.experience << " " << c.begins << " " << c.next;
        EXPECT_EQ(view.barFillRect, (Rect{140, 60, 135 + c.width, 68}));
    }
}

// The fill starts at 140 but its right edge is counted from 135, so a width of 5 or less leaves
// nothing to draw. Width 0 gives right 135, and width 103 gives 238.
TEST(ProfileViewTest, TheFillIsVisibleOnlyPastItsInset) {
    const LevelView none = MakeLevelView("1", "100", 100, 200);
    EXPECT_TRUE(none.barFillRect.Empty());
    const LevelView full = MakeLevelView("1", "200", 100, 200);
    EXPECT_FALSE(full.barFillRect.Empty());
    EXPECT_EQ(full.barFillRect.right, 238);
    EXPECT_EQ(full.barBackgroundRect, (Rect{135, 59, 248, 69}));
    EXPECT_EQ(full.barBackgroundPicture, "\\Pic\\level\\经验条背景.jpg");
    EXPECT_EQ(full.barFillPicture, "\\Pic\\level\\经验条.jpg");
}

TEST(ProfileViewTest, BalancesAreCyanOnGreyAtSignInAndBlueAfterARefresh) {
    UserProfile profile;
    profile.coin = "1,200";
    profile.integral = "35";
    const BalanceView signedIn = SignedInBalances(profile);
    EXPECT_EQ(signedIn.coinText, "1,200");
    EXPECT_EQ(signedIn.pointsText, "35");
    EXPECT_EQ(signedIn.textColour, (Rgb{40, 165, 219}));
    EXPECT_EQ(signedIn.background, (Rgb{244, 244, 244}));
    const BalanceView refreshed = RefreshedBalances(profile);
    EXPECT_EQ(refreshed.coinText, "1,200");
    EXPECT_EQ(refreshed.pointsText, "35");
    EXPECT_EQ(refreshed.textColour, (Rgb{0, 0, 255}));
    EXPECT_FALSE(refreshed.background.has_value());
}

}  // namespace
