// The main window's geometry and command routing, without a screen.
#include <gtest/gtest.h>

#include "session/MainCommands.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/skin/DialogUnits.h"

namespace {

// Covers the conversion from dialog units to pixels that the layout's rectangles rest on: the
// scale of each font, the rounding of halves and the separate handling of position and size.
TEST(DialogUnits, TemplateSizesComeOutAsTheWindowsNeed) {
    struct Case {
        int width, height;
        DialogFont font;
        int pixelsWide, pixelsHigh;
    };
    // The pixels fit 7/4 across and 15/8 down for kTemplateFont9, and 6/4 and 13/8 for
    // kTemplateFont8. 487 * 7 / 4 = 852.25 gives 852, and 279 * 6 / 4 = 418.5 gives 419.
    const Case cases[] = {
        {487, 383, kTemplateFont9, 852, 718},  // main window
        {279, 195, kTemplateFont8, 419, 317},  // login
        {269, 213, kTemplateFont8, 404, 346},  // registration
        {183, 175, kTemplateFont8, 275, 284},  // add account
        {316, 182, kTemplateFont8, 474, 296},  // page popup
        {317, 183, kTemplateFont8, 476, 297},  // privilege page
        {484, 331, kTemplateFont8, 726, 538},  // Flash popup
    };
    for (const Case& c : cases) {
        // The origin is 0, 0, so only the size is tested here; the rectangles further down add
        // positions.
        const QRect pixels = DialogRectToPixels(QRect(0, 0, c.width, c.height), c.font);
        EXPECT_EQ(pixels.size(), QSize(c.pixelsWide, c.pixelsHigh)) << c.width << "x" << c.height;
    }
    EXPECT_EQ(MulDivRound(1, 6, 4), 2) << "halves round away from zero";
    // Width and height are converted on their own, not as the difference of two rounded edges.
    EXPECT_EQ(DialogRectToPixels(QRect(434, 0, 21, 10), kTemplateFont9), QRect(760, 0, 37, 19));
    // 18 * 7 / 4 = 31.5 gives 32, while the rounded edges 93 and 124 would leave 31.
    // IDC_LEVEL_PLACEHOLDER in the next test expects this same rectangle.
    EXPECT_EQ(DialogRectToPixels(QRect(53, 32, 18, 8), kTemplateFont9), QRect(93, 60, 32, 15));
    // -1.5 must become -2; rounding halves upwards would give -1.
    EXPECT_EQ(MulDivRound(-1, 6, 4), -2);
}

TEST(MainWindowLayout, ControlsSitWhereTheWindowPutsThem) {
    using namespace mainlayout;
    // The height is the 718 the main template converts to, but the width is 840, not the
    // template's 852. IDC_CLOSE ends on that edge: 800 + 40 = 840.
    EXPECT_EQ(WindowSize(), QSize(840, 718));
    struct Case {
        int id;
        QRect rect;
    };
    // The last case is an id without a control: it answers an empty rectangle, so callers get no
    // error to check for.
    const Case cases[] = {
        {IDC_MAIN_PAGE, QRect(1, 119, 599, 597)},  // nudged right and down, 6 pixels taller
        {IDC_CLOSE, QRect(800, 0, 40, 23)},
        // Sizes follow from the template's sizes alone, so they fit their pictures wherever the
        // control sits.
        {IDC_MINIMIZE, QRect(760, 0, 40, 23)},
        {IDC_POINTS_HELP, QRect(285, 96, 13, 15)},
        {IDC_QUICK_REGISTER, QRect(285, 92, 190, 22)},
        {IDC_AVATAR, QRect(19, 33, 70, 76)},
        {IDC_COIN_CAPTION, QRect(100, 92, 42, 23)},
        {IDC_SERVER_HEADER_TODAY, QRect(607, 122, 229, 23)},
        {IDC_SERVER_HEADER_TOMORROW, QRect(607, 154, 229, 23)},
        {IDC_LEVEL_PLACEHOLDER, QRect(93, 60, 32, 15)},
        {IDC_PRIVILEGE_CAPTION, QRect(110, 91, 75, 17)},
        {IDC_TITLE, QRect(16, 8, 114, 20)},
        {4242, QRect()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ControlRect(c.id), c.rect) << c.id;
    }
}

TEST(MainCommands, RoutesEachIdRange) {
    using maincommands::Kind;
    // savedNames is the number of remembered accounts, which decides how far the range from 100
    // reaches. index is the position within the range, and 0 for a plain button.
    struct Case {
        int id;
        int savedNames;
        Kind kind;
        int index;
    };
    const Case cases[] = {
        {20, 0, Kind::AccountMenuItem, 0}, {60, 0, Kind::AccountMenuItem, 4},
        {25, 0, Kind::Button, 0},          {100, 2, Kind::SwitchAccount, 0},
        {101, 2, Kind::SwitchAccount, 1},  {102, 2, Kind::Button, 0},
        {100, 0, Kind::Button, 0},         {200, 0, Kind::ServerLine, 0},
        {399, 0, Kind::ServerLine, 199},   {400, 0, Kind::Button, 0},
        {1000, 0, Kind::HideToTray, 0},    {2000, 0, Kind::Privilege, 0},
        {2005, 0, Kind::Privilege, 5},     {2006, 0, Kind::Button, 0},
        {1002, 0, Kind::Button, 0},        {80, 0, Kind::AccountMenuItem, 6},
        {90, 0, Kind::AccountMenuItem, 7},
    };
    for (const Case& c : cases) {
        const auto route = maincommands::RouteCommand(c.id, c.savedNames);
        EXPECT_EQ(route.kind, c.kind) << c.id;
        EXPECT_EQ(route.index, c.index) << c.id;
    }
}

}  // namespace
