/*
 * Collects a window's Tab stops and moves the focus among them. The list is built afresh on each
 * call by walking the widget tree, so changes in layout or visibility count at once. The focus
 * widget is then matched to a stop through its parents, and the neighbouring stop gets the focus.
 */
#include "ui/skin/ReadingFocus.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

#include "ui/skin/ReadingOrder.h"

namespace skin {
namespace {

bool Showing(const QWidget* widget) {
    // isHidden() rather than !isVisible(): children of a window not yet shown still count. Child
    // windows such as dialogs are left out.
    return !widget->isWindow() && !widget->isHidden() && widget->isEnabled();
}

bool TakesTabFocus(const QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) != 0;
}

void AddStops(QWidget* box, std::vector<QWidget*>& stops) {
    std::vector<QWidget*> children;
    std::vector<QRect> places;
    for (QObject* object : box->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child != nullptr && Showing(child)) {
            children.push_back(child);
            // Geometry is relative to the parent, so only siblings can be compared; this is why
            // each box is ordered by itself. Both vectors grow together, so an index fits either.
            places.push_back(child->geometry());
        }
    }
    for (std::size_t index : ReadingOrder(places)) {
        QWidget* child = children[index];
        if (TakesTabFocus(child)) {
            stops.push_back(child);
        } else {
            AddStops(child, stops);
        }
    }
}

}  // namespace

std::vector<QWidget*> ReadingStops(QWidget* window) {
    std::vector<QWidget*> stops;
    AddStops(window, stops);
    return stops;
}

bool FocusNextInReadingOrder(QWidget* window, bool forward) {
    const std::vector<QWidget*> stops = ReadingStops(window);
    if (stops.empty()) {
        return false;
    }
    // The stop holding the focus: the focus widget itself or the control it lies in.
    auto current = stops.end();
    // An inner widget, such as the edit field of a combo box, is not a stop itself, so the climb
    // goes on until an ancestor is one.
    for (QWidget* w = QApplication::focusWidget(); w != nullptr && w != window;
         w = w->parentWidget()) {
        current = std::find(stops.begin(), stops.end(), w);
        if (current != stops.end()) {
            break;
        }
    }
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    std::ptrdiff_t next = 0;
    if (current == stops.end()) {
        next = forward ? 0 : count - 1;
    } else {
        // Stepping back adds count - 1 to avoid a negative remainder: with 3 stops, from the
        // first, (0 + 2) % 3 = 2, the last.
        next = ((current - stops.begin()) + (forward ? 1 : count - 1)) % count;
    }
    stops[static_cast<std::size_t>(next)]->setFocus(forward ? Qt::TabFocusReason
                                                            : Qt::BacktabFocusReason);
    return true;
}

}  // namespace skin
