/*
 * Turns pointer events into a hot key, a held key and finally one action for the caller to carry
 * out. OnPress fixes the held key, OnRelease compares it with the key under the pointer, and
 * Activate decides what the key does. Activate changes shift itself but leaves caps alone,
 * returning PressCapsLock instead.
 */
#include "ui/account/KeyboardModel.h"

namespace account {

char KeyboardModel::ActiveCharacter(int row, int column) const {
    return KeyCharacter(offsets_, row, column, ShiftedActive(row, shift, caps));
}

bool KeyboardModel::OnPointer(QPoint point) {
    if (pressed_) {
        return false;  // the pressed key stays hot until the button comes up
    }
    const KeyId hit = layout_.HitTest(point);
    const bool changed = !(hit == hot_);
    hot_ = hit;
    return changed;
}

bool KeyboardModel::OnPress(QPoint point) {
    // Refreshes the hot key first, so a press works even when no move event came before it.
    OnPointer(point);
    if (!hot_.IsKey()) {
        return false;
    }
    pressed_ = true;
    pressedKey_ = hot_;
    return true;
}

KeyAction KeyboardModel::OnRelease(QPoint point, bool physicalShift) {
    if (!pressed_) {
        return {};
    }
    // The hold ends before the keys are compared, so a release elsewhere also frees the hot key to
    // follow the pointer again.
    pressed_ = false;
    const KeyId pressedKey = pressedKey_;
    pressedKey_ = {};
    hot_ = layout_.HitTest(point);
    if (!(hot_ == pressedKey)) {
        return {};
    }
    return Activate(pressedKey, physicalShift);
}

KeyAction KeyboardModel::Activate(KeyId key, bool physicalShift) {
    if (IndexOfKey(key) < 0) {
        return {};
    }
    if (key.row == kSpecialRow) {
        switch (key.column) {
            case kCloseKey:
                return {KeyAction::Close};
            case kShiftKey:
                shift = !shift;
                return {KeyAction::ToggleShift};
            case kCapsKey:
                return {KeyAction::PressCapsLock};
            // Only Backspace is left here, since IndexOfKey has already turned away special
            // columns outside 0 to 3.
            default:
                shift = physicalShift;
                return {KeyAction::Type, '\b'};
        }
    }
    // Read the character before shift is overwritten, or an on-screen Shift would never affect
    // what is typed.
    const char typed = ActiveCharacter(key.row, key.column);
    shift = physicalShift;
    return {KeyAction::Type, typed};
}

bool KeyboardModel::OnLeave() {
    if (pressed_ || !hot_.IsKey()) {
        return false;
    }
    hot_ = {};
    return true;
}

void KeyboardModel::ResetPointer() {
    hot_ = {};
    pressedKey_ = {};
    pressed_ = false;
}

}  // namespace account
