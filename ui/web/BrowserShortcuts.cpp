/*
 * Tells which key presses to swallow: F5 with any modifiers, N, O and P with Control, even if
 * Shift is held.
 */
#include "ui/web/BrowserShortcuts.h"

bool IsSwallowedShortcut(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_F5) {
        return true;
    }
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    return control && (key == Qt::Key_N || key == Qt::Key_O || key == Qt::Key_P);
}
