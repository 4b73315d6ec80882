#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

// Geometry and characters of the on-screen password keyboard, in client pixels: four rows of
// character keys, Backspace after the first row, Shift and Caps after the second, and a close
// key in the top right corner.
namespace account {

inline constexpr int kKeyRows = 4;
inline constexpr std::array<int, kKeyRows> kRowLengths = {11, 10, 13, 13};
// Row r shows texts 2r (plain) and 2r + 1 (shifted).
inline constexpr std::array<const char*, 2 * kKeyRows> kRowTexts = {
    "`1234567890",   "~!@#$%^&*()",   "-=[]\\;',./",   "_+{}|:\"<>?",
    "abcdefghijklm", "ABCDEFGHIJKLM", "nopqrstuvwxyz", "NOPQRSTUVWXYZ",
};

// Row of the special keys, and their columns.
inline constexpr int kSpecialRow = 4;
enum SpecialKey : int { kBackspaceKey = 0, kShiftKey = 1, kCapsKey = 2, kCloseKey = 3 };

// Cell sizes; the keyboard takes them from its pictures where they load.
struct KeyboardMetrics {
    QSize key{25, 24};
    QSize shiftCaps{39, 24};
    QSize backspace{53, 24};
    QSize background{390, 121};
    QSize close{11, 11};
};

struct KeyId {
    int row = -1;     // 0..3 character rows, kSpecialRow, -1 none
    int column = -1;  // -1 none

    bool IsKey() const { return row >= 0 && column >= 0; }
    bool IsSpecial(SpecialKey key) const { return row == kSpecialRow && column == key; }
    bool operator==(const KeyId&) const = default;
};

using RowOffsets = std::array<int, kKeyRows>;

class KeyboardLayout {
public:
    static constexpr int kGap = 3;
    static constexpr int kMargin = 8;

    explicit KeyboardLayout(const KeyboardMetrics& metrics = {}) : m_(metrics) {}

    const KeyboardMetrics& Metrics() const { return m_; }
    QRect CharacterKey(int row, int column) const;
    QRect Backspace() const;
    QRect Shift() const;
    QRect Caps() const;
    QRect Close() const;
    // The rectangle of any key; empty for none.
    QRect KeyRect(KeyId key) const;

    // The key under a point; a point in a gap or outside every key gives none.
    KeyId HitTest(QPoint point) const;

private:
    KeyId SpecialKeyAt(QPoint point) const;

    KeyboardMetrics m_;
};

// Every key once, the character rows first (row by row), then Backspace, Shift, Caps and close:
// index 0 to kKeyCount - 1.
inline constexpr int kKeyCount = 11 + 10 + 13 + 13 + 4;
KeyId KeyByIndex(int index);
int IndexOfKey(KeyId key);

// Offsets drawn from the system's random source, each uniform over its row's length.
RowOffsets DrawRowOffsets();

// The character a key shows at row r, column c: character (c + offset) mod length of the row's
// plain or shifted text.
char KeyCharacter(const RowOffsets& offsets, int row, int column, bool shifted);

// Whether a row types its shifted characters: the symbol rows follow Shift alone, the letter
// rows Shift and Caps Lock, each cancelling the other.
bool ShiftedActive(int row, bool shift, bool caps);

}  // namespace account
