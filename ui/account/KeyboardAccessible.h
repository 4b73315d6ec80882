#pragma once

// Assistive technology sees the on-screen keyboard as a window named "软键盘" whose keys are
// buttons, each named by the character it types now (or by what it does) and each pressable as a
// click would press it. The keys are drawn, not widgets, so they are children of the keyboard's
// own accessible object.
class CPasswordKeyboard;

namespace account {

void MakeKeyboardAccessible(CPasswordKeyboard* keyboard);

}  // namespace account
