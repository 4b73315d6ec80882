#pragma once

class QObject;
class QWidget;

// Enter pressed anywhere in the window presses nothing but the control that holds the keyboard
// focus, when that is a button or a link: no default button, and no form of an embedded page,
// sees the key. Escape and every other key pass. Lasts as long as the window.
void SwallowEnterKeys(QWidget* window);

// Presses the control a key event went to, when it is a focused push button or link; false when
// it is not one.
bool PressFocusedControl(QObject* receiver);
