#pragma once

#include <QSize>

class QWidget;

// The size a popup takes for the size a page or feed asked for: on the screen of the given window
// (the primary screen without one), the fallback for sides of zero or less.
QSize PopupSize(long long width, long long height, QSize fallback, const QWidget* near);
