#pragma once

#include "ui/account/KeyboardLayout.h"

// The on-screen keyboard's state and its answers to the pointer, free of widgets. The widget
// feeds it pointer positions and physical key states and carries out the actions it returns.
namespace account {

struct KeyAction {
    enum Kind { None, Close, ToggleShift, PressCapsLock, Type };
    Kind kind = None;
    char character = 0;  // for Type: the character, or '\b' for Backspace

    bool operator==(const KeyAction&) const = default;
};

class KeyboardModel {
public:
    KeyboardModel(const RowOffsets& offsets, const KeyboardLayout& layout)
        : offsets_(offsets), layout_(layout) {}

    const RowOffsets& Offsets() const { return offsets_; }
    const KeyboardLayout& Layout() const { return layout_; }
    void SetLayout(const KeyboardLayout& layout) { layout_ = layout; }

    bool shift = false;
    bool caps = false;

    KeyId Hot() const { return hot_; }
    bool Pressed() const { return pressed_; }
    // The character key (row, column) types now.
    char ActiveCharacter(int row, int column) const;

    // Pointer moved: true when the hot key changed and the keyboard needs drawing.
    bool OnPointer(QPoint point);
    // Left button down: true when it went down on a key.
    bool OnPress(QPoint point);
    // Left button up. A release over the key that was pressed acts; anywhere else nothing
    // happens. physicalShift is the Shift key's state now: an on-screen Shift lasts for one
    // character only.
    KeyAction OnRelease(QPoint point, bool physicalShift);
    // A key pressed and released in one, as assistive technology presses it: what a release over
    // it would do.
    KeyAction Activate(KeyId key, bool physicalShift);
    // The pointer left the keyboard.
    bool OnLeave();
    // The window opens afresh: no key is hot or held, whatever the last window was left with.
    void ResetPointer();

private:
    RowOffsets offsets_;
    KeyboardLayout layout_;
    KeyId hot_;
    KeyId pressedKey_;
    bool pressed_ = false;
};

}  // namespace account
