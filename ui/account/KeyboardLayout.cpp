/*
 * Derives key rectangles, hit tests, key numbering and characters from one set of cell sizes and
 * the row tables. Rectangles and hit tests use the same margin and the same step of cell plus gap,
 * so a change to one must be made in the other. KeyByIndex and IndexOfKey are inverses over the
 * valid keys, and the drawn offsets only matter once KeyCharacter applies them.
 */
#include "ui/account/KeyboardLayout.h"

#include <QRandomGenerator>

namespace account {

// With the default sizes a step is 28 by 27 pixels, so row 1, column 2 starts at x = 8 + 2 * 28 =
// 64 and y = 8 + 27 = 35.
QRect KeyboardLayout::CharacterKey(int row, int column) const {
    const int left = kMargin + column * (m_.key.width() + kGap);
    const int top = kMargin + row * (m_.key.height() + kGap);
    return {QPoint(left, top), m_.key};
}

QRect KeyboardLayout::Backspace() const {
    return {QPoint(kMargin + kRowLengths[0] * (m_.key.width() + kGap), kMargin), m_.backspace};
}

QRect KeyboardLayout::Shift() const {
    const int left = kMargin + kRowLengths[1] * (m_.key.width() + kGap);
    return {QPoint(left, kMargin + m_.key.height() + kGap), m_.shiftCaps};
}

QRect KeyboardLayout::Caps() const {
    const QRect shift = Shift();
    return {QPoint(shift.left() + m_.shiftCaps.width() + kGap, shift.top()), m_.shiftCaps};
}

QRect KeyboardLayout::Close() const {
    return {QPoint(m_.background.width() - m_.close.width() - 5, kMargin), m_.close};
}

QRect KeyboardLayout::KeyRect(KeyId key) const {
    // The range test comes before kRowLengths is indexed, as the special row and the empty key lie
    // outside that table.
    if (key.row >= 0 && key.row < kKeyRows && key.column >= 0 &&
        key.column < kRowLengths[key.row]) {
        return CharacterKey(key.row, key.column);
    }
    if (key.row != kSpecialRow) {
        return {};
    }
    switch (key.column) {
        case kBackspaceKey:
            return Backspace();
        case kShiftKey:
            return Shift();
        case kCapsKey:
            return Caps();
        case kCloseKey:
            return Close();
        default:
            return {};
    }
}

// Rows and columns repeat every cell plus gap; a point on the far edge of a cell still belongs
// to it. Beside the first two rows lie the special keys; the last one that holds the point wins.
KeyId KeyboardLayout::HitTest(QPoint point) const {
    // Must precede the division below: it truncates toward zero, so a point just left of or above
    // the margin would otherwise count as column or row 0.
    if (point.x() < kMargin || point.y() < kMargin) {
        return {};
    }
    const int x = point.x() - kMargin;
    const int y = point.y() - kMargin;
    const int stepX = m_.key.width() + kGap;
    const int stepY = m_.key.height() + kGap;
    const int row = y / stepY;
    if (y % stepY > m_.key.height() || row >= kKeyRows) {
        return {};
    }
    // With 25-pixel keys, x offsets 0 to 25 give column 0 and 26 and 27 fall in the gap. In the
    // first row offset 308 gives 308 / 28 = 11, past its eleven keys, so the special keys are
    // tried.
    int column = x % stepX <= m_.key.width() ? x / stepX : -1;
    if (column >= kRowLengths[row]) {
        column = -1;
    }
    if (column >= 0) {
        return {row, column};
    }
    return row <= 1 ? SpecialKeyAt(point) : KeyId{};
}

KeyId KeyboardLayout::SpecialKeyAt(QPoint point) const {
    KeyId found;
    for (const SpecialKey key : {kBackspaceKey, kShiftKey, kCapsKey, kCloseKey}) {
        if (KeyRect({kSpecialRow, key}).contains(point)) {
            found = {kSpecialRow, key};
        }
    }
    return found;
}

KeyId KeyByIndex(int index) {
    if (index < 0) {
        return {};
    }
    // Takes off whole rows until the index fits: 25 becomes 14, then 4, which is row 2, column 4.
    // What remains after all rows is the special key's column, so 47 is Backspace.
    for (int row = 0; row < kKeyRows; ++row) {
        if (index < kRowLengths[row]) {
            return {row, index};
        }
        index -= kRowLengths[row];
    }
    return index <= kCloseKey ? KeyId{kSpecialRow, index} : KeyId{};
}

int IndexOfKey(KeyId key) {
    int index = 0;
    for (int row = 0; row < kKeyRows; ++row) {
        if (key.row == row) {
            return key.column >= 0 && key.column < kRowLengths[row] ? index + key.column : -1;
        }
        index += kRowLengths[row];
    }
    return key.row == kSpecialRow && key.column >= 0 && key.column <= kCloseKey ? index + key.column
                                                                                : -1;
}

RowOffsets DrawRowOffsets() {
    RowOffsets offsets{};
    for (int row = 0; row < kKeyRows; ++row) {
        // bounded() excludes its argument, so an offset runs from 0 to the row's length minus 1.
        offsets[row] = static_cast<int>(QRandomGenerator::system()->bounded(kRowLengths[row]));
    }
    return offsets;
}

char KeyCharacter(const RowOffsets& offsets, int row, int column, bool shifted) {
    const int length = kRowLengths[row];
    // The second modulo keeps the index in range for a negative offset too, as % keeps the sign of
    // its left side. Row 0, column 10, offset 3 gives 13 mod 11 = 2, which is '2' plain and '@'
    // shifted.
    const int index = ((column + offsets[row]) % length + length) % length;
    return kRowTexts[2 * row + (shifted ? 1 : 0)][index];
}

bool ShiftedActive(int row, bool shift, bool caps) {
    return row <= 1 ? shift : shift != caps;
}

}  // namespace account
