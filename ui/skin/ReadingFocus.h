#pragma once

#include <vector>

class QWidget;

// Tab and Shift+Tab through a window in reading order (skin::ReadingOrder), box by box: a child
// that takes the Tab focus is one stop, whatever it holds (an embedded page walks its own links
// before it hands the focus on); a child that does not is a box whose stops are ordered among
// themselves. Hidden and disabled controls are no stops.
namespace skin {

// The window's stops, in reading order.
std::vector<QWidget*> ReadingStops(QWidget* window);

// Moves the focus from the stop that holds it to the next one (or the one before), round the
// ends; from outside every stop to the first (or the last). False when the window has no stop.
bool FocusNextInReadingOrder(QWidget* window, bool forward);

}  // namespace skin
