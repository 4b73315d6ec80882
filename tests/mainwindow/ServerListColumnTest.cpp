// The server column as a panel: what a pass shows, what a shorter pass hides, what a click says.
#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "session/ServerListLayout.h"
#include "ui/main/ServerListColumn.h"
#include "ui/skin/CButtonST.h"
#include "ui/skin/CLabel.h"

namespace {

using namespace session;

// Gives hand-made layouts to a server column in a bare window and reads its slots back, with no
// portal involved. Pass makes one label and one button for each line and adds an hour header as
// the last label, so there is one label slot more than there are button slots. The test shows
// three lines and then one, which makes it visible which slots are filled again and which are
// dropped.
ServerListLayout Pass(std::size_t lines) {
    ServerListLayout layout;
    layout.dayHeader = "       今日开服   12月15日     星期二";
    layout.hourHeader = "--10:00 开启";
    for (std::size_t i = 0; i < lines; ++i) {
        const int top = 180 + 25 * static_cast<int>(i);
        layout.labels.push_back(
            {ColumnLabelKind::Line, "G   N" + std::to_string(i), {612, top, 782, top + 20}});
        const int icon = i % 2 ? kIconPlay : kIconRemind;
        layout.buttons.push_back({i, icon, {800, top, 820, top + 20}, "B" + std::to_string(i)});
    }
    layout.labels.push_back({ColumnLabelKind::HourHeader, "--11:00 开启", {607, 400, 832, 420}});
    return layout;
}

TEST(ServerListColumn, ShowsAPassInWindowCoordinatesHidesWhatALaterPassDropsAndSaysWhichSlot) {
    QWidget window;
    window.resize(840, 718);
    ServerListColumn column(QRect(600, 136, 240, 582), QRect(607, 136, 225, 22),
                            QRect(607, 153, 225, 22), &window);
    window.show();
    EXPECT_FALSE(column.DayHeader()->isVisible()) << "empty until a list arrives";

    column.Show(Pass(3));
    EXPECT_EQ(column.DayHeader()->text(), "       今日开服   12月15日     星期二");
    EXPECT_TRUE(column.HourHeader()->isVisible());
    EXPECT_EQ(column.LabelSlot(1)->text(), "G   N1");
    // Layout rectangles hold left, top, right and bottom in window coordinates, so {612, 205, 782,
    // 225} is 170 by 20; the label's own geometry is relative to the column and is moved back by
    // its position.
    EXPECT_EQ(column.LabelSlot(1)->geometry().translated(column.pos()), QRect(612, 205, 170, 20));
    // With three lines in slots 0 to 2, slot 3 is the hour header, green and bold.
    EXPECT_EQ(column.LabelSlot(3)->TextColour(), QColor(27, 178, 85));
    EXPECT_TRUE(column.LabelSlot(3)->font().bold());
    EXPECT_EQ(column.ButtonSlot(2)->geometry().translated(column.pos()), QRect(800, 230, 20, 20));
    EXPECT_EQ(column.ButtonIcon(1), kIconPlay);
    EXPECT_EQ(column.ButtonSlot(1)->accessibleName(), "B1");
    EXPECT_FALSE(column.ButtonSlot(0)->CurrentImage().isNull());

    QSignalSpy clicked(&column, &ServerListColumn::LineClicked);
    QTest::mouseClick(column.ButtonSlot(2), Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().first().toInt(), 2);

    // The guarded pointer would turn null if the label were deleted; a dropped label is only
    // hidden, though its slot reads as null.
    QPointer<CLabel> dropped = column.LabelSlot(2);
    column.Show(Pass(1));
    EXPECT_EQ(column.LabelSlot(2), nullptr);
    EXPECT_EQ(column.ButtonSlot(1), nullptr);
    ASSERT_TRUE(dropped);
    EXPECT_FALSE(dropped->isVisible());
    EXPECT_EQ(column.LabelSlot(1)->text(), "--11:00 开启") << "a slot takes whatever comes";
    EXPECT_TRUE(column.LabelSlot(1)->font().bold());
}

}  // namespace
