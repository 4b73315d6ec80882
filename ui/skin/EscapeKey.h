#pragma once

#include <functional>

class QWidget;

// Escape pressed anywhere in the window closes it through `close`, before any of its widgets sees
// the key: an embedded page cannot keep it, so no popup traps the player. Lasts as long as the
// window.
void CloseOnEscape(QWidget* window, std::function<void()> close);
