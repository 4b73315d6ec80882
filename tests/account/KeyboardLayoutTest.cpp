// The on-screen keyboard's geometry, hit test, characters and its answers to the pointer.
#include <gtest/gtest.h>

#include <set>

#include "ui/account/KeyboardModel.h"

using namespace account;

namespace {

const RowOffsets kNoOffsets{0, 0, 0, 0};

struct RectCase {
    KeyId key;
    QRect rect;
};

TEST(KeyboardLayout, KeyRectangles) {
    const KeyboardLayout layout;
    const RectCase cases[] = {
        {{0, 0}, {8, 8, 25, 24}},
        {{0, 10}, {288, 8, 25, 24}},
        {{1, 9}, {260, 35, 25, 24}},
        {{2, 0}, {8, 62, 25, 24}},
        {{3, 12}, {344, 89, 25, 24}},
        {{kSpecialRow, kBackspaceKey}, {316, 8, 53, 24}},
        {{kSpecialRow, kShiftKey}, {288, 35, 39, 24}},
        {{kSpecialRow, kCapsKey}, {330, 35, 39, 24}},
        {{kSpecialRow, kCloseKey}, {374, 8, 11, 11}},
        {{0, 11}, {}},  // beyond the row
        {{4, 4}, {}},
    };
    for (const RectCase& c : cases) {
        EXPECT_EQ(layout.KeyRect(c.key), c.rect) << c.key.row << "," << c.key.column;
    }
    // Everything fits on the background with the margin to spare.
    const QRect background(QPoint(0, 0), layout.Metrics().background);
    EXPECT_TRUE(background.adjusted(8, 8, -8, -8).contains(layout.CharacterKey(3, 12)));
    EXPECT_TRUE(background.contains(layout.Close()));
}

struct HitCase {
    QPoint point;
    KeyId key;
};

TEST(KeyboardLayout, HitTable) {
    const KeyboardLayout layout;
    const KeyId none;
    const HitCase cases[] = {
        {{7, 20}, none},     // left margin
        {{20, 7}, none},     // top margin
        {{8, 8}, {0, 0}},    // first pixel of the first key
        {{33, 32}, {0, 0}},  // the far edges still belong to the key
        {{34, 20}, none},    // gap between columns
        {{36, 20}, {0, 1}},
        {{20, 33}, none},  // gap between rows
        {{300, 20}, {0, 10}},
        {{316, 8}, {kSpecialRow, kBackspaceKey}},
        {{368, 31}, {kSpecialRow, kBackspaceKey}},
        {{369, 20}, none},  // just right of Backspace
        {{374, 8}, {kSpecialRow, kCloseKey}},
        {{384, 18}, {kSpecialRow, kCloseKey}},
        {{384, 19}, none},  // below the close key, still row 0
        {{270, 40}, {1, 9}},
        {{288, 40}, {kSpecialRow, kShiftKey}},
        {{326, 58}, {kSpecialRow, kShiftKey}},
        {{328, 40}, none},  // between Shift and Caps
        {{330, 40}, {kSpecialRow, kCapsKey}},
        {{368, 58}, {kSpecialRow, kCapsKey}},
        {{350, 70}, {2, 12}},
        {{372, 70}, none},  // beyond the letter row: no special keys there
        {{20, 100}, {3, 0}},
        {{20, 116}, none},  // below the last row
        {{20, 130}, none},
    };
    for (const HitCase& c : cases) {
        const KeyId hit = layout.HitTest(c.point);
        EXPECT_EQ(hit, c.key) << "(" << c.point.x() << "," << c.point.y() << ") gave " << hit.row
                              << "," << hit.column;
    }
}

TEST(KeyboardLayout, MetricsFromPicturesMoveTheKeys) {
    KeyboardMetrics metrics;
    metrics.key = {30, 20};
    const KeyboardLayout layout(metrics);
    EXPECT_EQ(layout.CharacterKey(1, 2), QRect(8 + 2 * 33, 8 + 23, 30, 20));
    EXPECT_EQ(layout.Backspace().left(), 8 + 11 * 33);
    EXPECT_EQ(layout.HitTest({8 + 33, 8}), (KeyId{0, 1}));
}

TEST(KeyboardCharacters, OffsetsRotateEachRowAndItsShiftedText) {
    const RowOffsets offsets{3, 9, 12, 1};
    EXPECT_EQ(KeyCharacter(offsets, 0, 0, false), '3');
    EXPECT_EQ(KeyCharacter(offsets, 0, 0, true), '#');
    EXPECT_EQ(KeyCharacter(offsets, 0, 8, false), '`');  // wraps round
    EXPECT_EQ(KeyCharacter(offsets, 1, 0, false), '/');
    EXPECT_EQ(KeyCharacter(offsets, 1, 1, true), '_');
    EXPECT_EQ(KeyCharacter(offsets, 2, 0, false), 'm');
    EXPECT_EQ(KeyCharacter(offsets, 2, 1, true), 'A');
    EXPECT_EQ(KeyCharacter(offsets, 3, 12, false), 'n');
    // Every row shows each of its characters exactly once.
    for (int row = 0; row < kKeyRows; ++row) {
        std::set<char> shown;
        for (int column = 0; column < kRowLengths[row]; ++column) {
            shown.insert(KeyCharacter(offsets, row, column, false));
        }
        EXPECT_EQ(shown.size(), static_cast<std::size_t>(kRowLengths[row])) << row;
    }
}

TEST(KeyboardCharacters, ShiftAndCapsRules) {
    struct Case {
        int row;
        bool shift, caps, shifted;
    };
    const Case cases[] = {
        {0, false, false, false}, {0, true, false, true},  {0, false, true, false},
        {0, true, true, true},    {1, false, true, false}, {1, true, true, true},
        {2, false, false, false}, {2, true, false, true},  {2, false, true, true},
        {2, true, true, false},   {3, false, true, true},  {3, true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShiftedActive(c.row, c.shift, c.caps), c.shifted)
            << c.row << " shift " << c.shift << " caps " << c.caps;
    }
}

TEST(KeyboardOffsets, DrawnPerKeyboardWithinEachRow) {
    std::set<RowOffsets> seen;
    for (int i = 0; i < 20; ++i) {
        const RowOffsets offsets = DrawRowOffsets();
        for (int row = 0; row < kKeyRows; ++row) {
            EXPECT_GE(offsets[row], 0);
            EXPECT_LT(offsets[row], kRowLengths[row]);
        }
        seen.insert(offsets);
    }
    // A fixed seed or a shared table would give one set of offsets for all twenty.
    EXPECT_GT(seen.size(), 1u);
}

// A click: press and release at the centres of two keys.
KeyAction Click(KeyboardModel& model, KeyId down, KeyId up, bool physicalShift = false) {
    model.OnPointer(model.Layout().KeyRect(down).center());
    model.OnPress(model.Layout().KeyRect(down).center());
    return model.OnRelease(model.Layout().KeyRect(up).center(), physicalShift);
}

const KeyId kShift{kSpecialRow, kShiftKey};
const KeyId kLetterA{2, 0};  // 'a' with no offsets
const KeyId kDigit1{0, 1};

TEST(KeyboardModel, OnScreenShiftLastsOneCharacter) {
    KeyboardModel model(kNoOffsets, KeyboardLayout());
    EXPECT_EQ(Click(model, kShift, kShift).kind, KeyAction::ToggleShift);
    EXPECT_TRUE(model.shift);
    EXPECT_EQ(Click(model, kLetterA, kLetterA), (KeyAction{KeyAction::Type, 'A'}));
    EXPECT_FALSE(model.shift);
    EXPECT_EQ(Click(model, kLetterA, kLetterA), (KeyAction{KeyAction::Type, 'a'}));
    // Held physical Shift stays on after the character.
    EXPECT_EQ(Click(model, kShift, kShift).kind, KeyAction::ToggleShift);
    EXPECT_EQ(Click(model, kDigit1, kDigit1, true), (KeyAction{KeyAction::Type, '!'}));
    EXPECT_TRUE(model.shift);
}

TEST(KeyboardModel, CapsLockShiftsLettersOnly) {
    KeyboardModel model(kNoOffsets, KeyboardLayout());
    model.caps = true;
    EXPECT_EQ(Click(model, kLetterA, kLetterA), (KeyAction{KeyAction::Type, 'A'}));
    EXPECT_EQ(Click(model, kDigit1, kDigit1), (KeyAction{KeyAction::Type, '1'}));
    Click(model, kShift, kShift);
    EXPECT_EQ(Click(model, kLetterA, kLetterA), (KeyAction{KeyAction::Type, 'a'}));
    EXPECT_EQ(Click(model, {kSpecialRow, kCapsKey}, {kSpecialRow, kCapsKey}).kind,
              KeyAction::PressCapsLock);
}

TEST(KeyboardModel, ReleaseOnAnotherKeyDoesNothing) {
    KeyboardModel model(kNoOffsets, KeyboardLayout());
    const KeyAction cases[] = {
        Click(model, kLetterA, kDigit1),
        Click(model, kShift, kLetterA),
        Click(model, {kSpecialRow, kCloseKey}, {kSpecialRow, kBackspaceKey}),
    };
    for (const KeyAction& action : cases) {
        EXPECT_EQ(action.kind, KeyAction::None);
    }
    EXPECT_FALSE(model.shift);
    EXPECT_FALSE(model.Pressed());
    // A release into empty space after pressing a key, and a press in a gap, do nothing either.
    model.OnPress(model.Layout().KeyRect(kLetterA).center());
    EXPECT_EQ(model.OnRelease({200, 118}, false).kind, KeyAction::None);
    EXPECT_FALSE(model.OnPress({34, 20}));
    EXPECT_EQ(model.OnRelease({34, 20}, false).kind, KeyAction::None);
}

TEST(KeyboardModel, SpecialKeysAndHover) {
    KeyboardModel model(kNoOffsets, KeyboardLayout());
    EXPECT_EQ(Click(model, {kSpecialRow, kBackspaceKey}, {kSpecialRow, kBackspaceKey}),
              (KeyAction{KeyAction::Type, '\b'}));
    EXPECT_EQ(Click(model, {kSpecialRow, kCloseKey}, {kSpecialRow, kCloseKey}).kind,
              KeyAction::Close);
    EXPECT_TRUE(model.OnPointer({20, 20}));
    EXPECT_FALSE(model.OnPointer({21, 21}));  // same key: nothing to redraw
    EXPECT_EQ(model.Hot(), (KeyId{0, 0}));
    // While the button is held the pressed key stays hot.
    model.OnPress({20, 20});
    EXPECT_FALSE(model.OnPointer({60, 20}));
    EXPECT_EQ(model.Hot(), (KeyId{0, 0}));
}

}  // namespace
