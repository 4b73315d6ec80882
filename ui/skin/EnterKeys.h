#pragma once

class QWidget;

// Enter pressed anywhere in the window does nothing: the key is dropped before any of the
// window's widgets sees it, an embedded page's focus widget included (which would submit its
// forms). Escape and every other key pass. Lasts as long as the window.
void SwallowEnterKeys(QWidget* window);
