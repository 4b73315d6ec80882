#pragma once

#include <Qt>

// Browser commands a hosted page must not get: reload (F5), new window, open and print.
bool IsSwallowedShortcut(int key, Qt::KeyboardModifiers modifiers);
