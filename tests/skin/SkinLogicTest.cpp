// The decisions of the skinned widgets, without any window.
#include <gtest/gtest.h>

#include "ui/skin/ButtonPaint.h"
#include "ui/skin/ColorKey.h"
#include "ui/skin/ComboLogic.h"
#include "ui/skin/HyperLinkLogic.h"
#include "ui/skin/LabelFormat.h"
#include "ui/skin/ReadingOrder.h"

using namespace skin;

// Walks the button states through both choices. The flags are pressed, hovered and disabled, in
// that order. Pressed wins over hovered for the edge, so both together still give Sunken, and
// without a normal picture the hover picture is used even at rest.
TEST(ButtonPaint, ImageAndEdgeByState) {
    struct Case {
        ButtonState state;
        bool hasNormal;
        ImageChoice image;
        Edge edge;
    };
    const Case cases[] = {
        {{false, false, false}, true, ImageChoice::Normal, Edge::None},
        {{false, true, false}, true, ImageChoice::Hover, Edge::Raised},
        {{true, false, false}, true, ImageChoice::Hover, Edge::Sunken},
        {{true, true, false}, true, ImageChoice::Hover, Edge::Sunken},
        {{false, false, false}, false, ImageChoice::Hover, Edge::None},
        {{false, false, true}, true, ImageChoice::Normal, Edge::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseImage(c.state, c.hasNormal), c.image);
        EXPECT_EQ(ChooseEdge(c.state, true), c.edge);
        // The same states with edges switched off must give no edge, whatever the button is doing.
        EXPECT_EQ(ChooseEdge(c.state, false), Edge::None);
    }
}

TEST(ButtonPaint, GreyOnlyWhenDisabledAndAsked) {
    EXPECT_TRUE(DrawGreyed({false, false, true}, true));
    EXPECT_FALSE(DrawGreyed({false, false, true}, false));
    EXPECT_FALSE(DrawGreyed({false, true, false}, true));
}

TEST(ButtonPaint, Placement) {
    const QRect client(0, 0, 40, 20);
    // Without text the picture is centred: (40 - 10) / 2 = 15 and (20 - 8) / 2 = 6. With text it
    // moves to 3 from the left and keeps its height, and a pressed button shifts it by one pixel
    // both ways, to 16 and 7.
    EXPECT_EQ(ImageRect(client, {10, 8}, false, false), QRect(15, 6, 10, 8));
    EXPECT_EQ(ImageRect(client, {10, 8}, true, false), QRect(3, 6, 10, 8));
    EXPECT_EQ(ImageRect(client, {10, 8}, false, true), QRect(16, 7, 10, 8));
    // Text takes what is left beside the picture: it starts at 3 + 10 = 13 and is 40 - 13 = 27
    // wide. With no picture it has the whole client area, moved by one pixel when pressed.
    EXPECT_EQ(TextRect(client, QRect(3, 6, 10, 8), true, false), QRect(13, 0, 27, 20));
    EXPECT_EQ(TextRect(client, QRect(), false, true), QRect(1, 1, 40, 20));
}

// The move says whether the pointer is inside, whether a button is held and whether the window is
// active. The result is 1 for hovered and 0 for not hovered, while -1 marks a move over the button
// that does not start a hover. A hover that already exists survives a held button as long as the
// pointer stays inside.
TEST(ButtonPaint, HoverAfterMove) {
    struct Case {
        bool hovered;
        PointerMove move;
        int result;
    };
    const Case cases[] = {
        {false, {true, false, true}, 1},
        {false, {true, false, false}, -1},  // no active window
        {false, {true, true, true}, -1},    // dragged in with the button held
        {true, {true, true, true}, 1},
        {true, {false, true, true}, 0},  // dragged out while pressed
        {false, {false, false, true}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HoverAfterMove(c.hovered, c.move), c.result);
    }
}

// The strip holds cells as wide as the button, side by side, so the third starts at 2 * 20 = 40.
// In a strip only 30 wide that cell lies wholly outside, and the result must be empty rather than
// a neighbouring cell.
TEST(ButtonPaint, ImageButtonCells) {
    const QSize button(20, 10);
    EXPECT_EQ(ImageButtonCell(button, {60, 10}, false, false), QRect(0, 0, 20, 10));
    EXPECT_EQ(ImageButtonCell(button, {60, 10}, true, false), QRect(20, 0, 20, 10));
    EXPECT_EQ(ImageButtonCell(button, {60, 10}, true, true), QRect(40, 0, 20, 10));
    EXPECT_TRUE(ImageButtonCell(button, {30, 10}, true, true).isEmpty());
}

TEST(ColorKey, KeyColourBecomesTransparent) {
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(244, 244, 244));
    // One step off in a single channel is enough to keep a pixel, so the key must match exactly.
    // qRgb sets alpha to 255, which makes the later comparison check that the pixel stays opaque
    // too.
    picture.setPixel(1, 0, qRgb(244, 244, 243));
    const QImage masked = MaskedCopy(picture, QColor(244, 244, 244));
    EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 0);
    EXPECT_EQ(masked.pixel(1, 0), qRgb(244, 244, 243));
    EXPECT_TRUE(MaskedCopy(QImage(), Qt::white).isNull());
}

TEST(ColorKey, GreyKeepsBlackAndDropsTheFraction) {
    QImage icon(3, 1, QImage::Format_ARGB32);
    icon.setPixel(0, 0, qRgba(0, 0, 0, 255));
    icon.setPixel(1, 0, qRgba(255, 0, 0, 255));    // 76.245 -> 76
    icon.setPixel(2, 0, qRgba(10, 200, 30, 128));  // 2.99 + 117.4 + 3.42 = 123.81 -> 123
    // Grey is 0.299 red + 0.587 green + 0.114 blue, cut down to a whole number. The third pixel
    // shows the difference, since rounding 123.81 would give 124. Alpha passes through unchanged.
    const QImage grey = GreyCopy(icon);
    EXPECT_EQ(grey.pixel(0, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(grey.pixel(1, 0), qRgba(76, 76, 76, 255));
    EXPECT_EQ(grey.pixel(2, 0), qRgba(123, 123, 123, 128));
}

TEST(LabelFormat, FlagsFromStyleAndText) {
    struct Case {
        std::uint32_t style;
        const char* text;
        int flags;
    };
    const int top = Qt::AlignTop;
    // Plain styles wrap and sit at the top. kStyleCenterImage drops the wrapping and centres
    // vertically, but only for text without a line break; the two-line row goes back to the top.
    // It also centres horizontally when combined with kStyleRight. A tab in the text adds tab
    // expansion.
    const Case cases[] = {
        {0, "a", Qt::AlignLeft | top | Qt::TextWordWrap},
        {kStyleCenter, "a", Qt::AlignHCenter | top | Qt::TextWordWrap},
        {kStyleRight, "a", Qt::AlignRight | top | Qt::TextWordWrap},
        {kStyleLeftNoWordWrap, "a", Qt::AlignLeft | top},
        {kStyleLeftNoWordWrap | kStyleNotify, "a", Qt::AlignLeft | top},
        {0, "a\tb", Qt::AlignLeft | top | Qt::TextWordWrap | Qt::TextExpandTabs},
        {kStyleCenter | kStyleCenterImage, "one line",
         Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine},
        {kStyleCenter | kStyleCenterImage, "two\r\nlines", Qt::AlignHCenter | top},
        {kStyleRight | kStyleCenterImage, "x",
         Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LabelTextFlags(c.style, QString::fromUtf8(c.text)), c.flags) << c.text;
    }
    EXPECT_EQ(DisplayText("a\r\nb"), "a\nb");
}

TEST(HyperLinkLogic, ColourFollowsHover) {
    EXPECT_EQ(LinkTextColour(false, QColor(0, 0, 238), Qt::red), QColor(0, 0, 238));
    EXPECT_EQ(LinkTextColour(true, QColor(0, 0, 238), Qt::red), QColor(Qt::red));
}

TEST(HyperLinkLogic, FitToTextKeepsTheAnchoredEdge) {
    const QRect current(100, 50, 60, 20);  // right edge 160, centre (130, 60)
    const QSize text(30, 10), frame(2, 2);
    struct Case {
        std::uint32_t style;
        QRect fitted;
    };
    // The fitted size is text plus frame, 30 + 2 by 10 + 2. Centring gives x = 100 + (60 - 32) / 2
    // = 114, the right style keeps the edge at 160 with 160 - 32 = 128, and kStyleCenterImage
    // gives y = 50 + (20 - 12) / 2 = 54.
    const Case cases[] = {
        {0, {100, 50, 32, 12}},
        {kStyleCenter, {114, 50, 32, 12}},
        {kStyleRight, {128, 50, 32, 12}},
        {kStyleCenterImage, {100, 54, 32, 12}},
        {kStyleCenter | kStyleCenterImage, {114, 54, 32, 12}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitToText(current, text, frame, c.style), c.fitted);
    }
    // The area to repaint on leaving reaches below the link's own rectangle, here from 10 to 20
    // high.
    EXPECT_EQ(LeaveRepaintRect(QRect(0, 0, 10, 10)), QRect(0, 0, 10, 20));
}

TEST(ComboLogic, DropButtonCells) {
    struct Case {
        ComboState state;
        int cell;
    };
    // The flags have a fixed precedence. The first gives cell 4 whatever the others say, then the
    // second gives cell 1, and the third gives cell 3 only when it stands alone.
    const Case cases[] = {
        {{false, false, false}, 0}, {{false, true, false}, 1}, {{false, false, true}, 3},
        {{false, true, true}, 1},   {{true, true, true}, 4},   {{true, false, false}, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DropButtonCell(c.state), c.cell);
    }
}

TEST(ComboLogic, HitTestEdges) {
    const QSize client(100, 24);
    const int button = 22;  // x 77..99, y 1..23
    struct Case {
        QPoint point;
        bool hit;
    };
    // The points sit on both sides of each border. The left edge is 100 - 22 - 1 = 77, and the
    // corners 77,1 and 99,23 themselves still count as hits.
    const Case cases[] = {
        {{77, 1}, true},  {{99, 23}, true},  {{76, 10}, false}, {{100, 10}, false},
        {{80, 0}, false}, {{80, 24}, false}, {{10, 10}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitDropButton(c.point, client, button), c.hit)
            << c.point.x() << "," << c.point.y();
    }
    // Built from two corner points, a QRect includes both, so this area is 99 - 77 + 1 = 23 wide.
    // The target the cell is drawn to starts at the same x but is 22 wide and fills the full
    // height of 24.
    EXPECT_EQ(DropButtonArea(client, button), QRect(QPoint(77, 1), QPoint(99, 23)));
    EXPECT_EQ(DropButtonCellTarget(client, button, 24), QRect(77, 0, 22, 24));
}

TEST(ComboLogic, FrameAndFillColours) {
    const CSkinComboBoxAttribute& record = ComboAttribute();
    struct Case {
        FrameOptions options;
        bool disabled;
        QColor frame;
    };
    // The options are frame on and highlight on. With the frame off the colour is white in every
    // row, even when disabled; with it on, disabled goes before highlight.
    const Case cases[] = {
        {{true, false}, false, QColor(92, 100, 105)}, {{true, true}, false, QColor(255, 255, 0)},
        {{true, true}, true, QColor(250, 0, 0)},      {{false, true}, true, Qt::white},
        {{false, false}, false, Qt::white},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameColour(record, c.options, c.disabled), c.frame);
    }
    EXPECT_EQ(FillColour(record, false), QColor(Qt::white));
    EXPECT_EQ(FillColour(record, true), QColor(255, 0, 0));
    // The fill leaves the one-pixel frame free and ends where the button begins: 100 - 22 - 2 = 76
    // wide, from x 1 up to 77.
    EXPECT_EQ(FillRect({100, 24}, 22), QRect(1, 1, 76, 22));
}

TEST(ComboLogic, EditPlacement) {
    // The left edge and the width stay the same while the last argument changes the height. It
    // grows from 14 to 22 rows and stops there, since 1 + 22 = 23 leaves one row free above and
    // below in a client 24 high.
    EXPECT_EQ(EditRect({100, 24}, 22, 8), QRect(6, 5, 68, 14));
    EXPECT_EQ(EditRect({100, 24}, 22, 13), QRect(6, 3, 68, 17));
    EXPECT_EQ(EditRect({100, 24}, 22, 18), QRect(6, 1, 68, 22));
    EXPECT_EQ(EditRect({100, 24}, 22, 30), QRect(6, 1, 68, 22));
}

// Boxes as the main window lays them out: its corner buttons, a header of uneven heights, a tall
// page with a column of short lines beside it.
TEST(ReadingOrder, RowsFromTheTopLeftToRightWithin) {
    struct Case {
        const char* what;
        std::vector<QRect> boxes;
        std::vector<std::size_t> order;
    };
    // Each order lists indexes into the boxes. A row ends at its shortest box: in the third case
    // box 0 ends at y 10, so the box at 12 starts a new row although box 1 reaches 40. In the
    // fourth, the box from 26 to 52 takes in those starting at 32 and 36, and the three are then
    // sorted by x.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one row, given right to left",
         {{300, 0, 20, 20}, {200, 2, 20, 20}, {0, 1, 20, 20}},
         {2, 1, 0}},
        {"a box below the row's shortest starts a row",
         {{0, 0, 20, 10}, {50, 0, 20, 40}, {100, 12, 20, 20}},
         {0, 1, 2}},
        {"a tall box and the row beside its top read left to right",
         {{105, 36, 124, 30}, {236, 26, 20, 26}, {18, 32, 72, 80}, {760, 0, 40, 23}},
         {3, 2, 0, 1}},
        {"a column beside a tall page comes after the page, line by line",
         {{607, 207, 20, 20}, {0, 119, 600, 590}, {607, 182, 20, 20}},
         {1, 2, 0}},
        {"equal boxes keep their given order", {{0, 0, 10, 10}, {0, 0, 10, 10}}, {0, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadingOrder(c.boxes), c.order) << c.what;
    }
}
